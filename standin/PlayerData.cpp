/*
 * Splits an account document into a typed profile and the remaining JSON, and joins them again.
 * Load copies from the document and Document returns a new one, so changes to a PlayerData reach
 * the stored state only when the caller writes that result back.
 */
#include "standin/PlayerData.h"

#include <memory>

#include "online/json/Json.h"

namespace standin {

std::optional<PlayerData> PlayerData::Load(const nlohmann::json& account, std::string* error) {
    if (!account.is_object() || !account.contains("profile") || !account["profile"].is_object()) {
        if (error) *error = "the account holds no profile";
        return std::nullopt;
    }
    PlayerData player;
    if (!json::Read(account["profile"].dump(), player.profile, error)) return std::nullopt;
    // Keeps game() valid, which dereferences this pointer without a test.
    if (!player.profile.gameProfile) player.profile.gameProfile = std::make_shared<GameProfile>();
    player.account = account;
    // The record is now the only copy of the profile; Document adds it back.
    player.account.erase("profile");
    // On a missing key, operator[] inserts a null, which is then replaced by an object.
    if (!player.account["play"].is_object()) player.account["play"] = nlohmann::json::object();
    return player;
}

nlohmann::json PlayerData::Document() const {
    nlohmann::json document = account;
    document["profile"] = nlohmann::json::parse(json::Write(profile));
    return document;
}

nlohmann::json* PlayerData::FindAccount(nlohmann::json& root, std::string_view accountId) {
    auto accounts = root.find("accounts");
    // An empty id is refused, so it cannot match an account whose "aid" is empty.
    if (accountId.empty() || accounts == root.end() || !accounts->is_object()) return nullptr;
    for (auto& account : *accounts) {
        // An entry that is not an object gets end(), which the next test skips. The pointer
        // returned leads into `root` and lasts only as long as that entry.
        auto id = account.is_object() ? account.find("aid") : account.end();
        if (id != account.end() && id->is_string() && id->get<std::string>() == accountId) return &account;
    }
    return nullptr;
}

// The reference leads into `account`, so what is written through it appears in Document. A value
// of another type under that name is replaced by an empty object.
nlohmann::json& PlayerData::Side(const std::string& name) {
    nlohmann::json& part = account["play"][name];
    if (!part.is_object()) part = nlohmann::json::object();
    return part;
}

}  // namespace standin
