#include "frame/ui/CharacterUIData.h"

const CharacterUIDataEntry* CharacterUIData::Find(const std::string& characterId) const {
    auto it = Characters.find(characterId);
    return it == Characters.end() ? nullptr : &it->second;
}

std::string CharacterUIData::TryGetRewardPrefab(const std::string& characterId) const {
    const CharacterUIDataEntry* entry = Find(characterId);
    return entry ? entry->rewardPrefab : EmptyCharacterRewardPrefab;
}

std::string CharacterUIData::TryGetSmallRewardPrefab(const std::string& characterId) const {
    const CharacterUIDataEntry* entry = Find(characterId);
    return entry ? entry->smallRewardPrefab : EmptyCharacterRewardPrefab;
}
