// One physics step of the free ball among the match's colliders as the scene builders make them: the
// pitch, the goal (posts, crossbar, net trigger and surfaces, aiming surface) and the ball itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "match/MatchLayers.h"
#include "match/ball/BallPhysicsController.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/StandInBallGearModels.h"

namespace {

void BM_MatchFreeBallPhysicsStep(benchmark::State& state) {
    engine::testing::Harness harness(0.02f);
    MatchLayers::RegisterLayerNames();
    std::string error;
    if (std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error)) GoalBuilder::Build(*goal);
    GoalBuilder::BuildPitch();
    std::optional<BallBuilder::Data> data = BallBuilder::LoadShipped(error);
    BallController* ball =
        BallBuilder::Build(data ? *data : BallBuilder::Data(), std::make_shared<StandInBallGearModels>());
    harness.Step();
    BallPhysicsController& physics = *ball->PhysicsController();
    // A keeper's deflection turns the ball into a free body, as in a match.
    physics.OnBallHitByGoalKeeper();
    engine::Rigidbody& body = *physics.rb;
    engine::Transform& visual = *physics.ballTransform;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    world.SetAutoSimulation(false);

    int step = 0;
    for (auto _ : state) {
        // A fresh shot every three seconds: into the net, then bouncing about in the goal.
        if (step++ % 150 == 0) {
            visual.SetPosition({0.4f, 0.115f, 5.0f});
            body.SetVelocity({1.0f, 6.5f, 21.0f});
            body.SetAngularVelocity({5.0f, 2.0f, 0.0f});
            body.WakeUp();
        }
        world.Simulate(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
BENCHMARK(BM_MatchFreeBallPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
