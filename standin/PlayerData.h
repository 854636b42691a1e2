#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "online/models/ProfileRecords.h"

namespace standin {

// One account as the game's rules change it: the profile as the game's own record (so every reply has the
// client's shapes) and the account document around it, whose "play" object holds what the stand-in keeps
// and the game never sees: timer ends, matches, tournaments, the inbox.
class PlayerData {
public:
    using UserProfile = Online::Server::Models::UserProfile;
    using GameProfile = Online::Server::Models::GameProfile;

    // Nullopt (with the reason) when the account holds no profile that reads as one.
    static std::optional<PlayerData> Load(const nlohmann::json& account, std::string* error = nullptr);
    // The account document with the profile written back into it.
    nlohmann::json Document() const;

    // The account with that id in the state's "accounts" document; null when there is none.
    static nlohmann::json* FindAccount(nlohmann::json& root, std::string_view accountId);

    const std::string& accountId() const { return profile.azure_id; }
    GameProfile& game() { return *profile.gameProfile; }
    const GameProfile& game() const { return *profile.gameProfile; }
    // An object of the "play" part, made empty when missing.
    nlohmann::json& Side(const std::string& name);

    UserProfile profile;     // gameProfile is never null
    nlohmann::json account;  // the rest of the account document
};

}  // namespace standin
