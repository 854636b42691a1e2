// The goalkeeper's decision at ball contact for the content's longest shot (the one with the most predicted
// points: the farthest spot of the leagues' kick layouts at the speed that samples most finely), with the
// shipped reach table in full (a skill of 1 opens the high-skill reactions): a shot at the keeper, which the
// sideways pass settles with hundreds of saves, a shot into the top corner, and a shot wide of the post,
// which no reaction reaches, so that both passes run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Folders.h"
#include "engine/spline/SplineNode.h"
#include "engine/testing/Harness.h"
#include "frame/spine/ContentPaths.h"
#include "match/MatchLayers.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigMain.h"
#include "match/config/ConfigReader.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/presentation/CharacterData.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "scenes/kit/ModelTemplates.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/GoalKeeperBuilder.h"
#include "scenes/match/StandInBallGearModels.h"

namespace {

using engine::Vector3;

constexpr float kGoalZ = 30.0f;
const Vector3 kKeeperSpot{0.0f, 0.0f, 29.5f};

// The farthest kick spot of the leagues' layouts in the shipped configuration fixture, metres.
float LongestDistance() {
    std::string error;
    float longest = 0.0f;
    if (std::optional<nlohmann::json> config =
            ConfigReader::ReadDocument(ContentPaths::Resolve("fixtures/config.json"), error))
        for (const nlohmann::json& layout : config->at("wapc").at("wap_l"))
            longest = std::max(longest, layout.value("maxd", 0.0f));
    return longest > 0.0f ? longest : 30.0f;
}

struct Scene {
    engine::testing::Harness harness{1.0f / 60.0f};
    GoalKeeperController* keeper = nullptr;
    BallController* ball = nullptr;
    ConfigBallKick config;

    Scene() {
        engine::Platform::SetTemporaryCachePath("/tmp/freekick-bench-keeper");
        MatchLayers::RegisterLayerNames();
        std::string error;
        if (std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error))
            GoalBuilder::Build(*goal);
        std::optional<BallBuilder::Data> ballData = BallBuilder::LoadShipped(error);
        ball = BallBuilder::Build(ballData.value_or(BallBuilder::Data()),
                                  std::make_shared<StandInBallGearModels>());
        if (std::optional<ConfigMain> main = ConfigMain::LoadShipped(error)) config = main->Kick();
        auto* characters = engine::GameObject::Create("Loaders")->AddComponent<CharacterLoadingManager>();
        characters->characterData =
            std::make_shared<CharacterData>(CharacterData::LoadShipped(error).value_or(CharacterData{}));
        scenes::RegisterModelTemplates(harness.runtime().Service<engine::AssetCatalogue>());
        keeper = GoalKeeperBuilder::Build(
            GoalKeeperBuilder::LoadShipped(error).value_or(GoalKeeperBuilder::Data{}));
        for (int i = 0; i < 600 && !keeper->GoalKeeperLoaded(); ++i) harness.Step();
    }
    ~Scene() { engine::Platform::SetTemporaryCachePath(""); }

    std::shared_ptr<KickEventData> Shot(float distance, float kmh, Vector3 destination) {
        const Vector3 spot{0.0f, 0.115f, kGoalZ - distance};
        const Vector3 rise{0.0f, 1.0f, 0.0f};
        const Vector3 along = (destination - spot) * 0.05f;
        const Vector3 third = Vector3::Lerp(spot, destination, 1.0f / 3.0f) + rise;
        const Vector3 twoThirds = Vector3::Lerp(spot, destination, 2.0f / 3.0f) + rise;
        ball->SplineController()->Spline()->SetNodes({engine::SplineNode(spot, spot + along),
                                                      engine::SplineNode(third, third + along),
                                                      engine::SplineNode(twoThirds, twoThirds + along),
                                                      engine::SplineNode(destination, destination + along)});
        auto kick = std::make_shared<KickEventData>(ball->PhysicsController(), ball->SplineController());
        kick->kickPosition = spot;
        kick->keeperPosition = kKeeperSpot;
        kick->Power = kmh / 3.6f;
        kick->topMostPointNormalizedOnCurve = 0.5f;
        kick->ballDestinationGatePlanePosition = destination;
        kick->ComputeSimulationDt(config);
        kick->PrecalculateTrajectoryOnSplineController();
        return kick;
    }
    // The longest shot to the destination over the configured speed range, in steps of 5 km/h.
    std::shared_ptr<KickEventData> LongestShot(Vector3 destination) {
        std::shared_ptr<KickEventData> longest;
        for (float kmh = config.m_speedRange.x; kmh <= config.m_speedRange.y + 0.01f; kmh += 5.0f) {
            auto kick = Shot(LongestDistance(), kmh, destination);
            if (!longest || kick->SpinePredictionsList.size() > longest->SpinePredictionsList.size())
                longest = kick;
        }
        GameplayCallbacks::OnPositionSelected.NotifyAction(longest);
        harness.StepFrames(2);
        return longest;
    }
};

void Decide(benchmark::State& state, Vector3 destination) {
    Scene scene;
    auto kick = scene.LongestShot(destination);
    GoalKeeperController::SaveSimulation found;
    for (auto _ : state) {
        scene.keeper->OnGoalkeeperMinigameTriggered(1.0f);
        found = scene.keeper->SimulateBallAheadForGoalkeeperReactions(kick->SpinePredictionsList,
                                                                      kick->ballDestinationGatePlanePosition);
        benchmark::DoNotOptimize(found);
    }
    state.counters["predictions"] = static_cast<double>(kick->SpinePredictionsList.size());
    state.counters["km_h"] = kick->Power * 3.6;
    state.counters["reactions"] = static_cast<double>(scene.keeper->allReactions.size());
    state.counters["candidates"] = static_cast<double>(found.candidateCount);
    state.counters["saved"] = found.best ? 1.0 : 0.0;
}

void BM_KeeperDecisionLongestShotAtTheKeeper(benchmark::State& state) {
    Decide(state, {0.0f, 1.1f, kGoalZ});
}
BENCHMARK(BM_KeeperDecisionLongestShotAtTheKeeper)->Unit(benchmark::kMicrosecond);

void BM_KeeperDecisionLongestShotIntoTheTopCorner(benchmark::State& state) {
    Decide(state, {3.4f, 2.1f, kGoalZ});
}
BENCHMARK(BM_KeeperDecisionLongestShotIntoTheTopCorner)->Unit(benchmark::kMicrosecond);

void BM_KeeperDecisionLongestShotWideOfThePost(benchmark::State& state) {
    Decide(state, {4.6f, 1.2f, kGoalZ});
}
BENCHMARK(BM_KeeperDecisionLongestShotWideOfThePost)->Unit(benchmark::kMicrosecond);

// The whole call the kick controller makes at ball contact, with the start of the keeper's action.
void BM_KeeperStartReactionLongestShot(benchmark::State& state) {
    Scene scene;
    auto kick = scene.LongestShot({4.6f, 1.2f, kGoalZ});
    for (auto _ : state) {
        // The action's first step moves the keeper: he starts every shot from his spot.
        scene.keeper->ResetKeeperPosition(kick->kickPosition);
        scene.keeper->OnGoalkeeperMinigameTriggered(1.0f);
        benchmark::DoNotOptimize(scene.keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick));
    }
    state.counters["predictions"] = static_cast<double>(kick->SpinePredictionsList.size());
}
BENCHMARK(BM_KeeperStartReactionLongestShot)->Unit(benchmark::kMicrosecond);

}  // namespace
