/*
 * Posts batches to the three analytics routes of a local test server and checks the status, the
 * reply and what is stored. Shared JSON bodies hold one valid batch per service, and most refusal
 * cases change a single thing in the body, the path or the headers. A table of cases drives one
 * parameterised test, while separate tests cover gzip, a server without keys and injected faults.
 * The keys must be set before the server starts, since the fixture passes them on at that point.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Gzip.h"
#include "standin/StandinTestSupport.h"

namespace {

using namespace standin_test;
using Service = standin::AnalyticsCollectors::Service;

// These four values are handed to the server in SetUp and reused in the requests, so an accepted
// case matches by construction and a refused one has to differ on purpose.
constexpr const char* kAnalyticsAppId = "1:desktop:freekick";
constexpr const char* kWriteKey = "2hGkT0pQmW8vXz3bN5cY7dLsA1e";
constexpr const char* kWebAppId = "3b2c1d0e-9f8a-4b7c-8d6e-5f4a3b2c1d0e";
constexpr const char* kApiKey = "a2F0OA0wIRRuCF50ZRClKGEy";

// Builds one complete envelope for the web route. The null session_id inside event_data does not
// prevent acceptance, whereas a null event_data does, as one of the cases shows.
nlohmann::json Envelope(const std::string& name) {
    return {{"event_version", "1.0.0"},
            {"event_id", "0d6c4f5e-1a2b-4c3d-9e8f-7a6b5c4d3e2f"},
            {"event_type", "stats"},
            {"event_name", name},
            {"event_timestamp", 1736164800},
            {"app_version", "1.0.0"},
            {"event_data", {{"user_id", "player-1"}, {"session_id", nullptr}}}};
}

// HTTP basic authorisation with the key as the user name and no password, hence the trailing colon
// inside the encoded text. For the key abc, the text abc: is encoded, giving Basic YWJjOg==.
std::string Basic(const std::string& key) {
    return "Basic " + engine::Base64::Encode(key + ":");
}

class AnalyticsRoutesTest : public StandinTest {
protected:
    // The keys are filled in before the base SetUp so that they are in place when the server comes
    // up.
    void SetUp() override {
        analyticsKeys = {kAnalyticsAppId, kWriteKey, kWebAppId, kApiKey};
        StandinTest::SetUp();
    }
    // Only builds the request; Run sends it. The headers are taken by value, so adding the content
    // type leaves the caller's case untouched.
    engine::HttpRequest PostTo(const std::string& path, const std::string& body, Headers headers) const {
        headers.emplace_back("Content-Type", "application/json");
        return {"POST", server->BaseUrl() + path, std::move(headers), body, 30};
    }
};

// One request to an analytics route and how the stand-in answers; what it keeps is checked after.
struct RouteCase {
    // Becomes the test's name through the generator at the end of the table, so it must be unique
    // and made only of letters, digits and underscores.
    const char* name;
    std::string path;
    nlohmann::json body;
    Headers headers;
    int status;
    Service service;
    std::string device;  // where an accepted request is kept
    // How many entries are stored under device alone, not how many the request carried. The stream
    // batch has three messages, but only two belong to device-1.
    std::size_t kept;
};

class AnalyticsRoutes : public AnalyticsRoutesTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(AnalyticsRoutes, CheckTheCallerAndTheBodyAndKeepWhatTheyAccept) {
    const RouteCase& c = GetParam();
    const engine::HttpResponse response = Run(PostTo(c.path, c.body.dump(), c.headers));
    EXPECT_EQ(response.status, c.status) << response.body;
    // Also checked after a refusal, where nothing may be stored, not even the valid entries of the
    // same batch.
    EXPECT_EQ(server->analytics().Received(c.service, c.device).size(), c.kept);
    // Only the web route's reply body is compared. It reports one result per envelope, so the two
    // sent give a Total of 2 and two Accepted entries.
    if (c.status == 200 && c.service == Service::WebApi) {
        EXPECT_EQ(nlohmann::json::parse(response.body),
                  nlohmann::json({{"Total", 2},
                                  {"FailedTotalCount", 0},
                                  {"Events", {{{"Result", "Accepted"}}, {{"Result", "Accepted"}}}}}));
    }
}

// The instance id stands once for the whole batch, so both calls are stored under device-1.
const nlohmann::json kCalls = {
    {"app_id", kAnalyticsAppId},
    {"app_instance_id", "device-1"},
    {"calls",
     {{{"call", "SetUserId"}, {"userId", "player-1"}}, {{"call", "LogEvent"}, {"name", "session_start"}}}}};
// Here each message carries its own anonymousId, so a single batch is split: two entries for
// device-1 and one for device-2. The empty traits are written as an explicit object because empty
// braces would give null in this JSON library.
const nlohmann::json kMessages = {
    {"sentAt", "2025-01-06T12:00:00Z"},
    {"batch",
     {{{"type", "identify"},
       {"anonymousId", "device-1"},
       {"userId", "player-1"},
       {"traits", nlohmann::json::object()}},
      {{"type", "track"}, {"anonymousId", "device-1"}, {"event", "session_start"}},
      {{"type", "track"}, {"anonymousId", "device-2"}, {"event", "session_start"}}}}};
const nlohmann::json kEnvelopes = {{"events", {Envelope("session_start"), Envelope("app.pause.user")}}};
const std::string kWebPath = std::string("/live/applications/") + kWebAppId + "/events";

// Returns a changed copy; the body is taken by value, so the shared constants stay intact for the
// other cases. The pointer names the place to replace: /batch/0/type is the type of the first
// message, and /calls/1 is the whole second call.
nlohmann::json With(nlohmann::json body, const std::string& pointer, nlohmann::json value) {
    body[nlohmann::json::json_pointer(pointer)] = std::move(value);
    return body;
}

// The status tells which check failed: 403 for a foreign app id, 401 for a missing or wrong key,
// 404 for an unknown application in the path, 400 for a malformed entry. One bad entry refuses the
// whole batch: the call without its name follows a valid one, yet nothing is kept. The web route
// expects the bare key in Authorization, so the same key behind a Basic prefix gets 401.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsRoutes,
    ::testing::Values(RouteCase{"AnalyticsCallsAreKeptPerInstance",
                                "/collector/analytics/batch",
                                kCalls,
                                {},
                                200,
                                Service::Analytics,
                                "device-1",
                                2},
                      RouteCase{"AnalyticsRefusesAnotherApplication",
                                "/collector/analytics/batch",
                                With(kCalls, "/app_id", "someone-else"),
                                {},
                                403,
                                Service::Analytics,
                                "device-1",
                                0},
                      RouteCase{"AnalyticsRefusesACallWithoutItsName",
                                "/collector/analytics/batch",
                                With(kCalls, "/calls/1", {{"name", "x"}}),
                                {},
                                400,
                                Service::Analytics,
                                "device-1",
                                0},
                      RouteCase{"StreamMessagesAreKeptPerAnonymousId",
                                "/collector/stream/v1/batch",
                                kMessages,
                                {{"Authorization", Basic(kWriteKey)}},
                                200,
                                Service::EventStream,
                                "device-1",
                                2},
                      RouteCase{"StreamRefusesAnotherWriteKey",
                                "/collector/stream/v1/batch",
                                kMessages,
                                {{"Authorization", Basic("notTheKey")}},
                                401,
                                Service::EventStream,
                                "device-1",
                                0},
                      RouteCase{"StreamRefusesNoAuthorisation",
                                "/collector/stream/v1/batch",
                                kMessages,
                                {},
                                401,
                                Service::EventStream,
                                "device-1",
                                0},
                      RouteCase{"StreamRefusesAnUnknownType",
                                "/collector/stream/v1/batch",
                                With(kMessages, "/batch/0/type", "alias"),
                                {{"Authorization", Basic(kWriteKey)}},
                                400,
                                Service::EventStream,
                                "device-1",
                                0},
                      RouteCase{"WebApiAnswersPostEventsResult",
                                kWebPath,
                                kEnvelopes,
                                {{"Authorization", kApiKey}},
                                200,
                                Service::WebApi,
                                kWebAppId,
                                2},
                      RouteCase{"WebApiRefusesAnotherKey",
                                kWebPath,
                                kEnvelopes,
                                {{"Authorization", "Basic " + std::string(kApiKey)}},
                                401,
                                Service::WebApi,
                                kWebAppId,
                                0},
                      RouteCase{"WebApiKnowsOneApplication",
                                "/live/applications/0d6c4f5e-1a2b-4c3d-9e8f-7a6b5c4d3e2f/events",
                                kEnvelopes,
                                {{"Authorization", kApiKey}},
                                404,
                                Service::WebApi,
                                kWebAppId,
                                0},
                      RouteCase{"WebApiRefusesAnEnvelopeWithoutData",
                                kWebPath,
                                With(kEnvelopes, "/events/1/event_data", nullptr),
                                {{"Authorization", kApiKey}},
                                400,
                                Service::WebApi,
                                kWebAppId,
                                0}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// The packed bytes travel in a string built from iterators, which keeps their full length even
// when they contain zeros. Finding the device-2 message shows that the body was unpacked and split
// as usual.
TEST_F(AnalyticsRoutesTest, AGzippedStreamBatchIsReadAndMarked) {
    const std::string text = kMessages.dump();
    const std::vector<std::uint8_t> packed = engine::Gzip::Compress(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    const engine::HttpResponse response =
        Run(PostTo("/collector/stream/v1/batch", std::string(packed.begin(), packed.end()),
                   {{"Authorization", Basic(kWriteKey)}, {"Content-Encoding", "gzip"}}));
    EXPECT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(server->analytics().Received(Service::EventStream, "device-2").size(), 1u);
    const auto batches = server->analytics().Batches();
    // Stops the test here if no batch was recorded, because calling back on an empty list is
    // undefined.
    ASSERT_FALSE(batches.empty());
    EXPECT_TRUE(batches.back().gzipped);
}

// Changing the keys has no effect on a running server, so it is started again. Each route then
// refuses in its own way: 403 for the app id, 401 for the write key, and 404 on the web route,
// where the application in the path is no longer known.
TEST_F(AnalyticsRoutesTest, WithoutKeysEveryUploadIsRefused) {
    analyticsKeys = {};
    StartServer();
    EXPECT_EQ(Run(PostTo("/collector/analytics/batch", With(kCalls, "/app_id", "").dump(), {})).status, 403);
    EXPECT_EQ(
        Run(PostTo("/collector/stream/v1/batch", kMessages.dump(), {{"Authorization", Basic("")}})).status,
        401);
    EXPECT_EQ(Run(PostTo(kWebPath, kEnvelopes.dump(), {{"Authorization", ""}})).status, 404);
}

// The fault is registered under the full path, application id included. It is used up by the first
// request, which gets 500, and the identical second request is accepted with 200.
TEST_F(AnalyticsRoutesTest, FaultsReachTheAnalyticsRoutesByTheirWholePath) {
    standin::Fault fault;
    fault.kind = standin::FaultKind::HtmlError;
    server->SetFault(kWebPath, fault);
    EXPECT_EQ(Run(PostTo(kWebPath, kEnvelopes.dump(), {{"Authorization", kApiKey}})).status, 500);
    EXPECT_EQ(Run(PostTo(kWebPath, kEnvelopes.dump(), {{"Authorization", kApiKey}})).status, 200);
}

}  // namespace
