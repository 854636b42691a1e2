#pragma once

#include <map>
#include <string>

// The views of one character: registered template names, empty for none.
struct CharacterUIDataEntry {
    std::string previewPrefab;
    std::string portraitPrefab;
    std::string loadoutPrefab;
    std::string rewardPrefab;
    std::string smallRewardPrefab;
    std::string specialOfferPrefab;
};

// Configuration asset: character id -> its views, plus the view shown for a character without an entry.
class CharacterUIData {
public:
    std::map<std::string, CharacterUIDataEntry> Characters;
    std::string EmptyCharacterRewardPrefab;

    const CharacterUIDataEntry* Find(const std::string& characterId) const;
    // The entry's view, or EmptyCharacterRewardPrefab for an id without an entry.
    std::string TryGetRewardPrefab(const std::string& characterId) const;
    std::string TryGetSmallRewardPrefab(const std::string& characterId) const;
};
