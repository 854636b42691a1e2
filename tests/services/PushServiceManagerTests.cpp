/*
 * Follows the push service manager from start to initialized against a fake push kit. The manager
 * waits for the privacy gate, initializes the service, logs in under the account id and, only if
 * the permission record is Allowed, requests the permission and waits for a token. Both waits have
 * a time limit, so a silent service cannot hold up the start for good. Whether the service was
 * started is kept for the whole process and outlives a manager, so tests reset it to get a fresh
 * start and leave it alone to check a soft reboot.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "services/PushNotificationsPermission.h"
#include "services/PushServiceManager.h"
#include "services/ServicesTestSupport.h"

namespace {

using namespace services_test;

constexpr const char* kAppId = "0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a";

class PushTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        PushServiceManager::ResetProcessStateForTesting();
        Make<PlayerPreferencesManager>("PlayerPreferencesManager");
        // Keeps the permission object from making its own first-run request, which would overwrite
        // the record a test sets up.
        PlayerPreferencesManager::SetBoolKey(PlayerPreferencesManager::FirstRunPnPermissionKey, true);
        // The service's own id and the account id, as the fake reports them once a login is made.
        // Tests empty this pair to keep a login unanswered.
        kits.push->userAfterLogin = {"svc-1", "player-1"};
    }
    void TearDown() override {
        ServicesTest::TearDown();
        // Comes after the base class has destroyed the manager, so that nothing of it can touch
        // the state once it is reset.
        PushServiceManager::ResetProcessStateForTesting();
    }
    // The permission record as the push glue finds it: Allowed on an old platform, else what is stored.
    void PermissionRecord(const char* record) {
        if (record == nullptr) {
            kits.permission->version = 30;
            return;
        }
        kits.permission->version = 33;
        // Must not be 1: the permission object takes the system setting into the record at its
        // start, which would turn a stored Denied into Allowed.
        kits.permission->current = 2;
        engine::Preferences::SetString(PushNotificationsPermission::cPermissionStateKey, record);
    }
    PushServiceManager* MakePush(const std::string& appId = kAppId) {
        // Made before the manager, whose path depends on the permission record.
        Make<PushNotificationsPermission>("PushNotificationsPermission");
        return Make<PushServiceManager>("PushServiceManager", [appId](PushServiceManager& push) {
            push.appId = appId;
            // The tests' Run lengths are chosen around these two limits, 10 seconds for the login
            // and 20 for the token; change them together.
            push.loginWaitSeconds = 10.0f;
            push.tokenWaitSeconds = 20.0f;
        });
    }
    // Steps of a tenth of a second. The added half rounds to the nearest count, so that 9.5
    // seconds give 95 frames even if the product falls slightly short.
    void Run(float seconds) { harness.StepFrames(static_cast<int>(seconds * 10.0f + 0.5f), 0.1f); }
};

// The desktop's path: no application id, and a service that cannot ask for the permission.
TEST_F(PushTest, WithoutAnApplicationIdNoServiceStartsAndTheManagerIsInitializedAtOnce) {
    PermissionRecord(nullptr);
    kits.push->canRequest = false;
    LogIn();
    gate.open = true;
    PushServiceManager* push = MakePush("");
    harness.StepFrames(2);
    EXPECT_TRUE(push->IsInitialized());
    EXPECT_EQ(kits.push->Count("Initialize"), 0);
    EXPECT_TRUE(kits.push->logins.empty());
    EXPECT_FALSE(push->PushServiceUserId().has_value());
    EXPECT_FALSE(PushServiceManager::SdkInitilized());
    EXPECT_FALSE(push->PushNotificationToken().has_value());
}

TEST_F(PushTest, OnTheDesktopThereIsNoServiceAndNothingWaits) {
    Kits::InstallDesktop({});
    LogIn();
    gate.open = true;
    PushServiceManager* push = MakePush("");
    harness.StepFrames(2);
    EXPECT_TRUE(push->IsInitialized());
    EXPECT_FALSE(push->PushNotificationToken().has_value());
    EXPECT_FALSE(push->PushServiceUserId().has_value());
}

TEST_F(PushTest, StartsAfterThePrivacyChecksAndLogsInUnderTheAccountId) {
    PermissionRecord("Denied");
    PushServiceManager* push = MakePush();
    harness.StepFrames(10);
    // Ten frames with the gate shut must not start the service.
    EXPECT_EQ(kits.push->Count("Initialize"), 0);
    gate.open = true;
    harness.StepFrames(10);
    EXPECT_EQ(kits.push->appId, kAppId);
    EXPECT_EQ(kits.push->Count("AddListeners"), 1);
    EXPECT_TRUE(kits.push->logins.empty()) << "no player yet";
    // The service runs by now, but the manager is still waiting for a player to log in.
    EXPECT_FALSE(push->IsInitialized());
    LogIn();
    harness.StepFrames(2);
    EXPECT_EQ(kits.push->logins, std::vector<std::string>{"player-1"});
    EXPECT_EQ(push->PushServiceUserId(), std::optional<std::string>("svc-1"));
    EXPECT_TRUE(PushServiceManager::SdkInitilized());
    EXPECT_TRUE(push->IsInitialized()) << "not Allowed: no permission asked, no token awaited";
    EXPECT_EQ(kits.push->Count("RequestPermission"), 0);
}

TEST_F(PushTest, ALoginTheServiceReportsLaterIsTakenFromItsListener) {
    PermissionRecord("Denied");
    // The login call goes through but brings no user, so the manager has to keep waiting.
    kits.push->userAfterLogin = {};
    LogIn();
    gate.open = true;
    PushServiceManager* push = MakePush();
    Run(3.0f);
    EXPECT_FALSE(push->IsInitialized());
    // Comes at 3 of the 10 seconds, so it is the listener and not the time limit that ends the
    // wait.
    kits.push->ChangeUser({"svc-9", "player-1"});
    harness.StepFrames(2);
    EXPECT_TRUE(PushServiceManager::IsLoggedIn());
    EXPECT_EQ(push->PushServiceUserId(), std::optional<std::string>("svc-9"));
    EXPECT_TRUE(push->IsInitialized());
}

TEST_F(PushTest, AGrantedPermissionWaitsForTheTokenAndABoundEndsTheWait) {
    struct Case {
        const char* name;
        bool tokenComes;
    };
    for (const Case& c : {Case{"token", true}, Case{"none", false}}) {
        SCOPED_TRACE(c.name);
        // Each round needs a service that counts as not yet started, or the second manager would
        // skip the start.
        PushServiceManager::ResetProcessStateForTesting();
        PermissionRecord(nullptr);
        LogIn();
        gate.open = true;
        // The kit is shared by both rounds, so the token of the first would otherwise answer the
        // second.
        kits.push->token.clear();
        engine::LogCapture log;
        PushServiceManager* push = MakePush();
        Run(5.0f);
        // The kit's count runs on: one request after the first round, two after the second. The
        // numbers depend on the order of the cases.
        EXPECT_EQ(kits.push->Count("RequestPermission"), c.tokenComes ? 1 : 2);
        EXPECT_FALSE(push->IsInitialized()) << "waiting for the token";
        if (c.tokenComes) kits.push->token = "push-token-1";
        // Together with the 5 seconds before, 21 have passed, just over the limit of 20. With a
        // token the manager is ready because of it, without one because the wait ran out, which
        // the log line tells apart.
        Run(16.0f);
        EXPECT_TRUE(push->IsInitialized());
        EXPECT_EQ(push->PushNotificationToken(),
                  c.tokenComes ? std::optional<std::string>("push-token-1") : std::nullopt);
        EXPECT_EQ(log.Contains("no push token in time"), !c.tokenComes);
        made.DestroyAll();
        Make<PlayerPreferencesManager>("PlayerPreferencesManager");
    }
}

TEST_F(PushTest, ALoginThatNeverComesIsGivenUpOnAfterTheBound) {
    PermissionRecord("Denied");
    kits.push->userAfterLogin = {};
    LogIn();
    gate.open = true;
    engine::LogCapture log;
    PushServiceManager* push = MakePush();
    // Half a second short of the limit the manager still waits; one more second carries it past.
    Run(9.5f);
    EXPECT_FALSE(push->IsInitialized());
    Run(1.0f);
    EXPECT_TRUE(push->IsInitialized());
    EXPECT_FALSE(push->PushServiceUserId().has_value());
    EXPECT_TRUE(log.Contains("no login in time"));
    EXPECT_TRUE(PushServiceManager::SdkInitilized())
        << "started once: a later manager does not start it again";
}

TEST_F(PushTest, ARefusedOrFailedPermissionRequestMeansNoTokenAndNoWait) {
    struct Case {
        const char* name;
        bool canRequest;
        bool fails;
    };
    for (const Case& c :
         {Case{"refused", true, false}, Case{"cannot ask", false, false}, Case{"fails", true, true}}) {
        SCOPED_TRACE(c.name);
        PushServiceManager::ResetProcessStateForTesting();
        PermissionRecord(nullptr);
        LogIn();
        gate.open = true;
        kits.push->canRequest = c.canRequest;
        kits.push->grant = false;
        // Keeps the request pending, so that the failure arrives later by hand instead of as an
        // immediate answer.
        kits.push->requestHolds = c.fails;
        // The kit has a token ready in every case, so an empty result shows that it is not taken
        // without a grant.
        kits.push->token = "would-be-token";
        PushServiceManager* push = MakePush();
        harness.StepFrames(3);
        if (c.fails) kits.push->FailPermission();
        harness.StepFrames(3);
        // Only a few frames have passed, so the manager did not get here by sitting out the token
        // wait.
        EXPECT_TRUE(push->IsInitialized());
        EXPECT_FALSE(push->PushNotificationToken().has_value());
        made.DestroyAll();
        Make<PlayerPreferencesManager>("PlayerPreferencesManager");
    }
}

TEST_F(PushTest, AfterASoftRebootTheNextManagerLogsInNoMoreAndTakesTheIdFromTheService) {
    PermissionRecord("Denied");
    LogIn();
    gate.open = true;
    PushServiceManager* push = MakePush();
    harness.StepFrames(3);
    ASSERT_TRUE(push->IsInitialized());
    // The reboot takes the listeners off the service and drops the manager's user id, while the
    // service itself stays started and logged in.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(kits.push->Count("RemoveListeners"), 1);
    EXPECT_FALSE(push->PushServiceUserId().has_value());
    made.DestroyAll();

    Make<PlayerPreferencesManager>("PlayerPreferencesManager");
    // The process state is deliberately not reset before this manager. Initialize and the login
    // therefore stay at one call each, only the listeners are added anew, and the id is the one
    // the service still holds.
    PushServiceManager* again = MakePush();
    harness.StepFrames(3);
    EXPECT_TRUE(again->IsInitialized());
    EXPECT_EQ(kits.push->Count("Initialize"), 1);
    EXPECT_EQ(kits.push->logins.size(), 1u);
    EXPECT_EQ(kits.push->Count("AddListeners"), 2);
    EXPECT_EQ(again->PushServiceUserId(), std::optional<std::string>("svc-1"));
}

}  // namespace
