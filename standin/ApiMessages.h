#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

// The result codes the stand-in answers with, by the game's own numbers.
namespace ResultCode {
inline constexpr int InvalidPayload = 1001;
inline constexpr int NotAuthorized = 1031;
inline constexpr int InvalidToken = 1041;
inline constexpr int GameLogicError = 3001;
inline constexpr int ServerMaintenance = 4001;
}  // namespace ResultCode

// One request as a route handler sees it.
struct ApiRequest {
    std::string method;
    std::string path;                           // below the route prefix: "/core/login", "/default/17/config"
    std::string fullPath;                       // as requested: "/api/v1/core/login"
    std::map<std::string, std::string> params;  // "{name}" segments of the route
    std::vector<std::pair<std::string, std::string>> headers;  // as received, in order
    std::string body;
    nlohmann::json json;  // the parsed body; null when empty or not JSON
    // Filled by the client checks when the request carries a valid session.
    std::string sessionId;
    std::string accountId;

    // The first header of that name (names compare without regard to case).
    std::optional<std::string> Header(std::string_view name) const;
    std::size_t HeaderCount(std::string_view name) const;
};

struct ApiReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    static ApiReply Json(const nlohmann::json& document, int status = 200);
    // The game's error body {"c": code, "e": message} with a failure status.
    static ApiReply Error(int resultCode, std::string_view message, int status);
    static ApiReply Text(int status, std::string body, std::string contentType);
};

using ApiHandler = std::function<ApiReply(const ApiRequest&)>;

// What the request log keeps of each request: no header values, so no token.
struct LoggedRequest {
    std::string method;
    std::string path;
    std::vector<std::string> headerNames;
    std::size_t bodySize = 0;
};

}  // namespace standin
