#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

class CharactersProfileExtensions {
public:
    // The charId of every owned character that is unlocked, in the profile's order; nullopt when the profile
    // owns no character at all.
    static std::optional<std::vector<std::string>> GetUnlockedCharacterIds(
        const Online::Server::Models::GameProfile* gameProfile,
        const Online::Server::Models::PublicGameConfig* config);
};
