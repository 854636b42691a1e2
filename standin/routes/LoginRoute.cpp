/*
 * Answers the login call: it checks the device id, has the account store log that device in, and
 * returns the account id, access token, config timestamp and profile. The callback handed to the
 * account store creates or refreshes the profile inside the account. A second step through
 * WithPlayer then replaces that profile with the player's typed one, written back to JSON. The
 * route handler holds a reference to the server, which must outlive it.
 */
#include <string>

#include "standin/Fixtures.h"
#include "standin/Server.h"
#include "standin/UtcTime.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

constexpr std::size_t kMaxDeviceIdLength = 256;

// A missing key, a value that is not a string and an `object` that is not a JSON object all read
// as an empty string, so callers only test for emptiness.
std::string TextOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A new player's profile when no fixture provides one: the profile's own keys with a fresh player's values;
// the parts that belong to other features are left out and take their defaults in the client.
nlohmann::json MinimalProfile() {
    using nlohmann::json;
    return {
        {"ch", "default"},
        {"d", 0},
        {"gp",
         {
             {"i", {{"c_d", json::object()}}},
             {"cp", {{"c_d", json::object()}}},
             {"pp", {{"n", "Player"}, {"ppid", 0}, {"dp", 1}}},
             {"fp",
              {{"imp", false},
               {"s", json::array()},
               {"cs", json::array()},
               {"ftt", false},
               {"mn", json::array()}}},
             {"statp",
              {{"lmp", 0},
               {"lmw", 0},
               {"lml", 0},
               {"fsc", json::array()},
               {"gfs", 0},
               {"mfs", 0},
               {"sp", 0},
               {"dp", 1},
               {"tqrp", 0},
               {"tfrp", 0},
               {"pt", {{"mpt", 0}, {"gpt", 0}}}}},
         }},
    };
}

ApiReply Login(Server& server, const ApiRequest& request) {
    const std::string deviceId = TextOf(request.json, "did");
    // This also turns away a body that is not a JSON object, because TextOf gives an empty id for
    // it; the value() call below would throw on such a body.
    if (deviceId.empty() || deviceId.size() > kMaxDeviceIdLength)
        return ApiReply::Error(ResultCode::InvalidPayload,
                               "\"did\" must be a device id of 1 to 256 characters", 400);
    const nlohmann::json location = request.json.value("ldl", nlohmann::json());
    const std::string region = TextOf(location, "loc");
    const std::string language = TextOf(location, "lang");
    const std::string contentDirectory = server.contentDirectory();
    const std::string now = UtcIso(server.state().UtcNow());

    const LoginGrant grant =
        server.accounts().Login(deviceId, [&](nlohmann::json& account, const LoginGrant& g) {
            nlohmann::json& profile = account["profile"];
            // A stored profile is kept; only an account without one is given the fixture's, or the
            // minimal one when the fixture yields no object.
            if (!profile.is_object()) {
                profile = Fixtures::ProfileTemplate(contentDirectory, server.options().returningPlayers);
                if (!profile.is_object()) profile = MinimalProfile();
                profile["cdt"] = account.value("cdt", now);
            }
            // Set on every login and after the template is in place, so ids a template may carry
            // give way to this player's own.
            profile["aid"] = g.accountId;
            profile["did"] = deviceId;
            profile["lld"] = now;
            if (!profile["sp"].is_object()) profile["sp"] = nlohmann::json::object();
            profile["sp"]["si"] = g.sessionId;
            nlohmann::json& game = profile["gp"];
            if (!game.is_object()) game = nlohmann::json::object();
            game["nu"] = g.newAccount;
            if (game.contains("pp") && game["pp"].is_object()) game["pp"]["aid"] = g.accountId;
            // With neither value sent, the stored dloc stays; with only one sent, the other is
            // stored as an empty string.
            if (!region.empty() || !language.empty()) game["dloc"] = {{"loc", region}, {"lang", language}};
            if (!account["atp"].is_object())
                account["atp"] = {{"aid", g.accountId}, {"aes_l", nlohmann::json::array()}};
        });

    // The profile's countdowns count from this answer: bring them up to date (and start the stand-in's own
    // clocks for a new player) before the profile goes out.
    nlohmann::json profile = grant.account["profile"];
    // The turn is opened with the granted account id alone, as the login request itself names a
    // device and not an account.
    ApiRequest self;
    self.accountId = grant.accountId;
    WithPlayer(server, self, [&](Turn& turn) {
        profile = nlohmann::json::parse(json::Write(turn.player.profile));
        return ApiReply::Json(nlohmann::json::object());
    });

    return ApiReply::Json({
        {"aid", grant.accountId},
        {"cts", Fixtures::GameConfigTimestamp(contentDirectory)},
        {"at", grant.accessToken},
        {"up", profile},
        {"atp", grant.account["atp"]},
    });
}

}  // namespace

void RegisterLogin(Server& server) {
    server.Handle("POST", "/core/login",
                  [&server](const ApiRequest& request) { return Login(server, request); });
}

}  // namespace standin::routes
