#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "engine/text/WallClock.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/MissionEvents.h"
#include "services/ServicesTestSupport.h"
#include "services/mirelon/AnalyticsApiHost.h"
#include "services/mirelon/AnalyticsDemo.h"
#include "services/mirelon/Api.h"
#include "standin/Server.h"
#include "support/FrameStepping.h"
#include "support/StandinServer.h"
#include "support/TestCa.h"

namespace {

using Mirelon::Api;
using Service = standin::AnalyticsCollectors::Service;

// Given to the server's options and to the client's settings alike. It is also part of the events
// route and the filter for reading back received events, so the sides must agree on it.
constexpr const char* kAppId = "3b2c1d0e-9f8a-4b7c-8d6e-5f4a3b2c1d0e";
// The two adjacent literals join into one key. Server and client share it, except in the wrong-key
// test, which replaces the client's copy.
constexpr const char* kApiKey =
    "c2VjcmV0LWtleS1vZi1zaXh0eS1mb3VyLWJ5dGVzLW9mLXJhbmRvbS1kYXRhLWZvci10aGUtYXBpLTEyMzQ1Njc4OTA"
    "xMjM0NQ==";

// The web client against the stand-in's event route, with the wall clock in the test's hands and a cache
// folder of its own.
class AnalyticsApiTest : public ::testing::Test {
protected:
    // The certificates come first because the HTTP client's CA file and the server's options are
    // both built from them. A fatal failure here skips the test body but GoogleTest still runs
    // TearDown, which therefore checks server for null.
    void SetUp() override {
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        engine::HttpClient::SetCaFile(certificates.caCertificateFile);
        standin::ServerOptions options = test_support::StandinOptions(certificates, folder / "content");
        options.analytics.analyticsApiAppId = kAppId;
        options.analytics.analyticsApiKey = kApiKey;
        ASSERT_TRUE(test_support::StartStandin(server, std::move(options)));
        engine::Platform::SetTemporaryCachePath(folder / "cache");
        engine::WallClock::Set(clock);
        // The device and the host keep state for the whole process, so both are reset on the way
        // in as well as on the way out; otherwise one test's pause or resume would carry over into
        // the next.
        engine::Device::ResetForTesting();
        Mirelon::AnalyticsApiHost::ResetProcessStateForTesting();
    }
    // The order matters. Objects that could still start requests go first, then the server stops,
    // then the remaining jobs and continuations run out. Only after that are the server freed and
    // the process-wide overrides cleared, so late work does not meet a freed server or a changed
    // clock.
    void TearDown() override {
        made.DestroyAll();
        if (server) server->Stop();
        test_support::SettleWork(harness);
        server.reset();
        engine::HttpClient::SetCaFile("");
        engine::WallClock::Set(nullptr);
        engine::Platform::SetTemporaryCachePath("");
        engine::Device::ResetForTesting();
        Mirelon::AnalyticsApiHost::ResetProcessStateForTesting();
    }

    // The port is read from the running server, so this works only after SetUp has started it. The
    // default cap lies well above the 1000 events of the largest test, so events are dropped only
    // where a test passes a small cap.
    Api::Settings ClientSettings(std::size_t maxCached = 10000) const {
        return {"127.0.0.1:" + std::to_string(server->port()), kAppId, kApiKey, maxCached};
    }
    // The resume is part of making a usable client: before it AddEvent refuses events, and it also
    // starts the session and restores a stored cache file. The restore is background work, so a
    // caller that depends on its outcome has to settle first.
    std::shared_ptr<Api> Client(std::size_t maxCached = 10000) {
        std::shared_ptr<Api> api = Api::Create(ClientSettings(maxCached));
        api->OnApplicationPause(false);
        return api;
    }
    // Runs the client's tasks to their end: worker jobs (HTTP, the file save) and their continuations.
    void Settle() { test_support::SettleWork(harness); }
    // Numbers the names from 0, so a count of 3 with prefix "e" gives e0, e1 and e2, and a later
    // comparison of names also checks the order.
    void AddNamed(Api& api, const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) api.AddEvent(prefix + std::to_string(i), EventType::generic, nullptr);
    }
    // The cache holds each envelope as serialized text, hence the parse. Malformed text throws and
    // fails the test, while a missing name gives an empty string that then fails the comparison.
    static std::string NameOf(const std::string& envelope) {
        return nlohmann::json::parse(envelope).value("event_name", "");
    }
    static std::vector<std::string> Names(const std::vector<std::string>& envelopes) {
        std::vector<std::string> names;
        for (const std::string& envelope : envelopes) names.push_back(NameOf(envelope));
        return names;
    }
    // The range is half open: "e", 400, 800 gives e400 up to e799, which is exactly the second
    // batch of 400.
    static std::vector<std::string> Names(const std::string& prefix, int from, int to) {
        std::vector<std::string> names;
        for (int i = from; i < to; ++i) names.push_back(prefix + std::to_string(i));
        return names;
    }
    // Flattens the received batches into one list, so it shows order and loss but not where one
    // batch ended; BatchSizes answers that.
    std::vector<std::string> ReceivedNames() const {
        std::vector<std::string> names;
        for (const nlohmann::json& envelope : server->analytics().Received(Service::WebApi, kAppId))
            names.push_back(envelope.value("event_name", ""));
        return names;
    }
    std::vector<std::size_t> BatchSizes() const {
        std::vector<std::size_t> sizes;
        for (const auto& batch : server->analytics().Batches())
            if (batch.service == Service::WebApi) sizes.push_back(batch.size);
        return sizes;
    }
    // Must match the folder set in SetUp plus the file name the client uses. With a wrong name,
    // the checks that the file is gone would pass without proving anything.
    std::string CacheFile() const { return folder / "cache/fsoc.dat"; }
    std::string EventsPath() const { return std::string("/live/applications/") + kAppId + "/events"; }

    // Members are destroyed in reverse order of declaration, so made goes first and the harness
    // last, after everything that may still use it.
    engine::testing::Harness harness;
    prefs_test::PrefsFolder prefs;
    test_support::TempFolder folder;
    standin::CertificatePaths certificates;
    std::unique_ptr<standin::Server> server;
    // Shared with the engine's wall clock, so Advance here moves the time the client sees. The
    // start is fixed in UTC, which makes event timestamps predictable.
    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>(
        engine::DateTime(2025, 1, 6, 12, 0, 0, engine::DateTimeKind::Utc));
    test_support::MadeObjects made;
};

TEST_F(AnalyticsApiTest, AThousandEventsArePostedAsBatchesOf400And400And200InOrder) {
    std::shared_ptr<Api> api = Client();
    AddNamed(*api, "e", 1000);
    ASSERT_EQ(api->eventCache().size(), 1000u);
    api->FlushEvents();
    Settle();
    EXPECT_EQ(BatchSizes(), (std::vector<std::size_t>{400, 400, 200}));
    EXPECT_EQ(ReceivedNames(), Names("e", 0, 1000));
    EXPECT_TRUE(api->eventCache().empty());

    const nlohmann::json first = server->analytics().Received(Service::WebApi, kAppId).front();
    EXPECT_EQ(first["event_version"], "1.0.0");
    EXPECT_EQ(first["event_type"], "generic");
    EXPECT_EQ(first["app_version"], engine::Device::AppVersion());
    // The fixture's start time in whole Unix seconds; nothing has advanced the clock, so the event
    // carries exactly that moment.
    EXPECT_EQ(first["event_timestamp"], 1736164800);
    EXPECT_EQ(first["event_id"].get<std::string>().size(), 36u);
    EXPECT_EQ(first["event_data"]["session_id"], *api->sessionId);
}

// A failed batch must lose no event, though it may lose its place. With 1000 events the flush
// makes three batches, and the middle one is made to fail while the third still goes out.
TEST_F(AnalyticsApiTest, AFailedBatchGoesBackBehindTheEventsAddedMeanwhile) {
    std::shared_ptr<Api> api = Client();
    AddNamed(*api, "e", 1000);
    api->FlushEvents();
    // The first batch has its answer; the second is not sent until the main thread goes on.
    engine::ThreadPool::Shared().WaitIdle();
    standin::Fault fault;
    fault.kind = standin::FaultKind::HtmlError;
    // The fault hits one request: e0 to e399 are already accepted, e400 to e799 fail, and e800 to
    // e999 get through, which leaves accepted sizes of 400 and 200.
    server->SetFault(EventsPath(), fault);
    AddNamed(*api, "meanwhile", 5);
    Settle();

    EXPECT_EQ(BatchSizes(), (std::vector<std::size_t>{400, 200}));
    // The five late events were not part of the running flush, so they are still cached, and the
    // 400 failed ones are appended behind them: 405 in total.
    std::vector<std::string> expected = Names("meanwhile", 0, 5);
    const std::vector<std::string> failed = Names("e", 400, 800);
    expected.insert(expected.end(), failed.begin(), failed.end());
    EXPECT_EQ(Names(api->eventCache()), expected);

    // Retried at the next upload, in that order.
    api->FlushEvents();
    Settle();
    // Arrival order over both flushes: 400 events, then 200, then the 405 from the cache, which
    // makes all 1005 with none missing or doubled.
    std::vector<std::string> all = Names("e", 0, 400);
    const std::vector<std::string> last = Names("e", 800, 1000);
    all.insert(all.end(), last.begin(), last.end());
    all.insert(all.end(), expected.begin(), expected.end());
    EXPECT_EQ(ReceivedNames(), all);
}

TEST_F(AnalyticsApiTest, AnEmptyCacheMakesNoRequestAndTheNextUploadIsFiveSecondsLater) {
    std::shared_ptr<Api> api = Client();
    Settle();
    // Counted after the first resume has settled, so that work started by the resume cannot be
    // mistaken for an upload.
    const std::size_t before = server->RequestCount();
    api->Update();
    Settle();
    EXPECT_EQ(server->RequestCount(), before);
    // An upload that finds nothing still moves the due time. The clock stands still between Update
    // and this line, so the comparison can be exact.
    EXPECT_EQ(api->nextUpload, engine::DateTime::Now().AddSeconds(5));

    AddNamed(*api, "e", 2);
    // 4.9 seconds is just short of the five and the further 0.1 lands exactly on them, so the due
    // moment itself must already count as due.
    clock->Advance(engine::TimeSpan::FromSeconds(4.9));
    api->Update();
    Settle();
    EXPECT_EQ(server->RequestCount(), before) << "not yet due";
    clock->Advance(engine::TimeSpan::FromSeconds(0.1));
    api->Update();
    Settle();
    EXPECT_EQ(ReceivedNames(), Names("e", 0, 2));
}

TEST_F(AnalyticsApiTest, APauseWritesTheCacheFileAndTheNextResumeRestoresAndDeletesIt) {
    std::shared_ptr<Api> api = Client();
    AddNamed(*api, "e", 3);
    // Copied before the pause, because saving empties the cache. Comparing whole envelopes later
    // shows that ids and timestamps come back unchanged, not just the names.
    const std::vector<std::string> cached = api->eventCache();
    api->OnApplicationPause(true);
    Settle();
    EXPECT_TRUE(api->eventCache().empty());
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));
    std::ifstream in(CacheFile());
    // The file is one JSON object whose single key "e" holds an array of strings; each string is
    // itself a serialized envelope, not a nested object.
    EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json({{"e", cached}}));

    api->OnApplicationPause(false);
    Settle();
    EXPECT_EQ(api->eventCache(), cached);
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
}

TEST_F(AnalyticsApiTest, AResumeWhileEventsCameInKeepsTheStoredOnesFirst) {
    std::shared_ptr<Api> api = Client();
    AddNamed(*api, "stored", 2);
    api->OnApplicationPause(true);
    Settle();
    AddNamed(*api, "later", 1);  // the game reports its pause after the client has saved
    // The capture has to exist before the resume, or the message logged while the caches are
    // merged would be missed.
    engine::LogCapture log;
    api->OnApplicationPause(false);
    Settle();
    EXPECT_TRUE(log.Contains("No way!"));
    EXPECT_EQ(Names(api->eventCache()), (std::vector<std::string>{"stored0", "stored1", "later0"}));
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));

    // A second pause before any resume adds to the file instead of replacing it.
    api->OnApplicationPause(true);
    Settle();
    AddNamed(*api, "more", 1);
    api->OnApplicationPause(true);
    Settle();
    api->OnApplicationPause(false);
    Settle();
    EXPECT_EQ(Names(api->eventCache()), (std::vector<std::string>{"stored0", "stored1", "later0", "more0"}));
}

TEST_F(AnalyticsApiTest, TheSessionOutlivesAPauseOfFourMinutesButNotOneOfSix) {
    // The two lengths lie on either side of the session limit without fixing it exactly. Each
    // round makes its own client, so the second does not inherit the first one's session.
    for (const auto& [minutes, kept] : {std::pair{4.0, true}, std::pair{6.0, false}}) {
        std::shared_ptr<Api> api = Client();
        ASSERT_TRUE(api->sessionId.has_value()) << "the first resume starts a session";
        const std::string session = *api->sessionId;
        api->OnApplicationPause(true);
        clock->Advance(engine::TimeSpan::FromMinutes(minutes));
        api->OnApplicationPause(false);
        Settle();
        EXPECT_EQ(*api->sessionId == session, kept) << minutes << " minutes";
    }
}

TEST_F(AnalyticsApiTest, EventsBeforeTheFirstResumeAreRefused) {
    // Created directly, because the Client helper would resume it at once and take away the state
    // under test.
    std::shared_ptr<Api> api = Api::Create(ClientSettings());
    engine::LogCapture log;
    api->AddEvent("too_soon", EventType::generic, nullptr);
    EXPECT_TRUE(log.Contains("Event triggered too soon"));
    EXPECT_TRUE(api->eventCache().empty());
    api->Update();
    Settle();
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(AnalyticsApiTest, TheCacheKeepsTheNewestEventsPastItsCap) {
    std::shared_ptr<Api> api = Client(5);
    engine::LogCapture log;
    AddNamed(*api, "e", 7);
    // With a cap of 5 and 7 events, e0 and e1 go and e2 to e6 stay, so a full cache costs old
    // events rather than new ones.
    EXPECT_EQ(Names(api->eventCache()), Names("e", 2, 7));
    EXPECT_TRUE(log.Contains("dropped the oldest"));
}

TEST_F(AnalyticsApiTest, AWrongKeyIsRefusedAndTheBatchStays) {
    Api::Settings settings = ClientSettings();
    // Only the local copy of the settings changes; the server keeps kApiKey, so the two no longer
    // match.
    settings.apiKey = "bm73MRVfII0wEXu=";
    std::shared_ptr<Api> api = Api::Create(settings);
    api->OnApplicationPause(false);
    AddNamed(*api, "e", 3);
    api->FlushEvents();
    Settle();
    EXPECT_TRUE(BatchSizes().empty());
    // A refusal is handled like a failed request: the three events return to the cache and stay
    // there for a later upload.
    EXPECT_EQ(api->eventCache().size(), 3u);
}

// The host as the game wires it: a client when the API host is set, the account id at login.
class AnalyticsApiHostTest : public AnalyticsApiTest {
protected:
    void SetUp() override {
        // The base goes first because it resets the process-wide state and starts the server whose
        // port SettingsForTheStandin reads.
        AnalyticsApiTest::SetUp();
        online.LogIn();
    }
    void TearDown() override {
        made.DestroyAll();
        AnalyticsApiTest::TearDown();
    }
    // The settings that point the host's client at the stand-in.
    KitSettings SettingsForTheStandin() const {
        // Built from ClientSettings so that a host's client and a directly made one reach the same
        // server and app. The cache cap is not carried over.
        const Api::Settings client = ClientSettings();
        KitSettings settings;
        settings.analyticsApiHost = client.apiHost;
        settings.analyticsApiAppId = client.applicationId;
        settings.analyticsApiKey = client.apiKey;
        return settings;
    }
    // The fan-out past its start-up, with the recording destination first.
    TrackingManager* MakeTracking() {
        auto* tracking = made.Make<TrackingManager>("TrackingManager");
        // The destination is registered while the gate is still closed, so it is in place when the
        // fan-out starts up. Opening the gate has an effect only once a frame runs, hence the
        // step. A test that needs a particular answer must set gate.choices before calling this.
        tracking->RegisterDestination(destination);
        gate.open = true;
        harness.Step();
        return tracking;
    }

    services_test::TestGate gate;
    test_support::FakeOnlineSession online;
    std::shared_ptr<test_support::RecordingDestination> destination =
        std::make_shared<test_support::RecordingDestination>();
};

TEST_F(AnalyticsApiHostTest, WithoutAClientEveryEventIsDropped) {
    // Kits made without settings name no API host, so the host object registers with the fan-out
    // but has no client to pass events to.
    test_support::FakeKits kits;
    auto* host = made.Make<Mirelon::AnalyticsApiHost>("AnalyticsApiHost");
    TrackingManager* tracking = MakeTracking();
    harness.Step();
    EXPECT_TRUE(host->IsRegistered());
    EXPECT_EQ(host->analyticsApi, nullptr);
    engine::Device::RaisePause(false);
    tracking->AddEvent("session_start", EventType::stats, nullptr);
    harness.StepFrames(5);
    Settle();
    EXPECT_EQ(server->RequestCount(), 0u);
    // The drop happens in the host alone: another destination of the same fan-out still gets the
    // event.
    EXPECT_EQ(destination->Count("session_start"), 1);
}

TEST_F(AnalyticsApiHostTest, WithAClientEventsCarryItsIdsAndTheSharedRecordIsLeftAlone) {
    test_support::FakeKits kits(SettingsForTheStandin());
    auto* host = made.Make<Mirelon::AnalyticsApiHost>("AnalyticsApiHost");
    ASSERT_NE(host->analyticsApi, nullptr);
    TrackingManager* tracking = MakeTracking();
    harness.Step();
    engine::Device::RaisePause(false);
    tracking->SetUserIdOnLogin("player-1");
    tracking->AddEvent("session_start", EventType::stats, nullptr);
    harness.Step();
    Settle();
    harness.Step();
    Settle();

    const std::vector<nlohmann::json> received = server->analytics().Received(Service::WebApi, kAppId);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["event_name"], "session_start");
    EXPECT_EQ(received[0]["event_data"]["user_id"], "player-1");
    EXPECT_EQ(received[0]["event_data"]["session_id"], *host->analyticsApi->sessionId);
    ASSERT_EQ(destination->Count("session_start"), 1);
    // The web client's envelope has its own session id, while the record the destinations share
    // keeps the one from the login. Writing the id into the shared record would change what the
    // others report.
    EXPECT_EQ(destination->events[0].data->session_id, "session-1") << "the other destinations' record";

    // A soft reboot flushes and drops the client; the next host's client starts at once, the game being
    // in the foreground.
    tracking->AddEvent("before_reboot", EventType::generic, nullptr);
    // The flush has to come before the client is dropped, or the event added just above would be
    // lost; it is the second of the two counted below.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(host->analyticsApi, nullptr);
    Settle();
    EXPECT_EQ(server->analytics().Received(Service::WebApi, kAppId).size(), 2u);
    made.DestroyAll();
    auto* again = made.Make<Mirelon::AnalyticsApiHost>("AnalyticsApiHost");
    ASSERT_NE(again->analyticsApi, nullptr);
    Settle();
    EXPECT_TRUE(again->analyticsApi->isInitialized);
}

TEST_F(AnalyticsApiHostTest, NothingIsPostedBeforeTheAnswerAndARefusalDropsWhatAnEarlierRunLeft) {
    {
        // Stands for an earlier run: its pause leaves three events in the cache file, and the
        // scope ends before the host exists.
        std::shared_ptr<Api> earlier = Client();
        AddNamed(*earlier, "earlier", 3);
        earlier->OnApplicationPause(true);
        Settle();
    }
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));
    test_support::FakeKits kits(SettingsForTheStandin());
    auto* host = made.Make<Mirelon::AnalyticsApiHost>("AnalyticsApiHost");
    engine::Device::RaisePause(false);  // the client takes the earlier run's events back
    Settle();
    ASSERT_NE(host->analyticsApi, nullptr);
    EXPECT_EQ(host->analyticsApi->eventCache().size(), 3u);
    // Each round advances six seconds, past the five-second interval, so an upload falls due in
    // every round and it is the closed gate that holds it back.
    for (int i = 0; i < 5; ++i) {
        clock->Advance(engine::TimeSpan::FromSeconds(6));
        harness.Step();
        Settle();
    }
    EXPECT_EQ(server->RequestCount(), 0u) << "the consent form is still up";

    // The answer must be set before MakeTracking opens the gate, since the host acts on it in the
    // step that follows.
    gate.choices = PrivacyChoices::Refused();
    TrackingManager* tracking = MakeTracking();
    harness.Step();
    EXPECT_EQ(host->analyticsApi, nullptr);
    // The restore has already removed the file, so this shows that dropping the client does not
    // save its three events again.
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    clock->Advance(engine::TimeSpan::FromSeconds(6));
    harness.Step();
    Settle();
    EXPECT_EQ(server->RequestCount(), 0u);

    // The player consents later: a new client starts, with nothing of before.
    gate.Change(PrivacyChoices::Granted());
    // The client is there as soon as the gate reports the change, without a frame in between. The
    // Settle below lets it finish starting before the first event arrives.
    ASSERT_NE(host->analyticsApi, nullptr);
    Settle();
    tracking->AddEvent("consented", EventType::generic, nullptr);
    Settle();
    clock->Advance(engine::TimeSpan::FromSeconds(6));
    harness.Step();
    Settle();
    // Just the new event arrives. Any of earlier0 to earlier2 in this list would mean that events
    // from before the refusal had survived it.
    EXPECT_EQ(ReceivedNames(), std::vector<std::string>{"consented"});
}

TEST_F(AnalyticsApiHostTest, TheDemoSendsATestEventEveryThirdFrame) {
    test_support::FakeKits kits(SettingsForTheStandin());
    auto* demo = made.Make<Mirelon::AnalyticsDemo>("AnalyticsDemo");
    engine::Device::RaisePause(false);
    harness.StepFrames(9);
    Settle();
    // Nine frames at one event per three give three. The clock has not moved, so none of them has
    // been sent yet.
    EXPECT_EQ(demo->analyticsApi->eventCache().size(), 3u);
    // The first frame's upload found the cache empty; the next one is due five seconds later.
    clock->Advance(engine::TimeSpan::FromSeconds(5));
    // This tenth frame runs the upload and adds no fourth event, which is why three are received
    // and the cache ends up empty.
    harness.Step();
    Settle();
    const std::vector<nlohmann::json> received = server->analytics().Received(Service::WebApi, kAppId);
    ASSERT_EQ(received.size(), 3u);
    for (const nlohmann::json& envelope : received) {
        EXPECT_EQ(envelope["event_name"], "test_event");
        EXPECT_EQ(envelope["event_type"], "test_event");
        EXPECT_EQ(envelope["event_data"]["map_id"], "Level_1");
        // The value varies between events, so the check is on its range, both ends included.
        const int xp = envelope["event_data"]["xp_gained"].get<int>();
        EXPECT_TRUE(xp >= 1 && xp <= 9) << xp;
    }
    EXPECT_TRUE(demo->analyticsApi->eventCache().empty());
}

}  // namespace
