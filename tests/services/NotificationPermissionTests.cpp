/*
 * Exercises the push notification permission through a fake permission kit that counts the
 * requests and supplies the platform version, the current setting and the dialog's answer. Each
 * test prepares the kit and the stored record first, because the permission object acts on them as
 * soon as it starts; on a first run it asks by itself. The outcome is then read from three places
 * that must agree: the status string in the preferences, the two notification switches and the
 * callback of a request. The kit outlives the objects a test makes, so its request count runs on
 * across simulated restarts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/PopupFactory.h"
#include "scenes/kit/UiTemplates.h"
#include "services/PushNotificationsPermission.h"
#include "services/ServicesTestSupport.h"
#include "support/OpenPopups.h"

namespace {

using namespace services_test;
using Status = PushNotificationsPermission::PermissionStatusWrapper;

class PermissionTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Make<PlayerPreferencesManager>("PlayerPreferencesManager");
    }
    PushNotificationsPermission* MakePermission() {
        PushNotificationsPermission* permission =
            Make<PushNotificationsPermission>("PushNotificationsPermission");
        // Start-up runs over frames, so the object is handed out only after three of them, when a
        // first-run request has been made and, unless the test holds the dialog open, answered.
        harness.StepFrames(3);
        return permission;
    }
    static std::string Record() {
        return engine::Preferences::GetString(PushNotificationsPermission::cPermissionStateKey);
    }
    static bool Flag(std::string_view key) { return PlayerPreferencesManager::GetBoolKey(key); }
    static bool BagSwitch() { return Flag(PlayerPreferencesManager::BagNotificationsKey); }
    static bool TourSwitch() { return Flag(PlayerPreferencesManager::TournamentsNotificationsKey); }
    // A later start: the first-run request was made before.
    static void FirstRunDone() {
        // Has to be set before MakePermission: otherwise the start-up makes its own request, which
        // changes the record and the request count.
        PlayerPreferencesManager::SetBoolKey(PlayerPreferencesManager::FirstRunPnPermissionKey, true);
    }
};

// ---- The first run, on both sides of the asking version ----

struct FirstRunCase {
    const char* name;
    // The platform version the kit reports. At 32 no dialog is expected, from 33 on exactly one.
    int version;
    // What the system dialog returns: 1 ends as Allowed, 2 as Denied, 3 as DeniedDontAskAgain.
    int dialogAnswer;
    // The total of requests expected on the kit, the same after the first start and after the
    // second.
    int dialogs;
    const char* record;
    bool switches;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FirstRunCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FirstRunCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstRun : public PermissionTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, AsksOnceWithoutExplanationAndTheAnswerSetsBothSwitches) {
    const FirstRunCase& c = GetParam();
    kits.permission->version = c.version;
    kits.permission->dialogAnswer = c.dialogAnswer;
    PushNotificationsPermission* permission = MakePermission();
    EXPECT_TRUE(permission->isInitialized());
    EXPECT_EQ(kits.permission->requests, c.dialogs);
    EXPECT_TRUE(test_support::OpenPopups<GenericPopupBehavior>().empty())
        << "no explanation at the first run";
    EXPECT_EQ(Record(), c.record);
    EXPECT_EQ(BagSwitch(), c.switches);
    EXPECT_EQ(TourSwitch(), c.switches);
    EXPECT_TRUE(Flag(PlayerPreferencesManager::FirstRunPnPermissionKey));

    // The next start does not ask again, whatever the answer was.
    made.DestroyAll();
    // DestroyAll took the preferences manager with it, so it is made again before the permission
    // object that relies on it. The stored values stay, which is what makes this a later start.
    Make<PlayerPreferencesManager>("PlayerPreferencesManager");
    MakePermission();
    // The count is cumulative, so equality with the first start's number means that the second
    // start added nothing.
    EXPECT_EQ(kits.permission->requests, c.dialogs);
}

// The version 32 case carries the refusing answer 2 on purpose: its record is still Allowed and
// both switches are on, so the answer was not consulted. The names become part of the test names
// and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRun,
    ::testing::Values(FirstRunCase{"Version32IsAlwaysAllowed", 32, 2, 0, "Allowed", true},
                      FirstRunCase{"Version33Granted", 33, 1, 1, "Allowed", true},
                      FirstRunCase{"Version33Refused", 33, 2, 1, "Denied", false},
                      FirstRunCase{"Version34NeverAgain", 34, 3, 1, "DeniedDontAskAgain", false}),
    [](const ::testing::TestParamInfo<FirstRunCase>& info) { return std::string(info.param.name); });

TEST_F(PermissionTest, OnTheDesktopNothingIsAskedAndBothSwitchesGoOn) {
    // Swaps the kits before the permission object exists, so that its start-up already meets the
    // desktop one.
    Kits::InstallDesktop({});
    PushNotificationsPermission* permission = MakePermission();
    EXPECT_TRUE(permission->IsLowerThenAndroidSdkVersion33());
    EXPECT_EQ(permission->PermissionStatus(), Status::Allowed);
    EXPECT_TRUE(BagSwitch());
    EXPECT_TRUE(TourSwitch());
}

TEST_F(PermissionTest, BelowTheAskingVersionEveryRequestAnswersTrueAtOnce) {
    kits.permission->version = 30;
    FirstRunDone();
    PushNotificationsPermission* permission = MakePermission();
    // Left empty until the callback runs, which tells a missing call apart from an answer of
    // false.
    std::optional<bool> answer;
    const engine::RoutineHandle request =
        permission->RequestPushNotificationPermission([&answer](bool allowed) { answer = allowed; }, true);
    // No frame is stepped since the request, so the callback must have run inside the call itself.
    EXPECT_EQ(answer, std::optional<bool>(true));
    EXPECT_FALSE(request.IsRunning());
    EXPECT_EQ(Record(), "Allowed");
    EXPECT_EQ(kits.permission->requests, 0);
}

// ---- Following the system setting ----

TEST_F(PermissionTest, APermissionWithdrawnInTheSystemSettingsBecomesBlockedAtTheNextResume) {
    // This is a first run, so the start-up makes the one request that is still the only one at the
    // end.
    PushNotificationsPermission* permission = MakePermission();
    ASSERT_EQ(Record(), "Allowed");
    kits.permission->current = 2;
    // The changed setting is picked up on the way back from a pause, hence the pair of calls. A 2
    // from the dialog means Denied, but found here over a record of Allowed it turns into the
    // blocked state.
    engine::Device::RaisePause(true);
    engine::Device::RaisePause(false);
    EXPECT_EQ(permission->PermissionStatus(), Status::NotificationsBlockedForApp);
    std::optional<bool> answer;
    permission->RequestPushNotificationPermission([&answer](bool allowed) { answer = allowed; }, false);
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_EQ(kits.permission->requests, 1) << "not asked again";
}

TEST_F(PermissionTest, AStartUpTakesTheSystemSettingIntoTheRecord) {
    FirstRunDone();
    // The record and the system setting disagree before the start: Denied is stored while the kit
    // reports 1. The system's value wins.
    engine::Preferences::SetString(PushNotificationsPermission::cPermissionStateKey, "Denied");
    kits.permission->current = 1;
    PushNotificationsPermission* permission = MakePermission();
    EXPECT_EQ(permission->PermissionStatus(), Status::Allowed);
}

TEST_F(PermissionTest, AnUnknownRecordReadsAsNotRequestedAndAValueAboveFiveIsNotImplemented) {
    FirstRunDone();
    PushNotificationsPermission* permission = MakePermission();
    // Written past the object once its start-up is over, so that nothing replaces the text before
    // it is read back.
    engine::Preferences::SetString(PushNotificationsPermission::cPermissionStateKey, "Maybe");
    EXPECT_EQ(permission->PermissionStatus(), Status::NotRequested);
    // Five is the highest value that still maps to a status; six is the first one that throws.
    EXPECT_EQ(PushNotificationsPermission::FromPlatform(5), Status::NotificationsBlockedForApp);
    EXPECT_THROW(PushNotificationsPermission::FromPlatform(6), std::logic_error);
}

// ---- Requests ----

TEST_F(PermissionTest, ARequestWhileOneRunsGetsTheRunningOneAndItsCallbackIsNeverCalled) {
    kits.permission->dialogAnswer.reset();  // the player takes their time
    PushNotificationsPermission* permission = MakePermission();
    // The pending request belongs to the start-up. Without it the calls below would start a
    // request of their own and the test would prove nothing.
    ASSERT_EQ(kits.permission->requests, 1);
    int secondCalls = 0;
    const engine::RoutineHandle running =
        permission->RequestPushNotificationPermission([&secondCalls](bool) { ++secondCalls; }, false);
    EXPECT_TRUE(running.IsRunning());
    const engine::RoutineHandle again =
        permission->RequestPushNotificationPermission([&secondCalls](bool) { ++secondCalls; }, true);
    EXPECT_EQ(again, running);
    // Answers the held dialog by hand; the routine notices it in the frames that follow.
    kits.permission->lastRequest->status = 1;
    harness.StepFrames(5);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(kits.permission->requests, 1);
    EXPECT_TRUE(BagSwitch()) << "the first request's callback had its answer";
    EXPECT_TRUE(permission->isInitialized());
}

// Adds the popup factory that the explanation needs, and marks the first run as done so that the
// start-up leaves the system dialog to the test.
class ExplanationTest : public PermissionTest {
protected:
    void SetUp() override {
        PermissionTest::SetUp();
        scenes::RegisterUiTemplates();
        factory = engine::Templates::Instantiate(scenes::kPopupFactoryTemplate)->GetComponent<PopupFactory>();
        FirstRunDone();
    }
    void TearDown() override {
        made.DestroyAll();
        // The factory is not among the made objects and has to be destroyed here, after those that
        // may use it. It is null when a test has already removed it.
        if (factory) engine::DestroyImmediate(factory->gameObject());
        PermissionTest::TearDown();
    }
    PopupFactory* factory = nullptr;
};

TEST_F(ExplanationTest, TheExplanationPopupAsksFirstAndOnlyItsYesShowsTheSystemDialog) {
    // The refusal has to come first: request count and record carry over between the rounds, so 0
    // and an empty record can be expected only before the yes round makes them 1 and Allowed.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        PushNotificationsPermission* permission = MakePermission();
        // A list instead of a flag, so that a callback called twice would show up as two entries.
        std::vector<bool> answers;
        const engine::RoutineHandle request = permission->RequestPushNotificationPermission(
            [&answers](bool allowed) { answers.push_back(allowed); }, true);
        const std::vector<GenericPopupBehavior*> popups = test_support::OpenPopups<GenericPopupBehavior>();
        ASSERT_EQ(popups.size(), 1u);
        harness.StepFrames(2);
        // The end of the routine is not the answer: the callback stays pending until a button of
        // the popup is pressed.
        EXPECT_FALSE(request.IsRunning()) << "the routine ends a frame after showing the popup";
        EXPECT_TRUE(answers.empty());
        harness.StepFrames(60);
        (yes ? popups[0]->yesAction : popups[0]->noAction)->onClick.Invoke();
        harness.StepFrames(3);
        EXPECT_EQ(answers, std::vector<bool>{yes});
        EXPECT_EQ(kits.permission->requests, yes ? 1 : 0);
        EXPECT_EQ(Record(), yes ? "Allowed" : "");
        made.DestroyAll();
        Make<PlayerPreferencesManager>("PlayerPreferencesManager");
    }
}

TEST_F(ExplanationTest, WithoutAPopupTheCallbackHearsFalse) {
    engine::DestroyImmediate(factory->gameObject());
    // Keeps TearDown from destroying the factory a second time.
    factory = nullptr;
    PushNotificationsPermission* permission = MakePermission();
    std::optional<bool> answer;
    permission->RequestPushNotificationPermission([&answer](bool allowed) { answer = allowed; }, true);
    // With no popup to show, the request fails within the call and does not fall back to the
    // system dialog.
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_EQ(kits.permission->requests, 0);
}

TEST_F(PermissionTest, TheSettingsPageIsTheApplicationDetailsOfTheGame) {
    PushNotificationsPermission* permission = MakePermission();
    permission->OpenNativeAppSettingsPopup();
    // The kit records the intent instead of opening a page, so its parts can be compared one by
    // one.
    ASSERT_EQ(kits.permission->intents.size(), 1u);
    const INotificationPermissionKit::SettingsIntent& intent = kits.permission->intents[0];
    EXPECT_EQ(intent.action, "android.settings.APPLICATION_DETAILS_SETTINGS");
    EXPECT_EQ(intent.data, "package:com.example.freekick");
    EXPECT_EQ(intent.category, "android.intent.category.DEFAULT");
    EXPECT_EQ(intent.flags, 0x10000000);
}

}  // namespace
