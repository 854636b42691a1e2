#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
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
// As JSON: {"EmptyCharacterRewardPrefab": name, "Characters": [{"id": .., "previewPrefab": name, ..}]}.
class CharacterUIData {
public:
    static constexpr const char* DefaultPath = "models/CharacterUIData.json";

    std::map<std::string, CharacterUIDataEntry> Characters;
    std::string EmptyCharacterRewardPrefab;

    const CharacterUIDataEntry* Find(const std::string& characterId) const;
    // The entry's view, or EmptyCharacterRewardPrefab for an id without an entry.
    std::string TryGetRewardPrefab(const std::string& characterId) const;
    std::string TryGetSmallRewardPrefab(const std::string& characterId) const;

    // The whole asset or nothing, the reason in `error`: every view a text (empty for none), no unknown key,
    // no id twice.
    static std::optional<CharacterUIData> FromJson(const nlohmann::json& document, std::string& error);
    // The shipped asset; a refusal is logged.
    static std::optional<CharacterUIData> LoadShipped();
};
