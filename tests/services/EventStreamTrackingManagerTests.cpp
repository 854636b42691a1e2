/*
 * Checks how tracking events reach the event-stream kit: what is queued, dropped or sent, in which
 * order and with which properties. Events enter at the TrackingManager, which fans them out to the
 * EventStreamTrackingManager, and a fake kit records the calls that come out. The kit starts once
 * consent is given, a player is logged in and the push glue has its ids or has given up on them,
 * and an identify call opens the stream. Part of the state is kept per process and not per object,
 * so the fixture resets it around each test, while the soft-reboot test relies on it surviving.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/InterruptEvent.h"
#include "frame/tracking/MissionEvents.h"
#include "online/AzureSdk.h"
#include "services/EventStreamTrackingManager.h"
#include "services/PushNotificationsPermission.h"
#include "services/PushServiceManager.h"
#include "services/ServicesTestSupport.h"

namespace {

using namespace services_test;
using Call = test_support::FakeEventStreamKit::Call;

class EventStreamTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Both classes keep static state that would otherwise carry over from the previous test,
        // such as the fact that the kit has already been started.
        PushServiceManager::ResetProcessStateForTesting();
        EventStreamTrackingManager::ResetProcessStateForTesting();
        Make<PlayerPreferencesManager>("PlayerPreferencesManager");
        PlayerPreferencesManager::SetBoolKey(PlayerPreferencesManager::FirstRunPnPermissionKey, true);
        // A platform that never asks: the permission counts as given.
        kits.permission->version = 30;
        online.sdk = AzureSdk::Create();
    }
    // The base fixture is torn down while the SDK still exists, then the SDK is released, and the
    // static state is cleared last so that nothing leaks into the next test.
    void TearDown() override {
        ServicesTest::TearDown();
        online.sdk.reset();
        PushServiceManager::ResetProcessStateForTesting();
        EventStreamTrackingManager::ResetProcessStateForTesting();
    }
    // The push glue with the service's user id and token as given (empty: the service has none).
    PushServiceManager* MakePush(const std::string& serviceUserId, const std::string& token) {
        // An empty service user id also leaves the player id empty, which stands for a login that
        // brought no user.
        kits.push->userAfterLogin = {serviceUserId, serviceUserId.empty() ? "" : "player-1"};
        kits.push->hasPermission = true;
        kits.push->token = token;
        Make<PushNotificationsPermission>("PushNotificationsPermission");
        // The two waits are cut to half a second each, about one second together. The runs of 20
        // or 30 frames of 0.1 seconds that follow leave time for both to end.
        return Make<PushServiceManager>("PushServiceManager", [](PushServiceManager& push) {
            push.appId = "0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a";
            push.loginWaitSeconds = 0.5f;
            push.tokenWaitSeconds = 0.5f;
        });
    }
    void CacheUserProperties(const std::vector<std::pair<std::string, std::string>>& values) {
        // The qualified name is needed: inside the class the member hides the function of the same
        // name, and a plain call would look for the member.
        services_test::CacheUserProperties(*online.sdk, values);
    }
    // The whole start-up: the fan-out, a logged-in player, the push glue with both ids, the destination.
    EventStreamTrackingManager* Start(bool newPlayer = false) {
        // The order is that of a real start: events can be tracked first, then the player logs in,
        // and the user properties are cached before the destination exists, so they go into its
        // first identify.
        tracking = MakeTracking();
        LogIn();
        Game().isNewUser = newPlayer;
        // A tick is 100 nanoseconds, so 1234567 ticks add 0.1234567 seconds. All seven digits have
        // to survive into the createdAt text.
        online.userProfile->creationDateDt =
            engine::DateTime(2024, 3, 5, 10, 20, 30, engine::DateTimeKind::Utc).AddTicks(1234567);
        CacheUserProperties({{"UserDay", "3"}, {"IsPayer", "false"}});
        MakePush("svc-1", "push-token-1");
        auto* manager = Make<EventStreamTrackingManager>("EventStreamTrackingManager");
        harness.StepFrames(30, 0.1f);
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion needs a function that
        // returns void.
        EXPECT_TRUE(manager->IdentityEventSent());
        return manager;
    }
    // The JSON type keeps the order of insertion, so comparing the dumped text also checks the
    // order of the keys.
    static std::string Text(const nlohmann::ordered_json& value) { return value.dump(); }

    TrackingManager* tracking = nullptr;
};

TEST_F(EventStreamTest, EventsBeforeTheKitAreReplayedInOrderAfterTheFirstIdentifyWithoutPauseOrResume) {
    tracking = MakeTracking();
    auto* manager =
        Make<EventStreamTrackingManager>("EventStreamTrackingManager", [](EventStreamTrackingManager& m) {
            m.writeKey = "WriteKey27CharactersLong1234";
            m.dataPlaneUrl = "https://data.example.test";
            m.controlPlaneUrl = "https://control.example.test";
        });
    harness.Step();
    // Tracked before anybody has logged in, so these events have to wait in the queue. The pause
    // and the resume are mixed in between the two that are expected to come out.
    tracking->AddEvent("session_start", EventType::stats, nullptr);
    tracking->AddEvent("app.pause.user", EventType::core_platform, std::make_shared<InterruptEvent>());
    auto claim = std::make_shared<ClaimTaskEvent>();
    claim->missionId = "Mission_A";
    tracking->AddEvent("mission_task_claimed", EventType::missions, claim);
    tracking->AddEvent("app.resume.system", EventType::core_platform, std::make_shared<InterruptEvent>());
    // All four are held, the pause and the resume included; those two are left out when the queue
    // is replayed.
    EXPECT_EQ(manager->queuedEvents().size(), 4u);
    EXPECT_EQ(kits.eventStream->initializations, 0) << "the push glue is not there yet";

    LogIn();
    // Keeps the kit in its starting state until FinishStart is called, so the time between start
    // and client can be observed.
    kits.eventStream->startHolds = true;
    // With neither a user id nor a token the push glue has to wait in vain twice, and the kit must
    // still be started afterwards.
    MakePush("", "");
    // The push glue gives up on the service's login and token after their waits.
    harness.StepFrames(20, 0.1f);
    ASSERT_EQ(kits.eventStream->initializations, 1);
    // The kit is given the id that tracking already uses, as its anonymous id.
    EXPECT_EQ(kits.eventStream->anonymousId, tracking->userId);
    EXPECT_EQ(kits.eventStream->writeKey, "WriteKey27CharactersLong1234");
    const IEventStreamKit::Configuration& configuration = *kits.eventStream->configuration;
    EXPECT_EQ(configuration.dataPlaneUrl, "https://data.example.test");
    EXPECT_EQ(configuration.controlPlaneUrl, "https://control.example.test");
    EXPECT_EQ(configuration.sleepTimeOut, 10.0);
    EXPECT_TRUE(configuration.gzip);
    EXPECT_EQ(configuration.dbCountThreshold, 10000);
    EXPECT_FALSE(configuration.recordScreenViews);
    EXPECT_EQ(configuration.logLevel, IEventStreamKit::LogLevel::Error);
    EXPECT_TRUE(configuration.trackLifecycleEvents);
    // Tracked while the start is still running, so it has to join the end of the queue and not get
    // lost or overtake the earlier events.
    tracking->AddEvent("while_starting", EventType::generic, nullptr);
    EXPECT_TRUE(kits.eventStream->calls.empty()) << "no client until the start has finished";

    kits.eventStream->FinishStart();
    harness.StepFrames(3);
    // Five events were tracked and two of them dropped, which leaves three in their original
    // order. The identify comes first, so that they belong to the player.
    EXPECT_EQ(kits.eventStream->Names(),
              (std::vector<std::string>{"identify player-1", "track session_start",
                                        "track mission_task_claimed", "track while_starting"}));
    EXPECT_TRUE(manager->queuedEvents().empty());
    EXPECT_TRUE(manager->IdentityEventSent());
    EXPECT_TRUE(EventStreamTrackingManager::SdkInitialized());
}

TEST_F(EventStreamTest, WithoutConsentTheKitIsNotStartedAndEventsAreDroppedUntilThePlayerConsents) {
    // Set before the manager is made, so it sees the refusal from its very first frame.
    gate.choices = PrivacyChoices::Refused();
    tracking = MakeTracking();
    LogIn();
    MakePush("svc-1", "push-token-1");
    auto* manager = Make<EventStreamTrackingManager>("EventStreamTrackingManager");
    harness.StepFrames(30, 0.1f);
    // Goes to the manager directly, past the fan-out, so it brings a record of its own instead of
    // null.
    manager->AddEvent("session_start", EventType::stats, std::make_shared<EventObject>());
    EXPECT_EQ(kits.eventStream->initializations, 0);
    EXPECT_TRUE(kits.eventStream->anonymousId.empty()) << "the device id never reaches the kit";
    EXPECT_TRUE(manager->queuedEvents().empty()) << "dropped, not queued";

    // Consent given later starts the kit without a restart. The session_start from before is not
    // sent afterwards, since it was not kept.
    gate.Change(PrivacyChoices::Granted());
    harness.StepFrames(5, 0.1f);
    EXPECT_EQ(kits.eventStream->initializations, 1);
    tracking->AddEvent("consented", EventType::generic, nullptr);
    EXPECT_EQ(kits.eventStream->Names(), (std::vector<std::string>{"identify player-1", "track consented"}));

    // Withdrawing consent while the kit runs makes exactly one opt-out call.
    gate.Change(PrivacyChoices::Refused());
    EXPECT_EQ(kits.eventStream->optOuts, std::vector<bool>{true});
    manager->AddEvent("withdrawn", EventType::generic, std::make_shared<EventObject>());
    // A changed property would normally cause another identify. After the withdrawal neither it
    // nor the event above adds a call.
    CacheUserProperties({{"UserDay", "4"}});
    EXPECT_EQ(kits.eventStream->Names(), (std::vector<std::string>{"identify player-1", "track consented"}));
}

// One event once the kit has its client, and the call the kit gets.
struct EventCase {
    const char* name;
    std::string event;
    EventType type;
    // May be empty, in which case the event is tracked with a null record and the properties
    // consist of the shared ids and the event type.
    std::function<std::shared_ptr<EventObject>()> record;
    std::vector<std::string> calls;  // kind and name of each call made
    // Not compared when no call is expected, so the dropped events leave it blank.
    std::string properties;          // of the last call
};

class EventStreamEvents : public EventStreamTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventStreamEvents, BecomeTrackOrScreenCallsWithLowerCasedProperties) {
    const EventCase& c = GetParam();
    Start();
    // Both ids are replaced after the start by values with capitals. The expected text has
    // player-7f and session-a1, so the ids are taken from the profile when the event is tracked
    // and are lower-cased too.
    online.userProfile->azure_id = "Player-7F";
    online.userProfile->sessionProfile.sessionId = "Session-A1";
    // Removes the identify made during the start, leaving just what this one event causes.
    kits.eventStream->calls.clear();
    tracking->AddEvent(c.event, c.type, c.record ? c.record() : nullptr);
    EXPECT_EQ(kits.eventStream->Names(), c.calls);
    if (!c.calls.empty()) {
        EXPECT_EQ(Text(kits.eventStream->calls.back().values), c.properties);
    }
}

// Lower-casing applies to the keys and texts of the properties, not to the name of the call: the
// screen keeps its capitals. Numbers pass unchanged, an unset field stays as null, and event_type
// is added at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventStreamEvents,
    ::testing::Values(
        EventCase{"AScreenIsAScreenCall",
                  "MainMenuBagsPanel",
                  EventType::screen,
                  nullptr,
                  {"screen MainMenuBagsPanel"},
                  R"({"user_id":"player-7f","session_id":"session-a1","event_type":"screen"})"},
        EventCase{"CapitalsAreLowerCasedKeysAndValues",
                  "mission_task_claimed",
                  EventType::missions,
                  [] {
                      auto record = std::make_shared<ClaimTaskEvent>();
                      record->missionId = "Mission_Daily_A";
                      record->taskNumber = 2;
                      return record;
                  },
                  {"track mission_task_claimed"},
                  R"({"user_id":"player-7f","session_id":"session-a1","missionid":"mission_daily_a",)"
                  R"("tasknumber":2,"event_type":"missions"})"},
        EventCase{"ANullFieldKeepsItsKey",
                  "mission_claimed",
                  EventType::missions,
                  [] {
                      auto record = std::make_shared<ClaimMissionEvent>();
                      record->missionId = "M-1";
                      return record;
                  },
                  {"track mission_claimed"},
                  R"({"user_id":"player-7f","session_id":"session-a1","missionid":"m-1","tasknumber":null,)"
                  R"("event_type":"missions"})"},
        EventCase{"APauseIsDropped",
                  "app.pause.user",
                  EventType::core_platform,
                  [] { return std::make_shared<InterruptEvent>(); },
                  {},
                  ""},
        EventCase{"AResumeIsDropped",
                  "app.resume.system",
                  EventType::core_platform,
                  [] { return std::make_shared<InterruptEvent>(); },
                  {},
                  ""}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// The push ids go with every call only when the push glue holds both.
struct PushCase {
    const char* name;
    std::string serviceUserId;
    std::string token;
    // The integrations expected with each call, as JSON text; an empty object when either id is
    // missing.
    std::string integrations;
};

class EventStreamPush : public EventStreamTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(EventStreamPush, GoWithEveryCallOnlyWithBothIds) {
    const PushCase& c = GetParam();
    tracking = MakeTracking();
    LogIn();
    MakePush(c.serviceUserId, c.token);
    Make<EventStreamTrackingManager>("EventStreamTrackingManager");
    harness.StepFrames(30, 0.1f);
    tracking->AddEvent("session_start", EventType::stats, nullptr);
    ASSERT_EQ(kits.eventStream->Names(),
              (std::vector<std::string>{"identify player-1", "track session_start"}));
    // Covers the identify as well as the track call, since both have to carry the same ids.
    for (const Call& call : kits.eventStream->calls)
        EXPECT_EQ(Text(call.integrations), c.integrations) << call.kind;
    // The token is handed to the kit even when there is no service user id, although the
    // integrations then stay empty.
    EXPECT_EQ(kits.eventStream->deviceToken, c.token);
}

// The middle case separates the two paths: the token is known and reaches the kit, but without a
// user id it is left out of the integrations.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventStreamPush,
    ::testing::Values(
        PushCase{"BothIds", "svc-1", "push-token-1",
                 R"({"push_notifications":{"deviceType":1,"identifier":"svc-1","token":"push-token-1"}})"},
        PushCase{"ATokenWithoutAServiceUser", "", "push-token-1", "{}"}, PushCase{"NeitherId", "", "", "{}"}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(EventStreamTest, CreatedAtGoesOnlyInTheFirstIdentifyOfANewPlayer) {
    Start(true);
    ASSERT_EQ(kits.eventStream->Names(), std::vector<std::string>{"identify player-1"});
    // The cached values are texts, and they are sent as what they spell: "3" becomes the number 3
    // and "false" becomes a JSON boolean.
    EXPECT_EQ(Text(kits.eventStream->calls[0].values),
              R"({"createdAt":"2024-03-05T10:20:30.1234567Z","UserDay":3,"IsPayer":false})");
    // A later change is sent at once, without a frame in between. It holds just the value that
    // changed, so neither IsPayer nor createdAt is repeated.
    CacheUserProperties({{"UserDay", "4"}});
    ASSERT_EQ(kits.eventStream->calls.size(), 2u);
    EXPECT_EQ(Text(kits.eventStream->calls[1].values), R"({"UserDay":4})");
}

TEST_F(EventStreamTest, AReturningPlayersFirstIdentifyHasNoCreatedAt) {
    // The profile has the same creation date as in the test above, so the new-player flag alone
    // decides whether it is sent.
    Start(false);
    ASSERT_EQ(kits.eventStream->Names(), std::vector<std::string>{"identify player-1"});
    EXPECT_EQ(Text(kits.eventStream->calls[0].values), R"({"UserDay":3,"IsPayer":false})");
}

TEST_F(EventStreamTest, AfterASoftRebootTheKitIsNotStartedAgainAndTheNewInstanceIdentifiesAgain) {
    EventStreamTrackingManager* first = Start();
    // The reboot makes the old manager stop listening while it still exists. The property change
    // that follows must therefore add no call to the one already made.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_FALSE(first->IdentityEventSent());
    CacheUserProperties({{"UserDay", "5"}});
    EXPECT_EQ(kits.eventStream->calls.size(), 1u) << "the old instance no longer listens";
    // Destroys what the first run made. The static state is deliberately not reset, as a soft
    // reboot stays in the same process.
    made.DestroyAll();
    online.userProfile.reset();  // the reboot signs in again

    kits.eventStream->calls.clear();
    // The objects are built anew, starting with the preferences manager that the set-up had made
    // and that is gone now.
    Make<PlayerPreferencesManager>("PlayerPreferencesManager");
    tracking = MakeTracking();
    // The kit's client is there: an event before the new identify goes straight to it.
    auto* again = Make<EventStreamTrackingManager>("EventStreamTrackingManager");
    harness.Step();
    // Unlike at a first start this event is not queued, so it comes out ahead of the identify in
    // the list below.
    tracking->AddEvent("early", EventType::generic, nullptr);
    LogIn();
    MakePush("", "");
    harness.StepFrames(30, 0.1f);
    EXPECT_TRUE(again->IdentityEventSent());
    // Still one start over both runs, while the new instance has sent an identify of its own.
    EXPECT_EQ(kits.eventStream->initializations, 1);
    EXPECT_EQ(kits.eventStream->Names(), (std::vector<std::string>{"track early", "identify player-1"}));
}

}  // namespace
