/*
 * Plays one seeded league match from load to end and counts what its cameras and shot indicators
 * do, then checks the counts against the match's shot log. Event callbacks count turn starts, ball
 * starts and chosen spots at the moment they are announced. The predicate handed to RunUntil looks
 * at the state that follows: the live camera, the skip hint, the marker, the speed label and the
 * power bar. Callbacks and predicate share the local Filmed record and two pending flags, through
 * which a callback asks the predicate for a later look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "match/presentation/CameraController.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/PowerIndicatorUi.h"
#include "match/presentation/PreciseIndicator.h"
#include "match/presentation/ShotPowerWorldIndicator.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGameUIPanel.h"
#include "support/HeadlessMatch.h"

using namespace test_support;

namespace {

// What the match's cameras and shot indicators did over a whole headless league match.
struct Filmed {
    int introPanFrames = 0;
    int skipHintFrames = 0;
    int turns = 0;
    int turnsInTheShootersView = 0;  // the local player's view on his turns, the defender's on the bot's
    int cutsAtTurnStart = 0;
    int kicks = 0;
    int easedKicks = 0;
    int markerShows = 0;
    int labelShows = 0;
    int spotsWithTheBarShown = 0;
};

// A league match plays its intro, cuts to the shooter's view each turn, eases after every kick, and
// shows the marker on every shot, the speed label on the local player's and the power bar at every spot.
TEST(MatchCameraFlow, ALeagueMatchIsFilmedTurnByTurnWithItsIndicators) {
    HeadlessMatch game({.seed = 3});
    // Load comes before the lookups because they need the match's objects to exist. The pointers
    // are asserted here since the callbacks and the predicate use them without checking again.
    ASSERT_TRUE(game.Load());
    CameraController* cameras = CameraController::instance();
    ASSERT_NE(cameras, nullptr);
    engine::CameraBrain* brain = cameras->cinemaBrain.Get();
    ASSERT_NE(brain, nullptr);
    KickControllerFreeKicks* kick = HeadlessMatch::Kick();
    ASSERT_NE(kick, nullptr);
    PreciseIndicator* marker = kick->preciseIndicator.Get();
    ShotPowerWorldIndicator* speed = kick->powerIndicator.Get();
    // The cast gives null both when there is no container and when it is of another type, so one
    // assertion covers the two.
    const auto* ui = dynamic_cast<GameplayUIContainer*>(BaseUIContainer::instance());
    ASSERT_NE(ui, nullptr);
    engine::Transform* powerObject = ui->topBar.Get()->container.Get()->transform()->Find("PowerIndicator");
    ASSERT_NE(powerObject, nullptr);
    const PowerIndicatorUi* power = powerObject->gameObject()->GetComponent<PowerIndicatorUi>();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(power, nullptr);

    Filmed filmed;
    std::optional<bool> pendingTurn;  // set at a turn start: local or not
    const auto turnStarted = DelegateCallback<std::shared_ptr<PlayerData>>::Keyed(
        &filmed, [&](std::shared_ptr<PlayerData> player) {
            ++filmed.turns;
            // The blend is read inside the event, unlike the live camera, because the next kick
            // changes the default blend to an ease.
            if (brain->defaultBlend().style == engine::CameraBlendStyle::Cut) ++filmed.cutsAtTurnStart;
            pendingTurn = player && player->isLocalPlayer;
        });
    const auto ballStarted =
        GameplayCallbacks::KickEvent::Callback::Keyed(&filmed.kicks, [&](std::shared_ptr<KickEventData>) {
            ++filmed.kicks;
            if (brain->defaultBlend().style == engine::CameraBlendStyle::EaseInOut) ++filmed.easedKicks;
        });
    bool spotPending = false;  // looked at the next frame: the bar listens from the HUD's opening on
    const auto spotSelected = GameplayCallbacks::KickEvent::Callback::Keyed(
        &filmed.spotsWithTheBarShown, [&](std::shared_ptr<KickEventData>) { spotPending = true; });
    GameplayCallbacks::OnReadyToStartFreeKick.Register(turnStarted);
    GameplayCallbacks::OnBallMovementStarted.Register(ballStarted);
    GameplayCallbacks::OnPositionSelected.Register(spotSelected);

    bool markerOn = false, labelOn = false;
    const bool ended = game.RunUntil(
        [&] {
            const engine::VirtualCamera* live = brain->activeVirtualCamera();
            const IntroController* intro = IntroController::instance();
            // The null test on the live camera matters: without it, having no live camera would
            // match a pan camera reference that is itself null.
            if (intro && intro->WillShowIntro() && live != nullptr &&
                (live == cameras->userPanCamera.Get() || live == cameras->opponentPanCamera.Get() ||
                 live == cameras->goalKeeperPanCamera.Get()))
                ++filmed.introPanFrames;
            // Counted apart from the pans, so the hint may stay up longer than they run; the check
            // below is therefore "at least" and not "equal".
            if (intro && intro->skipTextRef.Get()->gameObject()->activeSelf()) ++filmed.skipHintFrames;
            if (pendingTurn) {
                const engine::VirtualCamera* view =
                    *pendingTurn ? cameras->userCamera.Get() : cameras->opponentCamera.Get();
                if (live == view) ++filmed.turnsInTheShootersView;
                // Clearing the flag makes each turn start count at most once, however long the
                // shooter's camera stays live.
                pendingTurn.reset();
            }
            if (spotPending) {
                const ProgressBar* bar = power->powerProgressBar.Get();
                // A bar that still holds a value from an earlier shot does not count, so this also
                // checks that it is back at 0 for the new spot.
                if (bar->gameObject()->activeInHierarchy() && bar->currentValue == 0)
                    ++filmed.spotsWithTheBarShown;
                spotPending = false;
            }
            const bool markerNow = marker->gameObject()->activeSelf();
            // Counts changes from off to on, not frames: on, on, off, on gives two shows.
            if (markerNow && !markerOn) ++filmed.markerShows;
            markerOn = markerNow;
            const bool labelNow = speed->textRef.Get()->enabled();
            if (labelNow && !labelOn) ++filmed.labelShows;
            labelOn = labelNow;
            return game.gameFinished > 0;
        },
        60 * 60 * 30);
    // Unregistering comes before the assertion on the result, because a failed ASSERT returns at
    // once and would leave callbacks pointing at dead locals.
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister(turnStarted);
    GameplayCallbacks::OnBallMovementStarted.Unregister(ballStarted);
    GameplayCallbacks::OnPositionSelected.Unregister(spotSelected);
    ASSERT_TRUE(ended);

    int localShots = 0;
    for (const ShotLogEntry& shot : game.shots) localShots += shot.local ? 1 : 0;
    // A lower bound on the shots keeps the equalities below from passing on a match where nothing
    // happened.
    ASSERT_GE(game.shots.size(), 6u);
    EXPECT_GT(filmed.introPanFrames, 60 * 5) << "the intro pans run for seconds";
    EXPECT_GE(filmed.skipHintFrames, filmed.introPanFrames) << "the skip hint shows while they run";
    EXPECT_FALSE(IntroController::instance()->skipTextRef.Get()->gameObject()->activeSelf());
    EXPECT_EQ(filmed.turns, static_cast<int>(game.shots.size()));
    EXPECT_EQ(filmed.turnsInTheShootersView, filmed.turns);
    EXPECT_EQ(filmed.cutsAtTurnStart, filmed.turns);
    EXPECT_EQ(filmed.kicks, static_cast<int>(game.shots.size()));
    EXPECT_EQ(filmed.easedKicks, filmed.kicks);
    EXPECT_EQ(filmed.markerShows, filmed.kicks);
    EXPECT_EQ(filmed.labelShows, localShots);
    EXPECT_EQ(filmed.spotsWithTheBarShown, filmed.turns);
}

}  // namespace
