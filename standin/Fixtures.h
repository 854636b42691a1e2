#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace standin {

// The fixture files under content/fixtures that the stand-in answers from, with what it uses when they
// are missing.
class Fixtures {
public:
    // fixtures/config.json as it is on disk, or a small placeholder document.
    static std::string GameConfigText(const std::string& contentDirectory);
    // The configuration's time stamp in the login reply: the file's modification time in Unix seconds, so a
    // changed fixture is downloaded again instead of read from a client's cache; 1 without the file.
    static std::int64_t GameConfigTimestamp(const std::string& contentDirectory);
    // A new account's profile: fixtures/profile.json (a new player: the intro match is due), or with
    // `returningPlayer` fixtures/returning_profile.json (a player well into the game). Either file holds a
    // profile object or a login reply whose "up" is one; null when absent or not an object.
    static nlohmann::json ProfileTemplate(const std::string& contentDirectory, bool returningPlayer = false);
    // fixtures/shop.json: the shop as "/game/get-shop" lists it; null when absent or not an object.
    static nlohmann::json ShopTemplate(const std::string& contentDirectory);
    // fixtures/playstyle.json: the recorded playstyle every bot plays by (its shots per kick-position key);
    // null when absent or not an object.
    static nlohmann::json PlaystyleTemplate(const std::string& contentDirectory);
};

}  // namespace standin
