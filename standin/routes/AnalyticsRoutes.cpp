// The outside analytics services the game reports to. Rules:
// - the mobile analytics collector (POST "/collector/analytics/batch") takes {"app_id", "app_instance_id",
//   "calls": [{"call", ...}]}; the application id must be the one the stand-in was given (403 otherwise) and
//   the instance a non-empty text; the calls are kept per app instance;
// - the event-stream collector (POST "/collector/stream/v1/batch") takes Basic authorisation with the write
//   key as user name and no password (401 otherwise) and a body, gzipped or not, {"sentAt", "batch":
//   [message]} where every message is an identify, track or screen call with a non-empty "anonymousId";
//   the messages are kept per anonymous id;
// - the event-analytics web API (POST "/live/applications/{applicationId}/events") knows one application
//   (404 for another), takes the API key as the whole "Authorization" value (401 otherwise) and a body
//   {"events": [envelope]}, each envelope holding "event_version", "event_id", "event_type", "event_name",
//   "event_timestamp", "app_version" and an "event_data" object; it answers a PostEventsResult
//   {"Total", "FailedTotalCount": 0, "Events": [{"Result": "Accepted"}...]} and keeps the envelopes.
// Anything that does not read is refused with 400 and nothing is kept. Keys are compared in constant time
// and never logged.
#include <span>
#include <string>
#include <string_view>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Gzip.h"
#include "standin/Server.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using Service = AnalyticsCollectors::Service;

constexpr std::size_t kMaxUnpackedBytes = 64u * 1024u * 1024u;

// Equal texts, taking as long whatever the first difference: a key must not leak through timing.
bool SameKey(std::string_view given, std::string_view expected) {
    if (expected.empty()) return false;
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i % expected.size()]);
    return difference == 0;
}

ApiReply BadRequest(std::string_view reason) {
    return ApiReply::Error(ResultCode::InvalidPayload, reason, 400);
}

ApiReply Unauthorized() {
    return ApiReply::Error(ResultCode::NotAuthorized, "Not authorized", 401);
}

bool NonEmptyText(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() && !it->get<std::string>().empty();
}

// The body as JSON, unpacked first when it is gzip (the HTTP layer may have unpacked it already).
nlohmann::json ReadBody(const ApiRequest& request, bool& gzipped) {
    const std::string& body = request.body;
    gzipped = request.Header("Content-Encoding").value_or("") == "gzip";
    if (body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f &&
        static_cast<unsigned char>(body[1]) == 0x8b) {
        const engine::GzipResult unpacked = engine::Gzip::Decompress(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()),
            kMaxUnpackedBytes);
        if (!unpacked.Ok()) return nullptr;
        return nlohmann::json::parse(unpacked.bytes.begin(), unpacked.bytes.end(), nullptr, false);
    }
    return request.json;
}

ApiReply AnalyticsBatch(Server& server, const ApiRequest& request) {
    const nlohmann::json& body = request.json;
    if (!body.is_object()) return BadRequest("The body must be a JSON object");
    auto appId = body.find("app_id");
    if (appId == body.end() || !appId->is_string() ||
        !SameKey(appId->get<std::string>(), server.options().analytics.analyticsAppId))
        return ApiReply::Error(ResultCode::NotAuthorized, "Unknown application", 403);
    if (!NonEmptyText(body, "app_instance_id")) return BadRequest("\"app_instance_id\" must be a text");
    auto calls = body.find("calls");
    if (calls == body.end() || !calls->is_array()) return BadRequest("\"calls\" must be a list");
    for (const nlohmann::json& call : *calls)
        if (!call.is_object() || !NonEmptyText(call, "call")) return BadRequest("Every call needs \"call\"");
    server.analytics().Add(Service::Analytics, body["app_instance_id"].get<std::string>(), *calls, false);
    return ApiReply::Json({{"accepted", calls->size()}});
}

ApiReply StreamBatch(Server& server, const ApiRequest& request) {
    const std::string expected =
        "Basic " + engine::Base64::Encode(server.options().analytics.eventStreamWriteKey + ":");
    if (server.options().analytics.eventStreamWriteKey.empty() ||
        !SameKey(request.Header("Authorization").value_or(""), expected))
        return Unauthorized();
    bool gzipped = false;
    const nlohmann::json body = ReadBody(request, gzipped);
    if (!body.is_object()) return BadRequest("The body must be a JSON object");
    auto batch = body.find("batch");
    if (batch == body.end() || !batch->is_array()) return BadRequest("\"batch\" must be a list");
    for (const nlohmann::json& message : *batch) {
        if (!message.is_object() || !NonEmptyText(message, "anonymousId"))
            return BadRequest("Every message needs \"anonymousId\"");
        const std::string type = message.value("type", "");
        if (type != "identify" && type != "track" && type != "screen")
            return BadRequest("A message's \"type\" is identify, track or screen");
    }
    // One batch may hold several devices' messages; each is kept under its own.
    for (const nlohmann::json& message : *batch)
        server.analytics().Add(Service::EventStream, message["anonymousId"].get<std::string>(),
                               nlohmann::json::array({message}), gzipped);
    return ApiReply::Json({{"accepted", batch->size()}});
}

bool IsEnvelope(const nlohmann::json& envelope) {
    if (!envelope.is_object()) return false;
    for (const char* key : {"event_version", "event_id", "event_type", "event_name", "app_version"})
        if (!NonEmptyText(envelope, key)) return false;
    auto timestamp = envelope.find("event_timestamp");
    auto data = envelope.find("event_data");
    return timestamp != envelope.end() && timestamp->is_number_integer() && data != envelope.end() &&
           data->is_object();
}

ApiReply WebApiEvents(Server& server, const ApiRequest& request) {
    const AnalyticsKeys& keys = server.options().analytics;
    const std::string application = request.params.at("applicationId");
    if (keys.analyticsApiAppId.empty() || application != keys.analyticsApiAppId)
        return ApiReply::Text(404, "Not found", "text/plain");
    if (keys.analyticsApiKey.empty() ||
        !SameKey(request.Header("Authorization").value_or(""), keys.analyticsApiKey))
        return Unauthorized();
    const nlohmann::json& body = request.json;
    if (!body.is_object()) return BadRequest("The body must be a JSON object");
    auto events = body.find("events");
    if (events == body.end() || !events->is_array()) return BadRequest("\"events\" must be a list");
    for (const nlohmann::json& envelope : *events)
        if (!IsEnvelope(envelope)) return BadRequest("An event envelope lacks a field");
    server.analytics().Add(Service::WebApi, application, *events, false);
    nlohmann::json results = nlohmann::json::array();
    for (std::size_t i = 0; i < events->size(); ++i) results.push_back({{"Result", "Accepted"}});
    return ApiReply::Json(
        {{"Total", events->size()}, {"FailedTotalCount", 0}, {"Events", std::move(results)}});
}

}  // namespace

void RegisterAnalytics(Server& server) {
    server.HandleOutside("POST", "/collector/analytics/batch",
                         [&server](const ApiRequest& request) { return AnalyticsBatch(server, request); });
    server.HandleOutside("POST", "/collector/stream/v1/batch",
                         [&server](const ApiRequest& request) { return StreamBatch(server, request); });
    server.HandleOutside("POST", "/live/applications/{applicationId}/events",
                         [&server](const ApiRequest& request) { return WebApiEvents(server, request); });
}

}  // namespace standin::routes
