/*
 * Tests the less obvious rules of the client's catalogue calls: request ids, the login's local
 * time, which user properties are sent, attribution events, and calls with default or shared
 * requests. A typical test logs in, installs a fixed reply with Answer, runs the call to its end
 * with Finish, and then compares the recorded request with the client's caches. Several tests
 * first send a throwaway property, because the reply to it is what loads the cache with known
 * values.
 */
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CatalogueClientSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/text/WallClock.h"
#include "standin/ClientChecks.h"

using namespace catalogue_test;
using Online::Server::CustomResultCode;
using Events = AzureSdk::AttributionProfile::Events;
using PropertyMap = AzureSdk::PropertyMap;
using PropertyValue = AzureSdk::PropertyValue;

namespace {

class CatalogueEdgeCaseTest : public CatalogueClientTest {
protected:
    // Answers the path with this JSON and records what it saw.
    std::shared_ptr<Recorder> Answer(const std::string& method, const std::string& path,
                                     const nlohmann::json& reply) {
        // The handler and the caller share this recorder, so requests that arrive later show up in
        // the object already returned.
        auto seen = std::make_shared<Recorder>();
        server->Handle(method, path, [seen, reply](const standin::ApiRequest& request) {
            seen->Add(request);
            return standin::ApiReply::Json(reply);
        });
        return seen;
    }

    static std::vector<std::string> Names(const PropertyMap& map) {
        std::vector<std::string> names;
        for (const auto& [name, value] : map) names.push_back(name);
        return names;
    }
};

// The session id comes from the login's reply, so the login itself cannot use it. From then on an
// id is the session id, a dash and the client's running number: for a session "abc" the first call
// after the login sends "abc-2".
TEST_F(CatalogueEdgeCaseTest, ALoginWithASessionIdSwitchesLaterRequestIdsToTheSessionForm) {
    auto seen = Answer("POST", "/game/track-gameplay-ftue-step", nlohmann::json::object());
    const auto login = LoginAs("device-ids");
    ASSERT_TRUE(login.IsValidReponse());
    const std::string sessionId = login.payload->userProfile->sessionProfile.sessionId;
    ASSERT_FALSE(sessionId.empty());
    EXPECT_TRUE(Finish(sdk->TrackGameplayFtueStep(2)).IsValidReponse());
    ASSERT_EQ(seen->Count(), 1u);
    // The second id of this client: the login's GUID was the first.
    EXPECT_EQ(seen->Last().RequestId(), sessionId + "-2");
}

TEST_F(CatalogueEdgeCaseTest, ALoginWithoutALocalTimeSendsTheDevicesAndOneWithATimeKeepsIt) {
    const engine::DateTime now(2025, 2, 26, 12, 30, 0, engine::DateTimeKind::Utc);
    engine::WallClock::Set(std::make_shared<engine::ManualWallClock>(now));
    auto seen = Answer("POST", "/core/login", {{"aid", "a"}, {"at", "t"}, {"up", {{"aid", "a"}}}});
    // The text the record gives a time, as the server reads it.
    const auto sentAs = [](engine::DateTime time) {
        // Writing the expected time through the same record saves spelling out its format here.
        // With ToLocalTime using the machine's own zone on both sides, the result does not depend
        // on where the test runs.
        AzureSdk::LoginRequest record;
        record.userLocalTime = time;
        return nlohmann::json::parse(json::Write(record))["ldt"];
    };

    auto unset = std::make_shared<AzureSdk::LoginRequest>();
    unset->device_id = "device-time";
    EXPECT_TRUE(Finish(sdk->Login(unset)).IsValidReponse());
    EXPECT_EQ(seen->Last().json["ldt"], sentAs(now.ToLocalTime()));
    EXPECT_EQ(seen->Last().json["did"], "device-time");

    // This time is far from the clock's, so a request stamped with the device's time would not
    // match.
    auto given = std::make_shared<AzureSdk::LoginRequest>();
    const engine::DateTime earlier = engine::DateTime(2024, 12, 31, 23, 0, 0, engine::DateTimeKind::Local);
    given->userLocalTime = earlier;
    EXPECT_TRUE(Finish(sdk->Login(given)).IsValidReponse());
    EXPECT_EQ(seen->Last().json["ldt"], sentAs(earlier));
    engine::WallClock::Set(nullptr);
}

// Each case compares the given map with the cache and expects just the differing entries to go
// out. With nothing left to send, the call answers from the cache without a request.
TEST_F(CatalogueEdgeCaseTest, UserPropertiesAreSentOnlyWhereTheirTextDiffersFromTheCache) {
    LoginAs("device-properties");
    // The server's full set, which every valid reply puts in the cache again.
    const nlohmann::json reply = {{"id", "server"},
                                  {"upd",
                                   {{"Client_Version", {{"v", "0.9.0"}}},
                                    {"Device_Platform", {{"v", "Linux"}}},
                                    {"Flag", {{"v", "True"}}},
                                    {"Level", {{"v", "42"}}}}}};
    auto seen = Answer("POST", "/core/set-user-properties", reply);
    // Probe is not among the cached properties, so this call does reach the server, and its reply
    // loads the four known values.
    PropertyMap first{{"Probe", "x"}};
    ASSERT_TRUE(Finish(sdk->SetUserPropertiesAsync(first)).IsValidReponse());
    ListenToCacheEvents();

    struct Case {
        const char* name;
        PropertyMap given;
        std::vector<std::string> sent;  // empty: nothing goes out
    };
    // The cases do not build on each other, because each reply restores the same set: after "one
    // changed" sends version 1.0.0, the cache holds 0.9.0 again.
    const Case cases[] = {
        {"everything as cached", {{"Client_Version", "0.9.0"}, {"Device_Platform", "Linux"}}, {}},
        {"nothing at all", {}, {}},
        {"one changed", {{"Client_Version", "1.0.0"}, {"Device_Platform", "Linux"}}, {"Client_Version"}},
        {"one new", {{"Device_Platform", "Linux"}, {"Fresh", "x"}}, {"Fresh"}},
        // The text decides, not the typed value.
        {"the same flag in other text", {{"Flag", "true"}, {"Level", "42"}}, {"Flag"}},
        {"the same number in other text", {{"Level", "042"}}, {"Level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cached = sdk->UserPropertiesCache();
        ASSERT_TRUE(cached);
        events.clear();
        const std::size_t before = seen->Count();
        // The call removes entries from the map it is given, so it gets a copy and c.given stays
        // whole for the comparison.
        PropertyMap given = c.given;
        engine::Task<AsyncResponse<AzureSdk::UserProperties>> task = sdk->SetUserPropertiesAsync(given);
        if (c.sent.empty()) {
            // No frame has run yet, so a completed task means that the answer came from within the
            // call. The payload is the cached object itself, not an equal one.
            EXPECT_TRUE(task.IsCompletedSuccessfully()) << "answered at once";
            const auto response = Finish(task);
            EXPECT_FALSE(response.IsError());
            EXPECT_EQ(response.payload, cached);
            EXPECT_EQ(seen->Count(), before);
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(Names(given), Names(c.given)) << "the caller's map is left alone";
            continue;
        }
        // Checked before Finish, which shows that the map is trimmed during the call and not when
        // the reply arrives.
        EXPECT_EQ(Names(given), c.sent) << "the unchanged entries are gone from the caller's map";
        const auto response = Finish(task);
        ASSERT_TRUE(response.IsValidReponse());
        ASSERT_EQ(seen->Count(), before + 1);
        const SeenRequest last = seen->Last();
        const nlohmann::json& sent = last.json["pv_d"];
        std::vector<std::string> sentNames;
        for (const auto& item : sent.items()) sentNames.push_back(item.key());
        std::sort(sentNames.begin(), sentNames.end());
        EXPECT_EQ(sentNames, c.sent);
        EXPECT_EQ(sent[c.sent[0]]["v"], given.at(c.sent[0]).ValueAsString());
        EXPECT_NE(sdk->UserPropertiesCache(), cached);
        EXPECT_EQ(sdk->UserPropertiesCache(), response.payload) << "the server's full set replaces the cache";
        EXPECT_EQ(events, (std::vector<std::string>{"properties"}));
    }
}

TEST_F(CatalogueEdgeCaseTest, WithoutCachedPropertiesTheWholeMapIsSent) {
    // A player whose profile holds no properties: the login caches none.
    const std::string profileFile = folder / "content/fixtures/returning_profile.json";
    std::optional<std::string> text = engine::Files::ReadAllText(profileFile);
    ASSERT_TRUE(text);
    nlohmann::ordered_json profile = nlohmann::ordered_json::parse(*text);
    // The profile may sit under "up" or at the top level. Asserting that "prop" is there stops the
    // test if the fixture's layout changes; otherwise erase would remove nothing and the login
    // would cache properties after all.
    nlohmann::ordered_json& game = profile.contains("up") ? profile["up"]["gp"] : profile["gp"];
    ASSERT_TRUE(game.contains("prop"));
    game.erase("prop");
    // Has to be written before the login, which reads the player's profile from the server. The
    // file is the copy in the test's own folder, so the shipped fixture stays as it is.
    ASSERT_TRUE(engine::Files::WriteAllTextAtomic(profileFile, profile.dump()));
    LoginAs("device-without-properties");
    ASSERT_FALSE(sdk->UserPropertiesCache());

    auto seen =
        Answer("POST", "/core/set-user-properties", {{"id", "server"}, {"upd", nlohmann::json::object()}});
    PropertyMap given{{"Client_Version", "0.9.0"}, {"Device_Platform", "Linux"}};
    EXPECT_TRUE(Finish(sdk->SetUserPropertiesAsync(given)).IsValidReponse());
    EXPECT_EQ(Names(given), (std::vector<std::string>{"Client_Version", "Device_Platform"}));
    ASSERT_EQ(seen->Count(), 1u);
    EXPECT_EQ(seen->Last().json["pv_d"].size(), 2u);
    // Even a reply with an empty set creates a cache, so later calls have something to compare
    // with.
    EXPECT_TRUE(sdk->UserPropertiesCache());
}

// This comparison is looser than the one that decides what to send. A cached "42" equals "042" and
// "42.0" here because both read as the same number, whereas SetUserPropertiesAsync would send
// "042" as a change. Plain text still has to match in case.
TEST_F(CatalogueEdgeCaseTest, HasPropertySetComparesTheCachedValueByTypedEquality) {
    EXPECT_FALSE(sdk->HasPropertySet({"Client_Version", "0.9.0"})) << "no cache yet";
    LoginAs("device-has");
    auto seen = Answer("POST", "/core/set-user-properties",
                       {{"id", "server"},
                        {"upd",
                         {{"Level", {{"v", "42"}}},
                          {"Ratio", {{"v", "0.5"}}},
                          {"Version", {{"v", "1.2.3"}}},
                          {"Flag", {{"v", "True"}}},
                          {"Text", {{"v", "Android"}}}}}});
    // A property the cache lacks forces a request, and the reply to it supplies the values that
    // the cases below look up.
    PropertyMap change{{"Probe", "changed"}};
    ASSERT_TRUE(Finish(sdk->SetUserPropertiesAsync(change)).IsValidReponse());

    struct Case {
        const char* name;
        std::string key;
        PropertyValue value;
        bool expected;
    };
    const Case cases[] = {
        {"same integer", "Level", PropertyValue(42), true},
        {"integer as text", "Level", PropertyValue("42"), true},
        {"same number, other text", "Level", PropertyValue("042"), true},
        {"same number as a double", "Level", PropertyValue("42.0"), true},
        {"other integer", "Level", PropertyValue(41), false},
        {"same double", "Ratio", PropertyValue(0.5), true},
        {"same version", "Version", PropertyValue("1.2.3"), true},
        {"other version", "Version", PropertyValue("1.2.4"), false},
        {"same flag, other case", "Flag", PropertyValue("true"), true},
        {"same text", "Text", PropertyValue("Android"), true},
        {"text differs in case", "Text", PropertyValue("android"), false},
        {"missing name", "Nowhere", PropertyValue("Android"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sdk->HasPropertySet({c.key, c.value}), c.expected);
    }
}

// The event is listed as sent during the call itself, so neither a failed request nor a repeated
// one changes the list afterwards. The number 500 in the list is the value of first_IAP, the same
// one the request carries as "p".
TEST_F(CatalogueEdgeCaseTest, AnAttributionEventIsMarkedSentBeforeTheRequestWhateverItsOutcome) {
    LoginAs("device-attribution");
    ASSERT_TRUE(sdk->attributionProfileCache());
    auto seen = Answer("POST", "/game/attribution-event-sent", nlohmann::json::object());
    // A reference to the cached list, so later changes show up in it. It belongs to the cached
    // profile and is not used again once that profile is dropped below.
    const auto& sent = sdk->attributionProfileCache()->attributionEventsSentList;
    const std::size_t before = sent.size();
    ASSERT_EQ(std::count(sent.begin(), sent.end(), 500), 0);

    SetFault("/game/attribution-event-sent", ResultCodeFault(3001, 400));
    engine::Task<AsyncResponse<EmptyResultCommon>> failing =
        sdk->SendAttributionEventAsync(Events::first_IAP);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 500), 1) << "marked before the request went out";
    EXPECT_TRUE(Finish(failing).IsError());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 500), 1) << "and kept after a failure";

    // Being listed already does not hold the event back: this second call sends a request, yet the
    // list has grown by one entry in all.
    EXPECT_TRUE(Finish(sdk->SendAttributionEventAsync(Events::first_IAP)).IsValidReponse());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 500), 1) << "listed once";
    EXPECT_EQ(sent.size(), before + 1);
    EXPECT_EQ(seen->Last().json["p"], 500);

    // Without a cached attribution profile the event still goes out.
    sdk->SetAttributionProfileCache(nullptr);
    // Starts capturing before the call, so that the message logged about the absent profile is
    // caught.
    engine::LogCapture log;
    EXPECT_TRUE(Finish(sdk->SendAttributionEventAsync(Events::FTUE_completed_first_game)).IsValidReponse());
    EXPECT_EQ(seen->Last().json["p"], 5);
    EXPECT_TRUE(log.Contains("before a login cached the attribution profile"));
}

TEST_F(CatalogueEdgeCaseTest, FindMatchWithoutARequestSendsADefaultOne) {
    LoginAs("device-find");
    auto seen = Answer("POST", "/game/find-match", {{"mid", "match-9"}});
    const auto response = Finish(sdk->FindMatchAsync(nullptr));
    ASSERT_TRUE(response.IsValidReponse());
    EXPECT_EQ(response.payload->matchId, "match-9");
    ASSERT_EQ(seen->Count(), 1u);
    // The request id differs from call to call, so it is copied from the recorded request. After
    // that the whole body can be compared with a default record, which would reveal any extra or
    // changed field.
    AzureSdk::FindMatchRequest fresh;
    fresh.requestId = seen->Last().RequestId();
    EXPECT_EQ(seen->Last().json, nlohmann::json::parse(json::Write(fresh)));
}

TEST_F(CatalogueEdgeCaseTest, TheTwoTournamentReadsShareOneEmptyBodyAndSendNone) {
    LoginAs("device-tournaments");
    auto active = Answer("GET", "/server/get-active-tournaments", {{"t", nlohmann::json::array()}});
    auto info = Answer("GET", "/server/get-user-tournaments-info", nlohmann::json::object());
    // Taken after the login, so the ids it used do not count. Calling one read, then the other,
    // then the first again shows that the record is shared between the two operations as well as
    // between repeated calls.
    const std::int32_t before = sdk->RequestIndex();
    EXPECT_TRUE(Finish(sdk->GetActiveTournamentsAsync()).IsValidReponse());
    EXPECT_TRUE(Finish(sdk->GetUserTournamentsInfoAsync()).IsValidReponse());
    EXPECT_TRUE(Finish(sdk->GetActiveTournamentsAsync()).IsValidReponse());
    // The shared record keeps the id it was given first, so only one id is used up.
    EXPECT_EQ(sdk->RequestIndex(), before + 1);
    ASSERT_EQ(active->Count(), 2u);
    EXPECT_TRUE(active->Last().body.empty());
    EXPECT_TRUE(info->Last().body.empty());
}

}  // namespace
