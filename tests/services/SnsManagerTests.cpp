/*
 * Checks the sign-in manager, its Google, editor and Apple providers, and the point at which each
 * of them gives up or asks again. The tests set up preferences, a fake provider or a fake Apple
 * kit first, then create the component and step the frame harness by hand, since the coroutines
 * and tasks move on only with frames. Results are read from three places: the manager's own state,
 * the stored preferences and a counter of reboot notifications. The order matters in the Apple
 * tests, where the stored id and the kit's answers must be in place before the provider signs in.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "frame/services/ISnsSignIn.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "scenes/kit/UiTemplates.h"
#include "services/ServicesTestSupport.h"
#include "services/SnsAppleLogin.h"
#include "services/SnsEditorLogin.h"
#include "services/SnsGoogleLogin.h"
#include "services/SnsManager.h"
#include "support/FakeSignIn.h"
#include "support/OpenPopups.h"

namespace {

using namespace services_test;
using test_support::FakePlatformSns;

class SnsTest : public ServicesTest {
protected:
    // The counter is registered under the fixture's address as its key, so TearDown can find the
    // same entry again without keeping the callback.
    void SetUp() override {
        ServicesTest::SetUp();
        GlobalCallbacks::OnRebootGame.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++reboots; }));
    }
    void TearDown() override {
        // The empty lambda is never meant to run; the key alone picks the entry to remove. Without
        // this the global delegate would keep a lambda that writes to a destroyed fixture.
        GlobalCallbacks::OnRebootGame.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
        ServicesTest::TearDown();
    }
    SnsManager* MakeSns() { return Make<SnsManager>("SnsManager"); }
    // The frames until the manager reports its start-up done.
    int FramesToInitialize(SnsManager& sns) {
        int frames = 0;
        // The cap of 100 frames turns a manager that never finishes into a wrong count instead of
        // an endless loop.
        while (!sns.IsInitialized() && frames < 100) {
            harness.Step();
            ++frames;
        }
        return frames;
    }
    // An answer of nullopt stands for a sign-in that yields no id. With holds set, the sign-in
    // stays pending until the test calls Answer or Fail.
    FakePlatformSns* Provider(std::optional<std::string> answer, bool holds = false) {
        return Make<FakePlatformSns>("Provider", [&answer, holds](FakePlatformSns& provider) {
            provider.answer = answer;
            provider.holds = holds;
        });
    }
    // A preference that was never written reads as 0 and so counts as off.
    static bool AutoSignIn() { return engine::Preferences::GetInt(SnsManager::AutoSignInKey, 0) > 0; }

    int reboots = 0;
};

TEST_F(SnsTest, WithAutoSignInButNoProviderTheStartUpEndsOneFrameLaterSignedOut) {
    SnsManager* plain = MakeSns();
    const int without = FramesToInitialize(*plain);
    // The first manager has to go before the second is made, because the last check expects the
    // shared instance to be the second one.
    made.DestroyAll();
    // Set before the manager exists, so its start-up already sees the flag. The first run gives
    // the base count, say n frames, and the attempt without a provider must then cost exactly n +
    // 1.
    engine::Preferences::SetInt(SnsManager::AutoSignInKey, 1);
    SnsManager* automatic = MakeSns();
    EXPECT_EQ(FramesToInitialize(*automatic), without + 1);
    EXPECT_FALSE(automatic->IsSnsSignedIn());
    EXPECT_EQ(automatic->GetSnsType(), SnsManager::SnsType::GoogleId);
    EXPECT_EQ(ISnsSignIn::Instance(), automatic);
}

TEST_F(SnsTest, ASignInRunsOneAtATimeAndASuccessfulOneIsRemembered) {
    SnsManager* sns = MakeSns();
    EXPECT_FALSE(sns->SignInSns()) << "no provider";
    FakePlatformSns* provider = Provider(std::nullopt, true);
    sns->platformSns = provider;
    const engine::RoutineHandle first = sns->SignInSns();
    ASSERT_TRUE(first.IsRunning());
    // While a sign-in is pending, a second call hands back the same routine; the provider's count
    // of 1 shows that it was not asked again.
    EXPECT_EQ(sns->SignInSns(), first);
    EXPECT_EQ(provider->signIns, 1);
    provider->Answer("g-4711");
    // Answer only settles the provider's side. The waiting routine needs frames to pick the result
    // up, store the id and set the auto sign-in flag.
    harness.StepFrames(2);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(sns->IsSnsSignedIn());
    EXPECT_EQ(sns->GetSnsId(), "g-4711");
    EXPECT_TRUE(AutoSignIn());
    EXPECT_FALSE(sns->SignInSns()) << "signed in already";
    EXPECT_EQ(provider->signIns, 1);
}

TEST_F(SnsTest, AFailedEmptyOrBrokenSignInLeavesThePlayerSignedOut) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        bool breaks;
    };
    SnsManager* sns = MakeSns();
    // The broken case passes its flag as holds too: the sign-in must still be pending when Fail is
    // called, while the other two answer by themselves. An empty string counts as no id, just like
    // nullopt.
    for (const Case& c : {Case{"none", std::nullopt, false}, Case{"empty", std::string(), false},
                          Case{"broken", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        FakePlatformSns* provider = Provider(c.answer, c.breaks);
        sns->platformSns = provider;
        const engine::RoutineHandle signIn = sns->SignInSns();
        if (c.breaks) provider->Fail();
        harness.StepFrames(2);
        EXPECT_FALSE(signIn.IsRunning());
        EXPECT_FALSE(sns->IsSnsSignedIn());
        EXPECT_FALSE(AutoSignIn());
    }
    EXPECT_EQ(reboots, 0);
}

TEST_F(SnsTest, GetSnsIdSignedOutSignsOutAndRebootsOnlyOnAnotherDevicesAccount) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool ownDevice;
        int reboots;
    };
    SnsManager* sns = MakeSns();
    for (const Case& c : {Case{"no profile", false, false, 0}, Case{"own account", true, true, 0},
                          Case{"other device's account", true, false, 1}}) {
        SCOPED_TRACE(c.name);
        // This is the fixture's counter, not the field of the same name in Case. It is cleared for
        // each case so that one case's reboot does not count in the next.
        reboots = 0;
        // Dropping the profile first makes the case without a login start from nothing, instead of
        // inheriting the account of an earlier case.
        online.userProfile.reset();
        if (c.loggedIn)
            LogIn()->device_id = c.ownDevice ? DeviceIdHelper::GetDeviceId() : "someone-elses-device";
        // Switched on again for each case, because the getter below clears it. Otherwise the check
        // after the call would pass without the call doing anything.
        engine::Preferences::SetInt(SnsManager::AutoSignInKey, 1);
        // This getter has side effects when nobody is signed in: it turns auto sign-in off and, if
        // the profile carries another device's id, raises the reboot notification once.
        EXPECT_EQ(sns->GetSnsId(), "");
        EXPECT_FALSE(AutoSignIn());
        EXPECT_EQ(reboots, c.reboots);
    }
}

TEST_F(SnsTest, ASoftRebootOnlyClearsTheStartUpFlag) {
    SnsManager* sns = MakeSns();
    sns->platformSns = Provider("g-1");
    sns->SignInSns();
    FramesToInitialize(*sns);
    // The manager is fully started at this point, so the cleared flag can only come from the
    // notification; the sign-in and its id outlast it.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_FALSE(sns->IsInitialized());
    EXPECT_TRUE(sns->IsSnsSignedIn());
    EXPECT_EQ(sns->GetSnsId(), "g-1");
}

// ---- The providers ----

TEST_F(SnsTest, TheGoogleAndEditorProvidersAnswerNone) {
    auto* google = Make<SnsGoogleLogin>("Google");
    auto* editor = Make<SnsEditorLogin>("Editor");
    const engine::Task<std::optional<std::string>> fromGoogle = google->SignIn();
    ASSERT_TRUE(fromGoogle.IsCompletedSuccessfully());
    EXPECT_FALSE(fromGoogle.Result().has_value());
    const engine::Task<std::optional<std::string>> fromEditor = editor->SignIn();
    // Five frames of 0.19 s make 0.95 s, just short of the editor's one second. Two more bring the
    // total to 1.33 s, by which time the task must be done.
    harness.StepFrames(5, 0.19f);
    EXPECT_FALSE(fromEditor.IsCompleted()) << "a second passes first";
    harness.StepFrames(2, 0.19f);
    ASSERT_TRUE(fromEditor.IsCompletedSuccessfully());
    EXPECT_FALSE(fromEditor.Result().has_value());
}

class AppleTest : public SnsTest {
protected:
    // The kit is installed before the provider is made, and one frame is run so that the provider
    // can start with it. Tests without a kit must not use this helper.
    SnsAppleLogin* MakeApple() {
        kits.InstallApple();
        SnsAppleLogin* apple = Make<SnsAppleLogin>("Apple");
        harness.Step();
        return apple;
    }
    // Result is read only from a task that completed. Otherwise the helper records a failure and
    // returns nullopt, so a test expecting nullopt still fails on a task that hangs.
    std::optional<std::string> SignIn(SnsAppleLogin& apple) {
        const engine::Task<std::optional<std::string>> signIn = apple.SignIn();
        harness.StepFrames(4);
        EXPECT_TRUE(signIn.IsCompletedSuccessfully());
        return signIn.IsCompletedSuccessfully() ? signIn.Result() : std::nullopt;
    }
    static std::string StoredId() { return engine::Preferences::GetString(SnsAppleLogin::AppleIdPrefsKey); }
};

TEST_F(AppleTest, WithoutTheKitAsOnADesktopTheProviderNeverStartsAndAnswersNone) {
    SnsAppleLogin* apple = Make<SnsAppleLogin>("Apple");
    harness.Step();
    EXPECT_FALSE(apple->IsInitialized());
    EXPECT_EQ(SignIn(*apple), std::nullopt);
}

TEST_F(AppleTest, StoredCredentialsStillAuthorisedSignInWithoutAsking) {
    engine::Preferences::SetString(SnsAppleLogin::AppleIdPrefsKey, "apple-7");
    SnsAppleLogin* apple = MakeApple();
    EXPECT_TRUE(apple->IsInitialized());
    EXPECT_EQ(SignIn(*apple), std::optional<std::string>("apple-7"));
    // The exact list shows that the login dialog was not opened: a valid stored id needs the state
    // query alone.
    EXPECT_EQ(kits.apple->calls, std::vector<std::string>{"GetCredentialState apple-7"});
}

TEST_F(AppleTest, CredentialsNoLongerAuthorisedAreForgottenAndANewSignInIsAskedFor) {
    struct Case {
        const char* name;
        std::optional<IAppleSignInKit::CredentialState> state;  // none: the kit fails
        std::optional<std::string> login;                       // none: the sign-in fails
        std::optional<std::string> answer;
        std::string stored;
    };
    // Take the revoked case: the stored apple-old is queried, found invalid and dropped, the login
    // then yields apple-8, and that is both returned and stored. When the login fails too, nothing
    // is stored, which shows that the old id really was removed.
    for (const Case& c :
         {Case{"revoked", IAppleSignInKit::CredentialState::Revoked, "apple-8", "apple-8", "apple-8"},
          Case{"not found, then a failed sign-in", IAppleSignInKit::CredentialState::NotFound, std::nullopt,
               std::nullopt, ""},
          Case{"error", std::nullopt, "apple-9", "apple-9", "apple-9"}}) {
        SCOPED_TRACE(c.name);
        engine::Preferences::SetString(SnsAppleLogin::AppleIdPrefsKey, "apple-old");
        // The call list is cleared and the answers are set before MakeApple, so each case sees
        // only its own calls.
        kits.apple->calls.clear();
        kits.apple->credentialState = c.state;
        kits.apple->loginAnswer = c.login;
        SnsAppleLogin* apple = MakeApple();
        EXPECT_EQ(SignIn(*apple), c.answer);
        EXPECT_EQ(kits.apple->calls,
                  (std::vector<std::string>{"GetCredentialState apple-old", "LoginWithAppleId"}));
        EXPECT_EQ(StoredId(), c.stored);
        // The next case writes apple-old again and needs a provider of its own to read it.
        made.DestroyAll();
    }
}

TEST_F(AppleTest, RevokedCredentialsTellThePlayerAndRestartTheGame) {
    scenes::RegisterUiTemplates();
    // The notice is shown through this factory, so it has to exist before the kit reports the
    // revocation. It is instantiated from a template rather than through Make, which is why the
    // test destroys it itself at the end.
    auto* factory =
        engine::Templates::Instantiate(scenes::kPopupFactoryTemplate)->GetComponent<PopupFactory>();
    MakeApple();
    ASSERT_TRUE(kits.apple->onRevoked);
    kits.apple->onRevoked("revoked");
    const std::vector<SimplePopupBehaviour*> popups =
        test_support::OpenPopups<SimplePopupBehaviour>(SnsAppleLogin::RevokedText);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->title->text(), "Sign Out");
    // Showing the notice does not restart anything yet; the count becomes 1 only after the OK
    // button was pressed and two frames have run.
    EXPECT_EQ(reboots, 0);
    harness.StepFrames(60);
    popups[0]->okAction->onClick.Invoke();
    harness.StepFrames(2);
    EXPECT_EQ(reboots, 1);
    engine::DestroyImmediate(factory->gameObject());
}

}  // namespace
