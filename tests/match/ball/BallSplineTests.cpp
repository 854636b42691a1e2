/*
 * Checks the ball's ride along its spline: first the estimates made before a kick (the hand-over
 * distance, the flight time, the predictions and the first wall contact), then the flight itself.
 * `predictedRate` links the two: Shot computes it as a distance along the path and the flight
 * hands over when the ball reaches it, so tests that overwrite it do so after Shot. A flight can
 * also end through StopFollowing, by leaving the path or at the time limit. FlyToTheEnd waits for
 * the announced end, and its recorded states show whether physics took over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/AnimationCurve.h"
#include "match/field/WallHitInfo.h"
#include "tests/match/ball/BallTestSupport.h"

namespace {

using namespace ball_test;

constexpr float kLength = 40.0f;

class BallSpline : public ::testing::Test {
protected:
    BallScene scene;
    BallSplineController& spline = *scene.spline;
};

TEST_F(BallSpline, HandsOverAtTheFirstCentimetreSampleInsideTheDestinationMarker) {
    const auto kick = scene.Shot(StraightPath(kLength), {0.0f, kRadius, kGoalZ});
    const engine::Spline& path = *spline.Spline();
    // Comparing z is enough, since this path already matches the destination in x and y. The
    // marker reaches 0.05 m to either side, so the first sample inside lies at about 29.95, give
    // or take one centimetre step.
    const auto inside = [&](float d) { return std::fabs(path.GetLocationAtDistance(d).z - kGoalZ) < 0.05f; };
    EXPECT_TRUE(inside(spline.predictedRate)) << spline.predictedRate;
    EXPECT_FALSE(inside(spline.predictedRate - 0.01f)) << spline.predictedRate;
    EXPECT_NEAR(spline.predictedRate, kGoalZ - 0.05f, 0.011f);
}

TEST_F(BallSpline, WithoutASampleInTheMarkerItHandsOverBelowTheLength) {
    // The destination is 2 m beside the path, so no sample falls inside the marker and the
    // estimate falls back to the last centimetre before the path's end, between 39.989 and 40.
    scene.Shot(StraightPath(kLength), {2.0f, kRadius, kGoalZ});
    const float length = spline.Spline()->Length();
    EXPECT_LT(spline.predictedRate, length);
    EXPECT_GT(spline.predictedRate, length - 0.011f);
}

TEST_F(BallSpline, OnePredictionPerSimulationStepUntilTheGoalPlane) {
    const auto kick = scene.Shot(StraightPath(kLength), {0.0f, kRadius, kGoalZ});
    const float dt = kick->SimulationDt();
    ASSERT_GT(dt, 0.0f);
    const std::vector<SpinePrediction>& predictions = kick->SpinePredictionsList;
    ASSERT_GE(predictions.size(), 2u);
    // Constant speed: each step covers speedToDistance x power x dt, and the time answer is the step count.
    const float perStep = spline.speedToDistanceCurrent * kick->Power * dt;
    EXPECT_FLOAT_EQ(spline.speedToDistanceCurrent, kLength * 0.5f * 0.01f + 1.0f);
    // The extra one is the prediction at the start position. With a dt of 0.02 s, for example, a
    // step covers 0.6 m, 29.95 / 0.6 rounds up to 50 steps, and the list holds 51 entries.
    EXPECT_EQ(predictions.size(), static_cast<std::size_t>(std::ceil(spline.predictedRate / perStep)) + 1);
    EXPECT_FLOAT_EQ(predictions.back().atTime, kick->TimeToGoalPlane);
    EXPECT_EQ(predictions.front().position, Vector3(0.0f, kRadius, 0.0f));
    for (std::size_t i = 1; i < predictions.size(); ++i) {
        EXPECT_NEAR(predictions[i].atTime - predictions[i - 1].atTime, dt, 1e-5f);
        EXPECT_NEAR(predictions[i].position.z - predictions[i - 1].position.z, perStep, 1e-3f);
        EXPECT_NEAR(predictions[i].tangent.z, 1.0f, 1e-4f);
    }
    // The list stops with the first step that reaches the hand-over distance: the entry before it
    // is still short of it.
    EXPECT_LT(predictions[predictions.size() - 2].position.z, spline.predictedRate);
    EXPECT_GE(predictions.back().position.z, spline.predictedRate - 0.01f);
}

TEST_F(BallSpline, PredictionsEndWithTheSplinesEndWhenItRunsOut) {
    const auto kick = scene.Shot(StraightPath(kLength), {0.0f, kRadius, kGoalZ});
    // At 30 m a second the 40 m path is used up after about 1.33 s, long before these 5 s. The
    // list must then close with the exact end of the path instead of running on, and a negative
    // time must give no entries.
    kick->TimeToGoalPlane = 5.0f;
    const std::vector<SpinePrediction> predictions = spline.ComputeSpinePredictionsForKick(*kick);
    ASSERT_GE(predictions.size(), 2u);
    EXPECT_EQ(predictions.back().position, Vector3(0.0f, kRadius, kLength));
    EXPECT_LT(predictions.back().atTime, 5.0f);
    const float beforeLast = predictions[predictions.size() - 2].position.z;
    EXPECT_LT(beforeLast + kick->SimulationDt(), kLength);
    kick->TimeToGoalPlane = -1.0f;
    EXPECT_TRUE(spline.ComputeSpinePredictionsForKick(*kick).empty());
}

TEST_F(BallSpline, TheFlightHandsOverAtTheDestinationWithTheSplinesSpeed) {
    const auto kick = scene.Shot(StraightPath(kLength), {0.0f, kRadius, kGoalZ});
    scene.Kick(kick);
    EXPECT_EQ(scene.FlyToTheEnd(), (std::vector<BallState>{BallState::Kick, BallState::Physics}));
    engine::Rigidbody* body = scene.physics->rb.Get();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(body->velocity().z, kick->Power, 0.5f) << "the spline's speed along the flight";
    EXPECT_GE(scene.ball->transform()->position().z, kGoalZ - 0.06f);
    // The hand-over is noticed on a whole step, so the ball may pass the marker by up to one step
    // of 0.6 m.
    EXPECT_LT(scene.ball->transform()->position().z, kGoalZ + 0.7f);
    EXPECT_FALSE(spline.canFollow);
}

TEST_F(BallSpline, StopFollowingEndsTheFlightAtTheNextStepWithoutAHandOver) {
    const auto kick = scene.Shot(StraightPath(kLength), {0.0f, kRadius, kGoalZ});
    scene.Kick(kick);
    scene.harness.StepFrames(10);
    // Counts from just before the stop: the next step announces the end once, and the five steps
    // after it must neither repeat it nor move the ball.
    PredictionCounter reached;
    spline.StopFollowing();
    const Vector3 where = scene.ball->transform()->position();
    scene.harness.Step();
    EXPECT_EQ(reached.count, 1);
    EXPECT_EQ(scene.physics->BallState(), BallState::Kick) << "no hand-over";
    EXPECT_TRUE(scene.physics->rb->isKinematic());
    scene.harness.StepFrames(5);
    EXPECT_EQ(scene.ball->transform()->position(), where);
    EXPECT_EQ(reached.count, 1);
}

// Beside the goal, so nothing on the way.
constexpr float kWide = 6.0f;

TEST_F(BallSpline, ALoopingFlightRestartsAtTheStartAndGoesOnToItsDestination) {
    const auto kick = scene.Shot(StraightPath(kLength, kWide), {0.0f, kRadius, kGoalZ});
    spline.stopAction = BallSplineController::StopActionType::Loop;
    // Written after Shot, which would overwrite it. A lap takes about 67 steps, so the limit of
    // 200 below leaves room to see the ball jump back.
    spline.predictedRate = kLength + 1.0f;  // out of reach on the first lap
    scene.Kick(kick);
    PredictionCounter reached;
    float farthest = 0.0f;
    bool looped = false;
    for (int i = 0; i < 200 && !looped; ++i) {
        scene.harness.Step();
        const float z = scene.ball->transform()->position().z;
        looped = z < farthest;
        farthest = std::fmax(farthest, z);
    }
    ASSERT_TRUE(looped);
    EXPECT_LT(scene.ball->transform()->position().z, 1.0f);
    EXPECT_EQ(reached.count, 0);
    // Now within reach on the new lap: the flight must end within about one step beyond 10 m.
    spline.predictedRate = 10.0f;
    EXPECT_EQ(scene.FlyToTheEnd(), (std::vector<BallState>{BallState::Kick, BallState::Physics}));
    EXPECT_NEAR(scene.ball->transform()->position().z, 10.0f, 0.7f);
}

TEST_F(BallSpline, AFlightThatLeavesTheSplineHandsOverThere) {
    // Steps of 0.6 m seldom land in the last centimetre below the length: the ball leaves the spline.
    const auto kick = scene.Shot(StraightPath(kLength, kWide), {0.0f, kRadius, kGoalZ});
    spline.predictedRate = kLength + 1.0f;
    scene.Kick(kick);
    EXPECT_EQ(scene.FlyToTheEnd(), (std::vector<BallState>{BallState::Kick, BallState::Physics}));
    EXPECT_GT(scene.physics->rb->velocity().z, 20.0f);
}

TEST(BallSplineBound, ASpeedCurveThatStopsTheBallEndsTheEstimateAndTheFlightAtTenSeconds) {
    BallBuilder::Data data;
    // The ball slows to a stop halfway to the top-most point.
    data.speedCurveUp = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f);
    BallScene scene(data);
    const auto kick = scene.Shot(StraightPath(kLength), {0.0f, kRadius, kGoalZ});
    // The top-most point is at half of 40 m, so the speed reaches zero at 10 m and the ball closes
    // in on that point without passing it. Only the time limit ends the estimate, which may
    // overshoot by about one simulation step.
    EXPECT_GE(kick->TimeToGoalPlane, BallSplineController::MaxFlightSeconds);
    EXPECT_LT(kick->TimeToGoalPlane, BallSplineController::MaxFlightSeconds + kick->SimulationDt() * 1.5f);
    EXPECT_LT(scene.spline->predictedRate, 10.01f) << "hands over where the ball stopped";
    EXPECT_FALSE(kick->SpinePredictionsList.empty());
    scene.Kick(kick);
    // 800 steps are 16 s, enough for the ten-second limit to end the flight before the frame limit
    // does.
    EXPECT_EQ(scene.FlyToTheEnd(800), (std::vector<BallState>{BallState::Kick, BallState::Physics}));
    EXPECT_LE(scene.harness.runtime().time(), BallSplineController::MaxFlightSeconds + 0.2);
}

TEST_F(BallSpline, AShotWithoutASimulationStepHasNoFlightTimeAndNoPredictions) {
    auto kick = std::make_shared<KickEventData>(scene.physics, scene.spline);
    // Without power there is no simulation step to advance by, so the estimates must give up with
    // empty results rather than loop.
    kick->Power = 0.0f;
    spline.Spline()->SetNodes(StraightPath(kLength));
    kick->ComputeSimulationDt(scene.kickConfig);
    kick->PrecalculateTrajectoryOnSplineController();
    EXPECT_EQ(kick->TimeToGoalPlane, 0.0f);
    EXPECT_TRUE(kick->SpinePredictionsList.empty());
    EXPECT_EQ(kick->WallHitInfo, nullptr);
}

TEST_F(BallSpline, TheWallHitIsTheFirstPredictionTouchingTheWallLayerWithTheFirstColliderFound) {
    const int wall = engine::LayerMask::NameToLayer(MatchLayers::WallLayer);
    scene.Box("NotAWall", {0.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 0.3f});
    engine::BoxCollider* first =
        scene.Box("Wall_1", {0.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 0.3f}, "Untagged", wall);
    scene.Box("Wall_2", {0.2f, 1.0f, 10.0f}, {2.0f, 2.0f, 0.3f}, "Untagged", wall);
    // The boxes have to exist before this call, because Shot looks for the wall contact while it
    // runs the estimates.
    const auto kick = scene.Shot(StraightPath(kLength), {0.0f, kRadius, kGoalZ});
    ASSERT_NE(kick->WallHitInfo, nullptr);
    EXPECT_EQ(kick->WallHitInfo->hitCollider.Get(), first);
    // Near face less the ball's radius: 10 - 0.15 - 0.115 = 9.735. The box at z = 5 is nearer but
    // not on the wall layer, so it must not be reported.
    const float touchAt = 10.0f - 0.15f - kRadius;
    EXPECT_GE(kick->WallHitInfo->contactPrediction.position.z, touchAt);
    const std::vector<SpinePrediction>& list = kick->SpinePredictionsList;
    for (const SpinePrediction& p : list) {
        if (p.atTime >= kick->WallHitInfo->contactPrediction.atTime) break;
        EXPECT_LT(p.position.z, touchAt) << "an earlier prediction already touched";
    }

    // The walls reach x = 1.2 at most and this ball's edge is at 2.885, so there is no hit and the
    // pointer stays null.
    const auto wide = scene.Shot(StraightPath(kLength, 3.0f), {3.0f, kRadius, kGoalZ});
    EXPECT_EQ(wide->WallHitInfo, nullptr) << "a path beside the wall";
}

}  // namespace
