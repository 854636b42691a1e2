#include <gtest/gtest.h>

#include <memory>

#include "ShotTestSupport.h"
#include "engine/spline/LineSpline.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/field/AccuracyIndicator.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharatcerSkinController.h"
#include "scenes/match/GoalKeeperBuilder.h"

using namespace shot_test;

namespace {

// A drawn line from the ball to a point of the goal, over some frames.
void DrawTo(ShotScene& scene, Vector3 goalPoint, int steps = 20) {
    scene.input.Drag(scene.BallOnScreen(), scene.Screen(goalPoint), steps);
}

TEST(ShotEndToEnd, ADragOntoTheGoalBecomesAShotWithAResult) {
    ShotScene scene(true);
    // Keeps the turn's record and its single result in place for the checks after the end delay.
    scene.kick->nextTurnOnComplete = false;
    scene.Start();
    EXPECT_TRUE(scene.pipeline.input->gameObject()->activeSelf()) << "the local turn shows the panel";
    // Held for the whole test, so that what the flight writes can be compared with what the
    // controller reports.
    const std::shared_ptr<KickEventData> shot = scene.kick->kickEventData;
    // The ball rests on the ground, so its centre is one radius up.
    EXPECT_NEAR(shot->kickPosition.y, scene.kick->ballRadius, 1e-6f);
    EXPECT_NEAR(shot->distance, 20.0f, 1e-3f);
    ASSERT_TRUE(scene.kick->playerInstance);
    CharatcerSkinController* model = scene.kick->playerInstance->characterSkinController.Get();
    ASSERT_NE(model, nullptr) << "the attacker's model is loaded";
    EXPECT_TRUE(model->transform()->IsChildOf(scene.container->modelRoot.Get()));

    // Registered before the drag, since the trajectory event comes during the release and would
    // otherwise go uncounted.
    Heard<std::shared_ptr<KickEventData>> computed(GameplayCallbacks::OnTrajectoryCreated);
    Heard<std::shared_ptr<KickEventData>> started(GameplayCallbacks::OnBallMovementStarted);
    DrawTo(scene, {1.0f, 1.2f, kGoalZ});
    ASSERT_EQ(computed.count, 1) << "the release cast the shot";
    EXPECT_TRUE(scene.kick->IsKicking());
    EXPECT_FALSE(scene.pipeline.input->gameObject()->activeSelf()) << "no second stroke while it flies";
    EXPECT_GT(shot->Power, 0.0f);
    EXPECT_GT(shot->swipeSpeed, 0.0f);
    // The target went to the screen and back through the camera, so it returns close to the aimed
    // point, not exactly on it.
    EXPECT_NEAR(shot->initialTargetPosition.x, 1.0f, 0.05f);
    EXPECT_NEAR(shot->initialTargetPosition.z, kGoalZ, 0.05f);
    EXPECT_FALSE(shot->SpinePredictionsList.empty());
    EXPECT_GT(shot->ballSplineController()->Spline()->nodeCount(), 2);
    EXPECT_FLOAT_EQ(scene.marker->animTime, KickControllerBase::PreciseIndicatorSlideSeconds)
        << "the marker slides";
    EXPECT_TRUE(scene.pipeline.indicator->indicator->gameObject()->activeSelf()) << "the aim ring shows";

    ASSERT_TRUE(scene.harness.StepUntil([&] { return !scene.kick->results.empty(); }, 1500));
    EXPECT_EQ(started.count, 1);
    // Read after the result, by which time the contact has passed and the kick variant must be
    // back at 0.
    EXPECT_EQ(model->CharacterAnimator()->GetInteger(AnimHashes::KickVariantHash), 0) << "reset at contact";
    EXPECT_EQ(model->CharacterAnimator()->GetBool(AnimHashes::LeftFooted), scene.attacker->IsLeftFooted());
    ASSERT_EQ(scene.keeper->asked.size(), 1u) << "the keeper was asked at ball contact";
    // The same record, not an equal one: the keeper has to see what the flight later writes to it.
    EXPECT_EQ(scene.keeper->asked.front(), shot);
    EXPECT_EQ(scene.kick->afterKickAnimations, 1);
    EXPECT_EQ(scene.kick->results.size(), 1u);
    // The record and the controller report the result separately, and the two must agree.
    EXPECT_EQ(shot->ShotResult, std::optional<ShotResult>(scene.kick->results.front()));
    // A central shot at 1.2 m on a keeper who does nothing goes in.
    EXPECT_TRUE(scene.kick->results.front() == ShotResult::Goal ||
                scene.kick->results.front() == ShotResult::AmazingGoal)
        << static_cast<int>(scene.kick->results.front());
    ASSERT_TRUE(scene.harness.StepUntil([&] { return scene.kick->kickCompletions == 1; }, 500))
        << "the end delay leads to the next turn";
}

TEST(ShotEndToEnd, ALineThatMissesTheGoalLetsThePlayerDrawAgain) {
    ShotScene scene;
    scene.Start();
    // Kept to show by identity that the failed line does not open a new turn.
    const std::shared_ptr<KickEventData> turn = scene.kick->kickEventData;
    Heard<> failed(GameplayCallbacks::OnFailToDrawTrajectory);
    Heard<std::shared_ptr<KickEventData>> computed(GameplayCallbacks::OnTrajectoryCreated);
    // Lifted high above the goal: the ray passes over the aiming surface.
    scene.input.Drag(scene.BallOnScreen(), {540.0f, 1900.0f}, 20);
    // Exactly one failure, and no trajectory event beside it: a line ends in one or the other.
    EXPECT_EQ(failed.count, 1);
    EXPECT_EQ(computed.count, 0);
    EXPECT_FALSE(scene.kick->IsKicking());
    // The panel has to stay active, or the second drag below would find nothing to draw on.
    EXPECT_TRUE(scene.pipeline.input->gameObject()->activeSelf());
    EXPECT_EQ(scene.pipeline.lineDrawing->m_strokeSpline->controlPointCount(), 0) << "the line is cleared";
    EXPECT_EQ(scene.kick->kickEventData, turn) << "still the same turn";

    // Draws on the same turn without a new Start, so this works only if the failed line left the
    // controller ready for input.
    DrawTo(scene, {-1.5f, 1.0f, kGoalZ});
    EXPECT_EQ(computed.count, 1) << "the second line is a shot";
    EXPECT_TRUE(scene.kick->IsKicking());
}

TEST(ShotEndToEnd, WithoutAKeeperLinkTheScenesKeeperDecidesAShotAtHim) {
    ShotScene scene(true);
    scene.kick->nextTurnOnComplete = false;
    scene.kick->goalKeeper = nullptr;
    std::string error;
    std::optional<GoalKeeperBuilder::Data> data = GoalKeeperBuilder::LoadShipped(error);
    // Asserted before the data is dereferenced; on failure the loader's error text names the
    // reason.
    ASSERT_TRUE(data) << error;
    GoalKeeperController* keeper = GoalKeeperBuilder::Build(*data);
    // The keeper takes some frames to load, so the turn starts only once he reports ready, with
    // 300 frames as the limit.
    ASSERT_TRUE(scene.harness.StepUntil([&] { return keeper->GoalKeeperLoaded(); }, 300));
    scene.Start();
    scene.harness.StepFrames(2);                                            // the keeper takes his spot
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.NotifyAction(1.0f);  // and his best skill
    const std::shared_ptr<KickEventData> shot = scene.kick->kickEventData;
    // A slow line straight at his chest.
    scene.input.Drag(scene.BallOnScreen(), scene.Screen({0.0f, 1.0f, kGoalZ}), 60);
    ASSERT_TRUE(scene.kick->IsKicking());
    ASSERT_TRUE(scene.harness.StepUntil([&] { return !scene.kick->results.empty(); }, 1500));
    EXPECT_TRUE(scene.keeper->asked.empty()) << "the test's stand-in is not linked";
    EXPECT_TRUE(shot->GoalkeeperSaved);
    // Whether he holds the ball or pushes it away is left open; either counts as his save.
    EXPECT_TRUE(scene.kick->results.front() == ShotResult::GoalkeeperCatched ||
                scene.kick->results.front() == ShotResult::GoalkeeperDeflected)
        << static_cast<int>(scene.kick->results.front());
}

}  // namespace
