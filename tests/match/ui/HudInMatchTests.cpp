#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptedPlayer.h"
#include "frame/ui/BaseUIContainer.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/ShotResultData.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGameScoringFeedback.h"
#include "match/ui/InGameTopBarPlayerScoreShot.h"
#include "match/ui/InGameTopBarPlayerScores.h"
#include "match/ui/InGameUIPanel.h"
#include "match/ui/ShotResultMessageContainer.h"
#include "support/HeadlessMatch.h"

namespace {

using test_support::HeadlessMatch;
using Models = test_support::HeadlessModels::GameModeType;

InGameUIPanel* Hud() {
    auto* ui = dynamic_cast<GameplayUIContainer*>(BaseUIContainer::instance());
    return ui ? ui->topBar.Get() : nullptr;
}

// What the HUD shows right after each shot, checked against the model's own count.
struct ShotView {
    bool local = false;
    int goalsShown = 0;
    int goalsCounted = 0;
    bool messageShown = false;
};

// A whole league match played by the scripted player: after every shot the kicker's block shows the goals
// the model counts, and the shot's message is on screen; sudden death uses its single mark.
TEST(HudInAMatch, FollowsEveryShotOfALeagueMatch) {
    HeadlessMatch game({.seed = 9});
    std::vector<ShotView> views;
    const auto listener =
        DelegateCallback<const ShotResultData&>::Keyed(&views, [&](const ShotResultData& shot) {
            InGameUIPanel* hud = Hud();
            if (hud == nullptr) return;
            InGameTopBarPlayerScores* block =
                (shot.IsLocalPlayer() ? hud->localPlayerScore : hud->opponentScore).Get();
            ShotView view;
            view.local = shot.IsLocalPlayer();
            view.goalsShown = block->playerScoreValue;
            // The model counts the kick after the HUD has heard it.
            view.goalsCounted =
                game.match->GetGoals(shot.player) +
                (Online::Server::Models::ShotResultExtensions::IsGoal(shot.shotResult) ? 1 : 0);
            for (const ShotResultElement& e : hud->scoringIndicator->shotResultElements) {
                const auto& side = shot.IsLocalPlayer() ? e.playerContainer : e.opponentContainer;
                if (e.shotResult == shot.shotResult && side->gameObject()->activeSelf())
                    view.messageShown = true;
            }
            views.push_back(view);
        });
    ASSERT_TRUE(game.Load());
    GameplayCallbacks::OnShotResult.Register(listener);
    ASSERT_TRUE(game.RunToEnd());
    GameplayCallbacks::OnShotResult.Unregister(listener);
    ASSERT_TRUE(game.match->IsInShootOuts()) << "the seed is meant to reach sudden death";
    ASSERT_EQ(views.size(), game.shots.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        EXPECT_EQ(views[i].goalsShown, views[i].goalsCounted);
        EXPECT_TRUE(views[i].messageShown);
    }
    InGameUIPanel* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->localPlayerScore->playerScoreValue, game.match->LocalPlayerScore());
    EXPECT_EQ(hud->opponentScore->playerScoreValue, game.match->OpponentScore());
    EXPECT_TRUE(hud->localPlayerScore->showingShootoutUI);
    // The HUD closes itself two seconds after the end (the end screens are not in this scene yet).
    ASSERT_TRUE(game.RunUntil([] { return !BaseUIContainer::instance()->IsOpen(UIPanel::InGame); }, 60 * 3));
}

// The intro match: its task line shows (never past its three marks) and the coach reports every step in
// order, the scripted player tapping through the steps that wait for a tap.
TEST(HudInAMatch, TheIntroShowsItsTaskLineAndReportsEveryCoachStep) {
    HeadlessMatch game({.seed = 1, .mode = Models::IntroMatch, .savePhase = ScriptedPlayer::GoodSavePhase});
    game.links().introDue = true;
    int most = 0;
    const auto listener = DelegateCallback<const ShotResultData&>::Keyed(&most, [&](const ShotResultData&) {
        InGameUIPanel* hud = Hud();
        if (hud == nullptr) return;
        int shown = 0;
        for (const auto& mark : hud->ftueProgressElements) shown += mark->activeSelf() ? 1 : 0;
        most = std::max(most, shown);
    });
    ASSERT_TRUE(game.Load());
    GameplayCallbacks::OnShotResult.Register(listener);
    ASSERT_TRUE(game.RunToEnd());
    GameplayCallbacks::OnShotResult.Unregister(listener);
    InGameUIPanel* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->ftueArea->activeSelf());
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 3);
    EXPECT_EQ(game.links().ftueSteps, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
