#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "services/kits/DesktopAnalyticsKit.h"
#include "services/kits/DesktopEventStreamKit.h"
#include "services/kits/KitEventLog.h"
#include "standin/Server.h"
#include "support/FrameStepping.h"
#include "support/StandinServer.h"
#include "support/TestCa.h"

namespace {

using Service = standin::AnalyticsCollectors::Service;

// The server is set up with these two values and the kits use them by default, so uploads are
// accepted. A test that wants a refusal passes a different one to Analytics or Stream.
constexpr const char* kAnalyticsAppId = "1:desktop:freekick";
constexpr const char* kWriteKey = "2hGkT0pQmW8vXz3bN5cY7dLsA1e";

// The desktop kits of the two analytics services uploading to the stand-in's collectors, on a hand-driven
// engine clock, with a kit event log and a log capture of the test's own.
class CollectorKitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The certificates come first because both the HTTP client and the server options need
        // them. The assertions are fatal: if one fails, the test body does not run, though
        // TearDown still does.
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        engine::HttpClient::SetCaFile(certificates.caCertificateFile);
        standin::ServerOptions options = test_support::StandinOptions(certificates, folder / "content");
        options.analytics.analyticsAppId = kAnalyticsAppId;
        options.analytics.eventStreamWriteKey = kWriteKey;
        ASSERT_TRUE(test_support::StartStandin(server, std::move(options)));
        KitEventLog::SetFileForTesting(folder / "kit-events.jsonl");
        engine::Device::ResetForTesting();
    }
    void TearDown() override {
        // The kits go first so that they start no new uploads while the server stops. Work still
        // in flight is settled before the server object is destroyed.
        analytics.reset();
        stream.reset();
        // The pointer is null when SetUp failed before the server was started.
        if (server) server->Stop();
        test_support::SettleWork(harness);
        server.reset();
        // These settings belong to the process, not to the fixture, and would otherwise still
        // point into this test's temporary folder during the next test.
        KitEventLog::SetFileForTesting("");
        engine::HttpClient::SetCaFile("");
        engine::Device::ResetForTesting();
    }

    // The kit as the game leaves it for a consenting player: analytics storage granted (a call of its own).
    DesktopAnalyticsKit& Analytics(const std::string& appId = kAnalyticsAppId, std::size_t maxBatch = 500,
                                   bool granted = true) {
        // The fixture owns the kit, so a second call destroys the earlier one and leaves its
        // reference dangling.
        DesktopAnalyticsKit::Options options;
        options.appId = appId;
        options.maxBatch = maxBatch;
        options.collectorUrl = server->BaseUrl() + "/collector/analytics/batch";
        analytics = std::make_unique<DesktopAnalyticsKit>(options);
        // With consent granted, this call is the first in the queue and counts in the tests'
        // numbers: one logged event makes two queued calls.
        if (granted) analytics->SetConsent({{IAnalyticsKit::ConsentType::AnalyticsStorage, kGranted}});
        return *analytics;
    }
    static constexpr IAnalyticsKit::ConsentStatus kGranted = IAnalyticsKit::ConsentStatus::Granted;

    DesktopEventStreamKit& Stream(const std::string& writeKey = kWriteKey, std::int32_t maxQueued = 10000) {
        stream = std::make_unique<DesktopEventStreamKit>();
        // Set before Initialize so that the messages carry this id, which is also the one
        // StreamEvents is asked for.
        stream->PutAnonymousId("device-1");
        IEventStreamKit::Configuration configuration;
        configuration.dataPlaneUrl = server->BaseUrl() + "/collector/stream";
        // The queue's limit, which the threshold test lowers to 3.
        configuration.dbCountThreshold = maxQueued;
        configuration.trackLifecycleEvents = true;
        EXPECT_TRUE(stream->Initialize(writeKey, configuration).IsCompletedSuccessfully());
        return *stream;
    }
    // Engine time passes in one frame; what it started comes back.
    void Pass(double seconds) {
        // The whole interval is one step, so two upload rounds take two calls of Pass(10.0), not
        // one call with 20.
        harness.Step(static_cast<float>(seconds));
        test_support::SettleWork(harness);
    }
    std::vector<std::string> StreamEvents(const std::string& device) const {
        std::vector<std::string> names;
        // The label is the type, a space, and then the event or, failing that, the name. A track
        // gives "track later", a screen gives "screen MainMenuBagsPanel", and an identify has
        // neither, so it gives "identify " with the space at its end.
        for (const nlohmann::json& message : server->analytics().Received(Service::EventStream, device))
            names.push_back(message.value("type", "") + " " +
                            message.value("event", message.value("name", "")));
        return names;
    }
    std::string EventLogText() const {
        // A file that cannot be opened reads as empty text, so a check that something is absent
        // means little unless another check finds text in the same log.
        std::ifstream in(folder / "kit-events.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Members are destroyed in reverse order, so even without TearDown the kits would go before
    // the server, and the server before the folder and the harness.
    engine::testing::Harness harness;
    prefs_test::PrefsFolder prefs;
    test_support::TempFolder folder;
    standin::CertificatePaths certificates;
    std::unique_ptr<standin::Server> server;
    std::unique_ptr<DesktopAnalyticsKit> analytics;
    std::unique_ptr<DesktopEventStreamKit> stream;
};

TEST_F(CollectorKitsTest, TheAnalyticsKitUploadsEveryCallForThisInstallation) {
    DesktopAnalyticsKit& kit = Analytics();
    kit.SetUserId("player-1");
    kit.LogEvent("session_start", {{"user_id", std::string("player-1")}, {"score", std::int64_t{12}}});
    kit.SetUserProperty("cohort", "default");
    // Nine seconds and then one more bracket the delay: nothing has gone out at 9, and everything
    // has at 10.
    Pass(9.0);
    EXPECT_TRUE(server->analytics().Batches().empty()) << "the first upload is 10 s after the first call";
    Pass(1.0);
    const std::vector<nlohmann::json> calls =
        server->analytics().Received(Service::Analytics, DeviceIdHelper::GetDeviceId());
    // The four calls are the consent from Analytics, the user id, the event and the property,
    // which puts the event at index 2. The count is fatal because the lines below index into the
    // list.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0]["call"], "SetConsent");
    EXPECT_EQ(calls[2]["call"], "LogEvent");
    EXPECT_EQ(calls[2]["name"], "session_start");
    EXPECT_EQ(calls[2]["parameters"], nlohmann::json({{"user_id", "player-1"}, {"score", 12}}));
    EXPECT_EQ(kit.upload().Queued(), 0u);
    EXPECT_NE(EventLogText().find("\"call\":\"LogEvent\",\"name\":\"session_start\""), std::string::npos);
}

// Five events and the consent call make six, so a batch size of 2 gives three full batches. One
// Pass is enough, so a round continues until the queue is empty and does not send a single batch.
TEST_F(CollectorKitsTest, AFullQueueGoesOutInBatchesOfTheKitsSizeInOrder) {
    DesktopAnalyticsKit& kit = Analytics(kAnalyticsAppId, 2);
    for (int i = 0; i < 5; ++i) kit.LogEvent("e" + std::to_string(i), {});
    Pass(10.0);
    std::vector<std::size_t> sizes;
    for (const auto& batch : server->analytics().Batches()) sizes.push_back(batch.size);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2, 2}));
    std::vector<std::string> names;
    // The consent call has no name, so its call type stands in for it in the list.
    for (const nlohmann::json& call :
         server->analytics().Received(Service::Analytics, DeviceIdHelper::GetDeviceId()))
        names.push_back(call.value("name", call.value("call", "")));
    EXPECT_EQ(names, (std::vector<std::string>{"SetConsent", "e0", "e1", "e2", "e3", "e4"}));
}

TEST_F(CollectorKitsTest, ARefusedOrFailedUploadKeepsTheCallsForTheNextRound) {
    // The server expects another app id and refuses the upload, and the calls stay in the queue.
    DesktopAnalyticsKit& refused = Analytics("another-app");
    refused.LogEvent("session_start", {});
    Pass(10.0);
    EXPECT_EQ(refused.upload().Queued(), 2u) << "the consent flags and the event";

    DesktopEventStreamKit& kit = Stream();
    standin::Fault fault;
    fault.kind = standin::FaultKind::DropConnection;
    fault.count = 0;
    // The fault covers the stream's batch path and stays in force until ClearFaults, so both of
    // the next two rounds fail.
    server->SetFault("/collector/stream/v1/batch", fault);
    kit.Track("session_start", nlohmann::ordered_json::object(), {});
    Pass(10.0);
    Pass(10.0);
    // The event is still there after two failures, and as one entry: a retry does not queue it
    // again.
    EXPECT_EQ(kit.upload()->Queued(), 1u);
    server->ClearFaults();
    // Queued behind the event that failed, so the next round must deliver the older one first, and
    // neither of them twice.
    kit.Track("later", nlohmann::ordered_json::object(), {});
    Pass(10.0);
    EXPECT_EQ(StreamEvents("device-1"), (std::vector<std::string>{"track session_start", "track later"}));
    EXPECT_EQ(kit.upload()->Queued(), 0u);
}

// The analytics kit without analytics storage: the flags it is given before the player's calls and after.
struct NoConsentCase {
    const char* name;
    // Consent calls made in order before the player's calls. An empty list means the kit is not
    // told anything.
    std::vector<IAnalyticsKit::Consent> before;
    std::vector<IAnalyticsKit::Consent> after;
};

class AnalyticsKitWithoutConsent : public CollectorKitsTest,
                                   public ::testing::WithParamInterface<NoConsentCase> {};

// The same calls run in each case, and one more event follows the later flags. By then storage is
// not granted in any of the cases, so "after" must be logged as dropped and nothing may reach the
// server.
TEST_P(AnalyticsKitWithoutConsent, CollectsAndUploadsNothingAndLogsTheCallsAsDropped) {
    const NoConsentCase& c = GetParam();
    // Passing false leaves out the helper's own grant, which would otherwise come before the
    // case's flags.
    DesktopAnalyticsKit& kit = Analytics(kAnalyticsAppId, 500, false);
    for (const IAnalyticsKit::Consent& flags : c.before) kit.SetConsent(flags);
    kit.SetUserId("player-1");
    kit.LogEvent("session_start", {{"user_id", std::string("player-1")}});
    kit.SetUserProperty("cohort", "spring");
    for (const IAnalyticsKit::Consent& flags : c.after) kit.SetConsent(flags);
    kit.LogEvent("after", {{"score", std::int64_t{3}}});
    Pass(10.0);
    // A second round shows that the calls were dropped and not merely held back for later.
    Pass(10.0);
    EXPECT_TRUE(server->analytics().Batches().empty());
    // In the withdrawn case three player calls and the grant were made before the denial, so an
    // empty queue here means that withdrawing consent also discards what was waiting.
    EXPECT_EQ(kit.upload().Queued(), 0u);
    EXPECT_FALSE(kit.CollectsAnalytics());
    const std::string events = EventLogText();
    EXPECT_NE(events.find(R"("call":"LogEvent","name":"after","dropped":"no analytics consent")"),
              std::string::npos)
        << events;
    EXPECT_EQ(events.find("player-1"), std::string::npos) << "ids never go in the clear";
    // This holds just for the cases without consent from the start. In the withdrawn case the
    // earlier calls were made while consent stood, so their details may be in the log.
    if (c.after.empty()) {
        for (const char* value : {"spring", "score", "user_id"})
            EXPECT_EQ(events.find(value), std::string::npos) << value << " in " << events;
    }
}

using Type = IAnalyticsKit::ConsentType;
// Silence counts as a refusal, and granting ad storage does not stand in for analytics storage.
// The braces nest as a list of calls, then the flags of one call, then one flag with its status.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsKitWithoutConsent,
    ::testing::Values(NoConsentCase{"NoFlagsYet", {}, {}},
                      NoConsentCase{
                          "Refused", {{{Type::AnalyticsStorage, IAnalyticsKit::ConsentStatus::Denied}}}, {}},
                      NoConsentCase{"AdsGrantedButNotAnalytics",
                                    {{{Type::AnalyticsStorage, IAnalyticsKit::ConsentStatus::Denied},
                                      {Type::AdStorage, IAnalyticsKit::ConsentStatus::Granted}}},
                                    {}},
                      NoConsentCase{"WithdrawnWithCallsWaiting",
                                    {{{Type::AnalyticsStorage, IAnalyticsKit::ConsentStatus::Granted}}},
                                    {{{Type::AnalyticsStorage, IAnalyticsKit::ConsentStatus::Denied}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectorKitsTest, TheStreamKitSendsGzippedBatchesWithItsWriteKeyAndLifecycleEvents) {
    // Created before the kit so that the capture also covers Initialize, which is where the write
    // key is handed over.
    engine::LogCapture log;
    DesktopEventStreamKit& kit = Stream();
    IEventStreamKit::Options options;
    // The identifier must reach the server, as checked below, but must not appear in the event
    // log.
    options.PutIntegration("push_notifications",
                           {{"deviceType", 1}, {"identifier", "svc-1"}, {"token", "t"}});
    kit.Identify("player-1", {{"UserDay", 3}}, options);
    kit.Screen("MainMenuBagsPanel", {{"event_type", "screen"}}, {});
    // Pausing and resuming make the kit track two events by itself, since Stream turns lifecycle
    // events on. They join the same queue after the explicit calls.
    engine::Device::RaisePause(true);
    engine::Device::RaisePause(false);
    Pass(10.0);
    EXPECT_EQ(StreamEvents("device-1"),
              (std::vector<std::string>{"identify ", "screen MainMenuBagsPanel",
                                        "track Application Backgrounded", "track Application Opened"}));
    const std::vector<nlohmann::json> messages =
        server->analytics().Received(Service::EventStream, "device-1");
    EXPECT_EQ(messages[0]["userId"], "player-1");
    EXPECT_EQ(messages[0]["integrations"]["push_notifications"]["identifier"], "svc-1");
    EXPECT_EQ(messages[1]["userId"], "player-1") << "calls after the identify carry the user";
    for (const auto& batch : server->analytics().Batches()) EXPECT_TRUE(batch.gzipped);

    // The key reaches neither log; the push ids stay out of the event log.
    const std::string events = EventLogText();
    EXPECT_EQ(events.find(kWriteKey), std::string::npos);
    EXPECT_FALSE(log.Contains(kWriteKey));
    // The log says that a key was set without giving it. Finding this text also shows that the log
    // was written, so the absence checks around it mean something.
    EXPECT_NE(events.find("\"writeKeySet\":true"), std::string::npos);
    EXPECT_EQ(events.find("svc-1"), std::string::npos);
}

// Opting out works in both directions of time: the two calls already queued are discarded at once,
// and later calls are refused, including those the kit makes by itself on a pause.
TEST_F(CollectorKitsTest, AnOptedOutStreamKitDropsItsQueueAndEveryCallItsLifecycleEventsIncluded) {
    DesktopEventStreamKit& kit = Stream();
    kit.Identify("player-1", {{"UserDay", 3}}, {});
    kit.Track("waiting", {{"user_id", "player-1"}}, {});
    kit.SetOptOut(true);
    EXPECT_EQ(kit.upload()->Queued(), 0u);
    kit.Track("refused", {{"user_id", "player-1"}}, {});
    kit.Screen("ShopMenu", {}, {});
    engine::Device::RaisePause(true);
    engine::Device::RaisePause(false);
    Pass(10.0);
    EXPECT_TRUE(server->analytics().Batches().empty());
    const std::string events = EventLogText();
    // A refused call still leaves a line in the event log with the reason, so a missing upload can
    // be explained from there.
    EXPECT_NE(events.find(R"("call":"Track","event":"refused","dropped":"opted out")"), std::string::npos)
        << events;
    EXPECT_NE(events.find(R"("event":"Application Backgrounded","dropped":"opted out")"), std::string::npos);

    // Opting in again brings nothing back: of all the calls in this test, just the one made after
    // this point arrives.
    kit.SetOptOut(false);
    kit.Track("back", nlohmann::ordered_json::object(), {});
    Pass(10.0);
    EXPECT_EQ(StreamEvents("device-1"), (std::vector<std::string>{"track back"}));
}

// Five events against a limit of 3 push out e0 and e1, leaving e2, e3 and e4. The wrong key then
// has the upload refused with status 401, which must not cost the queue anything more.
TEST_F(CollectorKitsTest, TheStreamKitKeepsAtMostItsThresholdDroppingTheOldest) {
    engine::LogCapture log;
    DesktopEventStreamKit& kit = Stream("wrongKey", 3);
    for (int i = 0; i < 5; ++i) kit.Track("e" + std::to_string(i), nlohmann::ordered_json::object(), {});
    EXPECT_EQ(kit.upload()->Queued(), 3u);
    EXPECT_EQ(kit.upload()->Dropped(), 2u);
    EXPECT_TRUE(log.Contains("dropped the oldest"));
    Pass(10.0);
    EXPECT_EQ(kit.upload()->Queued(), 3u) << "refused for its key";
    EXPECT_TRUE(log.Contains("status 401"));
}

// Two stages are checked on one kit. Before Initialize there is no client, so the call is dropped
// with a reason. After Initialize with an empty configuration the client exists, but its upload is
// disabled and queues nothing.
TEST_F(CollectorKitsTest, WithoutADataPlaneOrBeforeItsStartTheStreamKitOnlyLogs) {
    // Built here and not through Stream, because the helper would initialise it and give it the
    // server's address.
    DesktopEventStreamKit kit;
    kit.Track("too_early", nlohmann::ordered_json::object(), {});
    EXPECT_FALSE(kit.HasClient());
    EXPECT_NE(EventLogText().find("\"dropped\":\"the kit has no client yet\""), std::string::npos);
    ASSERT_TRUE(kit.Initialize(kWriteKey, {}).IsCompletedSuccessfully());
    kit.Track("logged", nlohmann::ordered_json::object(), {});
    // The upload is looked at after Initialize, once the kit has a client. Being disabled, it must
    // not let calls pile up that could not be sent.
    EXPECT_FALSE(kit.upload()->Enabled());
    EXPECT_EQ(kit.upload()->Queued(), 0u);
    Pass(10.0);
    EXPECT_TRUE(server->analytics().Batches().empty());
}

}  // namespace
