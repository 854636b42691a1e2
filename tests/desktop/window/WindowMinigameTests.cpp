/*
 * Takes one window session through three minigame screens and checks that the character picture on
 * the loading and end screens has more than two coarse colours, which a flat plate would not
 * reach. The path runs from the home menu to the loading panel, closes it, starts a minigame
 * through the launcher object, pauses it and leaves it to reach the end screen. Model supplies
 * separate data for the loading panel and for the minigame, and the second instance later
 * identifies the running kick controller. Panels yields the minigame's container only while that
 * is the current one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "match/Initialiser.h"
#include "match/model/MinigameGameModeData.h"
#include "match/ui/EndGamePlayerDetails.h"
#include "match/ui/PauseGameUIPanel.h"
#include "menus/home/MainMenuUIContainer.h"
#include "minigames/KickControllerMinigameBase.h"
#include "minigames/MinigameMetaLinks.h"
#include "minigames/MinigamePanelOptions.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "minigames/ui/MinigameUIPanel.h"
#include "minigames/ui/MinigameUiLauncher.h"
#include "minigames/ui/MinigamesEndGameUIPanel.h"
#include "minigames/ui/MinigamesLoadingGameUIPanel.h"
#include "support/OpenPopups.h"

namespace {

using Online::Server::Models::MinigameTier;

// How many colours the frame shows inside the object's rectangle, up to `cap`.
std::size_t ColoursIn(const engine::Picture& frame, engine::GameObject* go, std::size_t cap = 16) {
    const engine::Rect r = window_test::ScreenRect(go);
    std::set<std::tuple<int, int, int>> seen;
    // Every second pixel is sampled in both directions, and both loops test the cap, so a
    // colourful picture ends the scan early and the result never exceeds the cap.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height) && seen.size() < cap; y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width) && seen.size() < cap;
             x += 2) {
            // The rectangle may reach past the frame; samples outside are skipped, so an object
            // wholly off screen counts 0 colours.
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
            const window_test::Rgb p = window_test::PixelAt(frame, x, y);
            // Each channel is cut to steps of 16 so that slight shading does not count as new
            // colours: 200 and 207 both give 12, while 208 gives 13.
            seen.insert({p.r / 16, p.g / 16, p.b / 16});
        }
    return seen.size();
}

// The minigame screens in the window: the loading screen's character picture, the pause menu over a minigame
// and the end screen's framed player.
class WindowMinigameTest : public window_test::WindowGameTest {
protected:
    // Each call builds a new object, which is what lets the test recognise its own model by
    // pointer.
    static std::shared_ptr<MinigamePowerShotData> Model() {
        auto model = std::make_shared<MinigamePowerShotData>(MinigameTier::Tier2);
        model->totalAllowedShotCount = 5;
        model->targetScore = 3;
        return model;
    }
    // The cast gives null while there is no container or another kind, such as the home menu's, is
    // current; the wait for the match relies on that.
    static MinigameTargetsUIContainer* Panels() {
        return dynamic_cast<MinigameTargetsUIContainer*>(BaseUIContainer::instance());
    }
};

TEST_F(WindowMinigameTest, LoadingScreenPauseMenuAndEndScreenShowThePlayer) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled());
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    menu->ClosePanel(UIPanel::DivisionStandings);
    for (MainMenuTriggeredBundlePopup* offer : test_support::OpenPopups<MainMenuTriggeredBundlePopup>())
        offer->DisableObject();
    Frames(30);

    // A challenge whose limit is reached: the screen stays up with nothing started.
    auto options = std::make_shared<MinigamesLoadingGameUiPanelOptions>();
    options->gameModeData = Model();
    options->RequirementNeed = 40;
    options->RequirementHave = 35;
    options->Tier = MinigameTier::Tier2;
    options->PlayMode = ChallengePlayMode::LimitReached;
    menu->ShowPanel(UIPanel::DailyChallengesLoadingGame, options);
    auto* loading = menu->GetPanel<MinigamesLoadingGameUIPanel>(UIPanel::DailyChallengesLoadingGame);
    // An active picture object does not yet mean a drawn character, so more frames run before the
    // colours are counted.
    ASSERT_TRUE(FramesUntil([&] { return loading->player->modelRenderTexture->activeSelf(); }));
    Frames(40);
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "minigame-loading.png");
    EXPECT_GT(ColoursIn(frame, loading->player->modelRenderTexture.Get()), 2u)
        << "the character, not a plate";
    loading->OnCloseButtonClick();
    Frames(30);

    // The developer path into the minigame scene.
    engine::GameObject* holder = engine::GameObject::Find("MinigameUiLauncher");
    ASSERT_NE(holder, nullptr);
    // Kept in a variable because the wait below compares the controller's model with this very
    // pointer.
    auto model = Model();
    holder->GetComponent<MinigameUiLauncher>()->StartMinigame(model);
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Everything is looked up afresh on each frame, since the scene changes during the
            // wait and any of these may still be null. The match counts as ready when the
            // controller holds this model and the master panel is showing.
            const Initialiser* initialiser = Initialiser::instance();
            const auto* kick =
                initialiser
                    ? dynamic_cast<KickControllerMinigameBase*>(initialiser->activeKickController.Get())
                    : nullptr;
            return kick && kick->minigameModel == model && Panels() && Panels()->masterUiPanel->isShowing;
        },
        900));
    Frames(60);
    ASSERT_TRUE(
        ClickOn(window_test::Child("MatchUI", "MinigameUI/Panels/InGame/Container/PauseButton/Button")));
    auto* pause = dynamic_cast<PauseGameUIPanel*>(Panels()->GetPanel(UIPanel::PauseMenu));
    ASSERT_TRUE(FramesUntil([&] { return pause->isShowing; }));
    Frames(30);
    frame = front->ReadFrame();
    Keep(frame, "minigame-pause.png");
    EXPECT_GT(window_test::CountWhite(
                  frame, window_test::Child("MatchUI", "MinigameUI/Panels/PauseGameUIPanel/Container/Title")),
              40)
        << "the menu's title";

    // The developer path started no play on the server: without the daily challenges the end screen reports
    // nothing and offers its continue.
    MinigameMetaLinks::Install(nullptr);
    // The panel's method is called directly here, whereas the pause itself was opened by a real
    // click.
    pause->LeaveGame();
    auto* end = dynamic_cast<MinigamesEndGameUIPanel*>(Panels()->GetPanel(UIPanel::EndGame));
    // Besides the character, the continue button must have grown to nearly full size; 0.99 leaves
    // room for rounding in the scale, and the picture then shows the finished screen.
    ASSERT_TRUE(FramesUntil([&] {
        return end->isShowing && end->player->modelRenderTexture->activeSelf() &&
               end->continueButton->transform()->localScale().x > 0.99f;
    }));
    Frames(10);
    frame = front->ReadFrame();
    Keep(frame, "minigame-end.png");
    // The game was left without a shot from the test towards the target score of 3, so the end
    // screen is expected to show the losing background.
    EXPECT_TRUE(end->player->loseBackground->activeSelf());
    EXPECT_GT(ColoursIn(frame, end->player->modelRenderTexture.Get()), 2u) << "the character, not a plate";
}

}  // namespace
