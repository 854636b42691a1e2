#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/BootE2ESupport.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/tasks/ThreadPool.h"
#include "frame/boot/DLCManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/ui/LoadingPanel.h"
#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameModeData.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "scenes/boot/TosContainer.h"

namespace boot_e2e {
namespace {

class FirstLaunchTest : public BootE2E {
protected:
    FirstLaunchTest() {
        returningPlayers = false;
        termsAccepted = false;
    }
};

TEST_F(FirstLaunchTest, TheTermsComeFirstThenTheIntroMatchIsPlayedInsteadOfTheMenu) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return Splash() != nullptr; }, 10));
    const engine::Ref<SplashScreenLoader> splash(Splash());
    ASSERT_TRUE(RunUntil([&] { return splash->tosContainer->IsShown(); }, 30)) << "the terms box shows";

    // Nothing goes on behind the box: no login, no progress bar.
    for (int i = 0; i < 120; ++i) Run();
    EXPECT_FALSE(splash->loadingContainer->activeSelf());
    EXPECT_EQ(Hits("/core/login"), 0u);
    EXPECT_FALSE(engine::Preferences::HasKey("TOS"));

    engine::GameObject* accept = engine::GameObject::Find("Accept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(splash->tosContainer->IsShown());
    EXPECT_EQ(engine::Preferences::GetInt("TOS"), 1);
    prefs_test::PrefsFolder::Relaunch();
    EXPECT_EQ(engine::Preferences::GetInt("TOS"), 1) << "saved at once";

    bool menuEverPreloaded = false;
    ASSERT_TRUE(RunUntil([&] {
        if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
            menuEverPreloaded = menuEverPreloaded || transitions->IsMenuSceneReadyForActivation();
        const Initialiser* initialiser = Initialiser::instance();
        return initialiser != nullptr && initialiser->IsInitialzed();
    })) << "step "
        << (splash ? splash->currentStep() : "(splash gone)");
    const Initialiser* initialiser = Initialiser::instance();
    ASSERT_NE(initialiser->gameModeData, nullptr);
    EXPECT_EQ(initialiser->gameModeData->GameMode(), GameModeType::IntroMatch);
    EXPECT_TRUE(Loaded("Game"));
    EXPECT_TRUE(Loaded("Arena_Minigame_Training_01")) << "the intro match is played in the third arena";
    EXPECT_EQ(ActiveScene(), "Arena_Minigame_Training_01");
    EXPECT_FALSE(Loaded(scenes::kFirstScene)) << "the game scene's activation unloads the first scene";
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_FALSE(menuEverPreloaded) << "the menu is never preloaded on the first run";
    EXPECT_TRUE(FTUEManager::instance()->introMatchStarted);
    EXPECT_EQ(Hits("/core/login"), 1u);
}

// The intro match's arena is downloadable content: on a first run its address is known only once the content
// catalogue has come in. A catalogue that answers after the login (whose reply starts the intro match-making)
// holds the arena's load back instead of failing it with the restart popup.
TEST_F(FirstLaunchTest, AContentCatalogueThatAnswersAfterTheLoginStillLoadsTheIntroArena) {
    standin::Fault slow;
    slow.kind = standin::FaultKind::Delay;
    slow.delaySeconds = 1;
    server->SetFault("/static-client/content/catalogue.json", slow);
    engine::Preferences::SetInt("TOS", 1);
    Launch();
    ASSERT_TRUE(RunUntil([] {
        const Initialiser* initialiser = Initialiser::instance();
        return initialiser != nullptr && initialiser->IsInitialzed();
    })) << "step "
        << (Splash() ? Splash()->currentStep() : "(splash gone)");
    EXPECT_TRUE(Loaded("Arena_Minigame_Training_01"));
    EXPECT_TRUE(SimplePopups(DLCManager::DownloadFailedText).empty()) << "no restart popup";
}

class IntroRunTest : public BootE2E {
protected:
    IntroRunTest() { returningPlayers = false; }

    static int SpinnerRequests() {
        const PopupFactory* factory = PopupFactory::instance();
        const LoadingPanel* panel = factory ? factory->loadingPanel.Get() : nullptr;
        return panel ? panel->neededCalls() : -1;
    }
};

// The popup factory and its spinner outlive a reboot; a splash destroyed while the intro match-making is on
// the wire must not leave its spinner request behind.
TEST_F(IntroRunTest, ARebootDuringTheIntroMatchMakingGivesTheSpinnerBack) {
    standin::Fault held = KindFault(standin::FaultKind::Delay);
    held.delaySeconds = 60;
    SetFault("/game/find-match", held);
    Launch();
    // Frames that do not move the clock; worker jobs come back between them until the match-making request,
    // which the stand-in holds, is on its way (the same step asks for the spinner).
    bool requested = false;
    for (int i = 0; i < 3000 && !requested; ++i) {
        Frames(1, 0.0f);
        requested = SpinnerRequests() == 1;
        if (!requested) engine::ThreadPool::Shared().WaitIdle();
    }
    ASSERT_TRUE(requested) << "step " << (Splash() ? Splash()->currentStep() : "(no splash)");

    GlobalCallbacks::OnRebootGame.NotifyAction();
    int atRebuild = -1;
    for (int i = 0; i < 600 && atRebuild < 0; ++i) {
        Frames(1);
        if (bootBuilds >= 2) atRebuild = SpinnerRequests();
    }
    EXPECT_EQ(atRebuild, 0) << "the old splash's request went with it";
    server->Stop();
}

// A new player's first launch: match-making asks for the intro match, the completed model is handed to the
// match scene, its result is reported as the match does at its end, the stand-in marks the intro played, and
// the next start-up goes to the menu.
TEST_F(IntroRunTest, TheIntroMatchIsFoundPlayedReportedAndTheNextStartGoesToTheMenu) {
    Launch();
    ASSERT_TRUE(RunUntil([] {
        const Initialiser* initialiser = Initialiser::instance();
        return initialiser != nullptr && initialiser->IsInitialzed();
    })) << "step "
        << (Splash() ? Splash()->currentStep() : "(splash gone)");
    EXPECT_EQ(Hits("/game/find-match"), 1u);
    EXPECT_EQ(GameplayManagerHost::instance()->findMatchEndpointResultStatus(),
              GameplayManagerHost::FindMatchStatus::Completed);
    auto intro = std::dynamic_pointer_cast<FreeKicksGameModeData>(Initialiser::instance()->gameModeData);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->GameMode(), GameModeType::IntroMatch);
    EXPECT_TRUE(intro->ServerMatchId.has_value()) << "the stand-in's intro match";
    ASSERT_NE(intro->Opponent(), nullptr);
    EXPECT_TRUE(intro->IsLocalPlayerTurn());
    EXPECT_TRUE(MatchMetaLinks::Current().ShouldPlayIntroMatch());

    int announced = 0;
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Register(
        EmptyVoidDelegate::Callback::Keyed(&announced, [&] { ++announced; }));
    MatchMetaLinks::Current().OnLeagueGameFinishedAsync(intro);
    ASSERT_TRUE(RunUntil([&] { return announced == 1; }));
    EXPECT_EQ(Hits("/game/match-finished"), 1u);
    EXPECT_FALSE(MatchMetaLinks::Current().ShouldPlayIntroMatch()) << "the reply's profile has it played";

    const int boots = bootBuilds;
    GlobalCallbacks::OnRebootGame.NotifyAction();
    ASSERT_TRUE(RunUntil([&] { return bootBuilds > boots && AtMenu(); }));
    EXPECT_TRUE(Loaded("MainMenu"));
    EXPECT_FALSE(Loaded("Game"));
    EXPECT_EQ(Hits("/game/find-match"), 1u) << "no second intro";
    EXPECT_EQ(Hits("/core/login"), 2u);
}

TEST_F(BootE2E, AReturningPlayerSeesNoTermsAndReachesThePreloadedMenuAfterTheLastStep) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return Splash() != nullptr; }, 10));
    engine::Ref<SplashScreenLoader> splash(Splash());
    bool termsShown = false;
    bool menuHeldBeforeTheEnd = false;
    bool finishedBeforeTheMenu = false;
    ASSERT_TRUE(RunUntil([&] {
        if (SplashScreenLoader* s = splash.Get()) {
            termsShown = termsShown || s->tosContainer->IsShown();
            const SceneTransitionManager* transitions = SceneTransitionManager::instance();
            if (!s->IsFinished() && transitions && transitions->IsMenuSceneReadyForActivation())
                menuHeldBeforeTheEnd = true;
            if (!Loaded("MainMenu")) finishedBeforeTheMenu = s->IsFinished();
        }
        return AtMenu();
    })) << "step "
        << (splash ? splash->currentStep() : "(splash gone)");
    EXPECT_FALSE(termsShown);
    EXPECT_TRUE(menuHeldBeforeTheEnd) << "the menu waits, preloaded, for the steps";
    EXPECT_TRUE(finishedBeforeTheMenu) << "the menu activates only after the last step";
    EXPECT_FALSE(splash) << "the menu's single-mode load took the splash with it";
    EXPECT_NE(MainMenuUIContainer::instance(), nullptr);
    EXPECT_FALSE(Loaded("Game"));
    EXPECT_EQ(bootBuilds, 1);
}

TEST_F(BootE2E, TheBarFillsOnItsFixedScheduleWhateverTheStepsDo) {
    // The login reply is held back, so the steps stay at the session owner's while the bar fills.
    standin::Fault held = KindFault(standin::FaultKind::Delay);
    held.delaySeconds = 60;
    SetFault("/core/login", held);
    Launch();
    const float dt = 1.0f / 64.0f;
    engine::Ref<SplashScreenLoader> splash;
    for (int i = 0; i < 600 && !(splash && splash->loadingContainer->activeSelf()); ++i) {
        Frames(1, dt);
        if (!splash) splash = Splash();
    }
    ASSERT_TRUE(splash && splash->loadingContainer->activeSelf())
        << "the privacy checks end without the backend";
    const float step = dt / (0.32f * 11.0f);
    float previous = splash->GetProgress();
    // Started inside a frame, the fill takes that frame's slice at once and again at the frame's end.
    EXPECT_GT(previous, 0.0f);
    EXPECT_LE(previous, 2.0f * step + 1e-6f);
    float elapsed = previous * 3.52f;
    int frozenFrames = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1, dt);
        const float now = splash->GetProgress();
        elapsed += dt;
        if (elapsed < 3.52f - 1e-4f) {
            EXPECT_NEAR(now - previous, step, 1e-5f) << "frame " << i;
        } else if (elapsed > 3.52f + 1e-4f) {
            EXPECT_EQ(now, previous) << "the bar stops once its time is up, frame " << i;
            ++frozenFrames;
        }
        EXPECT_LT(now, 1.0f);
        previous = now;
    }
    EXPECT_GT(frozenFrames, 0);
    EXPECT_GT(previous, 1.0f - 2.0f * step) << "full but for the last frame's slice";
    EXPECT_EQ(splash->currentStep(), "AzureOnlineManager") << "the bar does not follow the steps";
}

}  // namespace
}  // namespace boot_e2e
