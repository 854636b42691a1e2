/*
 * Follows the menu from the frame it is built: the order in which its panels appear, the start of
 * the music, and what becomes of the curtain, an intent and queued popups. Some tests launch and
 * count single frames; the others reach a settled menu and then start the panels again or re-enter
 * the scene. The audio log and the popup queue outlast a single step, so they are read as counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "engine/platform/Preferences.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/EventMenuOptions.h"
#include "frame/ui/PopupQueueManager.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using Panels = std::vector<UIPanel>;
constexpr const char* kMenuTune = "music_bg_music";

class MenuStartUpTest : public MenuE2E {
public:
    void SetUp() override {
        MenuE2E::SetUp();
        // Music is switched on for every test in this fixture, because some of them count how
        // often the tune starts.
        engine::Preferences::SetInt(std::string(PlayerPreferencesManager::MusicOnKey), 1);
    }

    // As a match leaves the menu: the curtain drawn, and a popup waiting for the menu.
    void QueueAPopupAndDrawTheCurtain() {
        PopupQueueManager::instance()->EnqueuePopup(PopupQueueManager::Placement::MainMenu,
                                                    UIPanel::ChangeNamePopup, nullptr);
        PopupFactory::instance()->ShowSceneTransition(nullptr, false);
        Settled();
        // A failed ASSERT leaves just this helper. The tests that call it therefore check
        // HasFatalFailure before going on.
        ASSERT_TRUE(CurtainShown());
    }
};

TEST_F(MenuStartUpTest, TheBottomBarComesAFrameInTheTopBarAFrameLaterAndTheHomeStripAfterATenthOfASecond) {
    scenes::SetMenuSceneName(kTestMenu);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Loaded(kTestMenu); }));
    EXPECT_EQ(Open(), Panels{}) << "nothing in the frame the menu is built";
    Run();
    EXPECT_EQ(Open(), Panels{UIPanel::BottomBar});
    Run();
    EXPECT_EQ(Open(), (Panels{UIPanel::BottomBar, UIPanel::TopBar}));
    // Five frames at 60 a second are 5/60 = 0.083 s, short of the tenth. The two after them make
    // 7/60 = 0.117 s, which is past it.
    for (int i = 0; i < 5; ++i) Run();
    EXPECT_EQ(Open(), (Panels{UIPanel::BottomBar, UIPanel::TopBar})) << "0.083 s on";
    Run();
    Run();
    EXPECT_EQ(Open(), (Panels{UIPanel::BottomBar, UIPanel::TopBar, UIPanel::MainMenuBagsPanel,
                              UIPanel::BelowTopBar}));
    Settled();
    EXPECT_FALSE(Menu()->IsShowingStartingPanels());
    // The splash started the tune; the menu's request keeps it going instead of starting it again.
    EXPECT_EQ(engine::AudioLog::Current().CountClip(kMenuTune), 1u);
    EXPECT_EQ(SoundManager::instance()->currentMusicTune(), SoundType::BgMusic);
}

TEST_F(MenuStartUpTest, AStartWhileOneRunsJoinsIt) {
    ReachTheMenu();
    // With the tune stopped, the next request has to start it again, so the log can show how many
    // requests were made. Were it still playing, a request would add nothing to the count.
    SoundManager::instance()->StopMusic(false);
    const std::size_t tunes = engine::AudioLog::Current().CountClip(kMenuTune);
    Menu()->ShowPanel(UIPanel::LoadingMatchMenu);
    Settled();
    ASSERT_EQ(Open(), Panels{UIPanel::LoadingMatchMenu});
    const engine::RoutineHandle first = Menu()->StartShowingStartingPanels();
    // Equal handles prove that the second call got the routine already running. Closing the
    // loading panel brings the starting panels back as well, and that too must not add another
    // tune.
    EXPECT_EQ(Menu()->StartShowingStartingPanels(), first);
    Menu()->ClosePanel(UIPanel::LoadingMatchMenu);
    Settled();
    EXPECT_EQ(Open(), (Panels{UIPanel::BottomBar, UIPanel::TopBar, UIPanel::MainMenuBagsPanel,
                              UIPanel::BelowTopBar}));
    EXPECT_EQ(engine::AudioLog::Current().CountClip(kMenuTune), tunes + 1) << "the music is asked for once";
}

TEST_F(MenuStartUpTest, WithAnIntentTheCurtainHidesAndTheQueuedPopupsWait) {
    ReachTheMenu();
    QueueAPopupAndDrawTheCurtain();
    ASSERT_FALSE(HasFatalFailure());
    SceneTransitionManager::instance()->SetTargetIntent(IntentActions::Open, IntentTargets::Tournament);
    ASSERT_TRUE(ReenterTheMenu());
    Settled();
    EXPECT_EQ(SceneTransitionManager::instance()->TargetIntent(), nullptr);
    // The expected list is not passed through Sorted, so it has to be written in the order Sorted
    // gives.
    EXPECT_EQ(Sorted(Open()), (Panels{UIPanel::TopBar, UIPanel::BottomBar, UIPanel::EventMenu}));
    const auto options = UIPanelOptions::OptionsAs<EventMenuOptions>(Panel(UIPanel::EventMenu)->lastOptions);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->openTournament);
    // The popup must still be in the queue: held back for later, neither shown nor dropped.
    EXPECT_EQ(PopupQueueManager::instance()->GetQueueCount(PopupQueueManager::Placement::MainMenu), 1);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::ChangeNamePopup));
    EXPECT_TRUE(RunUntil([] { return !CurtainShown(); }, 60));
}

TEST_F(MenuStartUpTest, WithoutAnIntentTheQueuedPopupsShowAndTheCurtainHides) {
    ReachTheMenu();
    QueueAPopupAndDrawTheCurtain();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ReenterTheMenu());
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::ChangeNamePopup));
    EXPECT_TRUE(RunUntil([] { return !CurtainShown(); }, 60));
}

TEST_F(MenuStartUpTest, TheMenuIsAnnouncedOneFrameAfterItIsBuilt) {
    int entered = 0;
    // The listener is keyed by the counter's address and captures the counter by reference. It is
    // unregistered at the end of the test, since a later call would write to a local that is gone.
    const auto listener = EmptyVoidDelegate::Callback::Keyed(&entered, [&] { ++entered; });
    GlobalCallbacks::OnEnterMainMenu.Register(listener);
    scenes::SetMenuSceneName(kTestMenu);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Loaded(kTestMenu); }));
    EXPECT_EQ(entered, 0);
    Run();
    EXPECT_EQ(entered, 1);
    // More frames pass to show that the announcement comes once and is not repeated while the
    // panels open.
    Settled();
    EXPECT_EQ(entered, 1);
    GlobalCallbacks::OnEnterMainMenu.Unregister(listener);
}

}  // namespace
}  // namespace menu_test
