// One shot's three spline estimates through the ball's own flight controller, as the shot set-up runs them:
// the goal-plane search, the time to the goal plane and the predicted points; and the whole precalculation
// with the wall check among the goal's colliders.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/spline/SplineNode.h"
#include "engine/testing/Harness.h"
#include "match/MatchLayers.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigBallKick.h"
#include "match/model/KickEventData.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/StandInBallGearModels.h"

namespace {

using engine::SplineNode;

// A free kick's flight, 25 m from the spot to the goal plane at z = 30 (the spot at z = 5), rising to
// 2.6 m and bending 2 m sideways.
std::vector<SplineNode> FreeKickNodes() {
    return {SplineNode({0.0f, 0.115f, 5.0f}, {0.05f, 0.2f, 5.1f}),
            SplineNode({0.9f, 2.1f, 14.0f}, {0.95f, 2.15f, 14.1f}),
            SplineNode({1.8f, 2.6f, 22.0f}, {1.85f, 2.6f, 22.1f}),
            SplineNode({2.0f, 1.9f, 30.0f}, {2.0f, 1.85f, 30.1f})};
}

struct Shot {
    engine::testing::Harness harness{0.02f};
    BallController* ball = nullptr;
    std::shared_ptr<KickEventData> kick;

    Shot() {
        MatchLayers::RegisterLayerNames();
        std::string error;
        if (std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error))
            GoalBuilder::Build(*goal);
        std::optional<BallBuilder::Data> data = BallBuilder::LoadShipped(error);
        ball =
            BallBuilder::Build(data ? *data : BallBuilder::Data(), std::make_shared<StandInBallGearModels>());
        harness.Step();
        ball->SplineController()->Spline()->SetNodes(FreeKickNodes());
        kick = std::make_shared<KickEventData>(ball->PhysicsController(), ball->SplineController());
        kick->Power = 25.0f;
        kick->topMostPointNormalizedOnCurve = 0.5f;
        kick->ballDestinationGatePlanePosition = FreeKickNodes().back().position;
        ConfigBallKick config;
        config.m_speedRange = {60.0f, 130.0f};
        kick->ComputeSimulationDt(config);
    }
};

void BM_BallThreeEstimatesOfAFreeKick(benchmark::State& state) {
    Shot shot;
    BallSplineController& spline = *shot.ball->SplineController();
    std::size_t predictions = 0;
    for (auto _ : state) {
        spline.SampleSplinePathToGoalPlaneAndSetInternalPredictionRate(*shot.kick);
        shot.kick->TimeToGoalPlane = spline.GetTimeToPredictedPosition(*shot.kick);
        std::vector<SpinePrediction> list = spline.ComputeSpinePredictionsForKick(*shot.kick);
        predictions = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["length_m"] = spline.Spline()->Length();
    state.counters["hand_over_m"] = spline.predictedRate;
    state.counters["predictions"] = static_cast<double>(predictions);
}
BENCHMARK(BM_BallThreeEstimatesOfAFreeKick)->Unit(benchmark::kMicrosecond);

void BM_BallShotPrecalculationWithWallCheck(benchmark::State& state) {
    Shot shot;
    for (auto _ : state) {
        shot.kick->PrecalculateTrajectoryOnSplineController();
        benchmark::DoNotOptimize(shot.kick->WallHitInfo);
    }
    state.counters["predictions"] = static_cast<double>(shot.kick->SpinePredictionsList.size());
}
BENCHMARK(BM_BallShotPrecalculationWithWallCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
