#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Random.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ResultCodes.h"
#include "standin/ApiMessages.h"
#include "standin/PlayerData.h"
#include "standin/Rewards.h"

namespace standin {
class Server;
}

namespace standin::routes {

using Online::Server::CustomResultCode;

// A refusal with the game's error body: status 400 for a request that names something wrongly (an unknown
// id, a body that does not read), 404 for an account without a profile, 409 for a request that the player's
// state does not allow now (not enough currency, claimed already, slots full).
ApiReply Refuse(CustomResultCode code, std::string_view message);

// A reply record as the game writes it.
template <json::Record T>
ApiReply Reply(const T& record) {
    ApiReply reply;
    reply.body = json::Write(record);
    return reply;
}

// The request body as its record; nullopt with `refusal` set (InvalidPayload) when it does not read.
template <json::Record T>
std::optional<T> ReadBody(const ApiRequest& request, ApiReply& refusal) {
    std::string error;
    std::optional<T> body = json::Parse<T>(request.body, &error);
    if (!body) refusal = Refuse(CustomResultCode::InvalidPayload, "The body does not read: " + error);
    return body;
}

// One request's view of the player and the rules: the time and the random source of the state, the
// configuration, and the whole state document for the few routes that reach other accounts.
struct Turn {
    Server& server;
    PlayerData& player;
    const Online::Server::Models::PublicGameConfig& config;
    engine::DateTime now;     // UTC
    std::int64_t nowSeconds;  // the same as Unix seconds
    engine::RandomSource& random;
    nlohmann::json& root;
    Rewards rewards;

    // A fresh id from the state's random source, so ids repeat with the seed: prefix + 16 hex digits.
    std::string NewId(std::string_view prefix);
};

using TurnRules = std::function<ApiReply(Turn&)>;

// Runs the rules for the request's account under the state's lock, after bringing its timers up to date.
// The account is written back only when the reply is a success, so a refusal changes nothing.
ApiReply WithPlayer(Server& server, const ApiRequest& request, const TurnRules& rules);

// For routes that take a body: reads it, then runs the rules with it.
template <json::Record T>
ApiReply WithPlayer(Server& server, const ApiRequest& request,
                    const std::function<ApiReply(Turn&, T&)>& rules) {
    ApiReply refusal;
    std::optional<T> body = ReadBody<T>(request, refusal);
    if (!body) return refusal;
    return WithPlayer(server, request, [&](Turn& turn) { return rules(turn, *body); });
}

// A user profile record with its game profile, for the replies that carry the whole profile.
std::shared_ptr<Online::Server::Models::UserProfile> ProfileCopy(const PlayerData& player);

}  // namespace standin::routes
