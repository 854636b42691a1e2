/*
 * Filters a profile's characters through CharacterSaveExtensions::IsUnlocked, handing over the
 * same profile's inventory because held shards can unlock a character.
 */
#include "online/ProfileHelpers/CharactersProfileExtensions.h"

#include "online/ProfileHelpers/CharacterSaveExtensions.h"

using namespace Online::Server::Models;

std::optional<std::vector<std::string>> CharactersProfileExtensions::GetUnlockedCharacterIds(
    const GameProfile* gameProfile, const PublicGameConfig* config) {
    if (gameProfile == nullptr || gameProfile->charactersProfile.charactersDict.empty()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& [key, save] : gameProfile->charactersProfile.charactersDict) {
        if (CharacterSaveExtensions::IsUnlocked(&save, config, &gameProfile->inventoryProfile))
            ids.push_back(save.charId);
    }
    // May be empty, which means that characters are owned but none is unlocked.
    return ids;
}
