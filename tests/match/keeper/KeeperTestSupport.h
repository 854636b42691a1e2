#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Folders.h"
#include "engine/spline/SplineNode.h"
#include "engine/testing/Harness.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/MatchTestSupport.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigBallKick.h"
#include "match/keeper/GoalKeeperComponents.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/keeper/IKCharUpdater.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/presentation/CharacterData.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "scenes/kit/ModelTemplates.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/GoalKeeperBuilder.h"
#include "scenes/match/StandInBallGearModels.h"
#include "support/FrameStepping.h"
#include "support/TempFolder.h"

namespace keeper_test {

using engine::Vector3;

// Frames of 1/64 s add up exactly, so times counted in frames compare exactly.
constexpr float kFrame = 1.0f / 64.0f;
constexpr float kGoalZ = 30.0f;
// The kick spot and the keeper's spot of the tests' turns.
inline const Vector3 kKickSpot{0.0f, 0.115f, 5.0f};
inline const Vector3 kKeeperSpot{0.0f, 0.0f, 29.5f};

// A straight flight from `from` to `to` in `seconds`, sampled every `step` seconds (the last sample at the
// end).
inline std::vector<SpinePrediction> Line(Vector3 from, Vector3 to, float seconds, float step = kFrame) {
    std::vector<SpinePrediction> points;
    const int count = static_cast<int>(seconds / step + 0.5f);
    for (int k = 0; k <= count; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(count);
        points.push_back({u * seconds, Vector3::Lerp(from, to, u), to - from});
    }
    return points;
}

// One reach centre of a test table, placed in the reaction areas' frame (+x is the keeper's right, which
// is world -x while he faces the kick spot).
inline GoalKeeperBuilder::Reaction Reach(const std::string& name, Vector3 offset, float maxDistance,
                                         float duration, bool isCatch, float rank, int priority = 0,
                                         int animation = 1, bool highSkill = false) {
    GoalKeeperBuilder::Reaction entry;
    entry.name = name;
    entry.offset = offset;
    entry.reaction.MaxDistance = maxDistance;
    entry.reaction.Success = {animation, duration};
    entry.reaction.Catch = isCatch;
    entry.reaction.Priority = priority;
    entry.reaction.highSkillReaction = highSkill;
    entry.reaction.EnableHandsIK = isCatch;
    entry.distanceFromTransform = rank;
    return entry;
}

// A dive that misses whatever the shot (animation 20, a quarter second).
inline GoalKeeperBuilder::Failure Fall() {
    GoalKeeperBuilder::Failure fall;
    fall.name = "Fall";
    fall.reaction.heightRange = {0.0f, 5.0f};
    fall.reaction.leftRange = {0.0f, -10.0f};
    fall.reaction.rightRange = {0.0f, 10.0f};
    fall.reaction.Reaction = {20, 0.25f};
    return fall;
}

// Counts the keeper's contacts and the save minigame's events while it lives.
struct EventLog {
    int catches = 0;
    int deflections = 0;
    int minigameEnds = 0;
    std::vector<float> skills;
    std::vector<engine::Vector2> starts;

    EventLog() {
        GameplayCallbacks::OnGoalkeeperCatchedBall.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++catches; }));
        GameplayCallbacks::OnGoalKeeperHitBall.Register(GameplayCallbacks::KickEvent::Callback::Keyed(
            this, [this](std::shared_ptr<KickEventData>) { ++deflections; }));
        GlobalCallbacks::OnGoalkeeperMinigameEnded.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++minigameEnds; }));
        GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.Register(
            GenericVoidDelegate<float>::Callback::Keyed(this,
                                                        [this](float skill) { skills.push_back(skill); }));
        GlobalCallbacks::OnGoalkeeperMinigameStarted.Register(
            GenericVoidDelegate<engine::Vector2>::Callback::Keyed(
                this, [this](engine::Vector2 at) { starts.push_back(at); }));
    }
    ~EventLog() {
        GameplayCallbacks::OnGoalkeeperCatchedBall.Unregister(
            EmptyVoidDelegate::Callback::Keyed(this, [] {}));
        GameplayCallbacks::OnGoalKeeperHitBall.Unregister(
            GameplayCallbacks::KickEvent::Callback::Keyed(this, [](std::shared_ptr<KickEventData>) {}));
        GlobalCallbacks::OnGoalkeeperMinigameEnded.Unregister(
            EmptyVoidDelegate::Callback::Keyed(this, [] {}));
        GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.Unregister(
            GenericVoidDelegate<float>::Callback::Keyed(this, [](float) {}));
        GlobalCallbacks::OnGoalkeeperMinigameStarted.Unregister(
            GenericVoidDelegate<engine::Vector2>::Callback::Keyed(this, [](engine::Vector2) {}));
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
};

// A running engine on 1/64 s frames (one physics step each) with the character loader, the stand-in keeper
// models and the meta links; tests build the keeper from the shipped data or a table of their own, and
// optionally the goal and the ball.
class KeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(7u));
        engine::Platform::SetTemporaryCachePath(folder / "cache");
        engine::Time::SetFixedDeltaTime(kFrame);
        MatchMetaLinks::Install(meta);
        MatchLayers::RegisterLayerNames();
        characters = engine::GameObject::Create("Loaders")->AddComponent<CharacterLoadingManager>();
        std::string error;
        std::optional<CharacterData> data = CharacterData::LoadShipped(error);
        ASSERT_TRUE(data) << error;
        characters->characterData = std::make_shared<CharacterData>(std::move(*data));
        ASSERT_TRUE(scenes::RegisterModelTemplates(harness.runtime().Service<engine::AssetCatalogue>()));
    }
    void TearDown() override {
        test_support::SettleWork(harness);
        MatchMetaLinks::Install(nullptr);
        engine::Templates::ClearForTesting();
        engine::Platform::SetTemporaryCachePath("");
        MatchRandom::SetSeedSource(nullptr);
    }

    static GoalKeeperBuilder::Data ShippedData() {
        std::string error;
        std::optional<GoalKeeperBuilder::Data> data = GoalKeeperBuilder::LoadShipped(error);
        EXPECT_TRUE(data) << error;
        return data.value_or(GoalKeeperBuilder::Data{});
    }

    // The keeper, his model loaded and standing on kKeeperSpot facing kKickSpot.
    GoalKeeperController* MakeKeeper(const GoalKeeperBuilder::Data& data) {
        keeper = GoalKeeperBuilder::Build(data);
        EXPECT_TRUE(test_support::StepUntilDone(harness, [this] { return keeper->GoalKeeperLoaded(); }));
        SetUpTurn(kKeeperSpot);
        return keeper;
    }
    // A turn's set-up as the kick controller announces it; two frames put the keeper on his spot.
    void SetUpTurn(Vector3 keeperSpot) {
        auto turn = Kick({});
        turn->keeperPosition = keeperSpot;
        GameplayCallbacks::OnPositionSelected.NotifyAction(turn);
        harness.StepFrames(2);
    }
    // The shipped skills manager (the skills of GK_Default unless the test changes the manager).
    GoalKeeperSkillsManager* MakeSkillsManager() {
        std::string error;
        std::optional<GoalKeeperBuilder::SkillsData> data = GoalKeeperBuilder::LoadShippedSkills(error);
        EXPECT_TRUE(data) << error;
        GoalKeeperSkillsManager* manager =
            data ? GoalKeeperBuilder::BuildSkillsManager(*data, error) : nullptr;
        EXPECT_NE(manager, nullptr) << error;
        return manager;
    }

    // A shot record with the given predictions (no ball), aimed at the last one.
    std::shared_ptr<KickEventData> Kick(std::vector<SpinePrediction> predictions) {
        auto kick = std::make_shared<KickEventData>(physics, spline);
        kick->kickPosition = kKickSpot;
        if (!predictions.empty()) {
            kick->ballDestinationGatePlanePosition = predictions.back().position;
            kick->TimeToGoalPlane = predictions.back().atTime;
        }
        kick->SpinePredictionsList = std::move(predictions);
        return kick;
    }

    // The goal and the ball as the match scene builds them.
    void BuildGoalAndBall() {
        std::string error;
        std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error);
        ASSERT_TRUE(goal) << error;
        GoalBuilder::Build(*goal);
        GoalBuilder::BuildPitch();
        std::optional<BallBuilder::Data> ballData = BallBuilder::LoadShipped(error);
        ASSERT_TRUE(ballData) << error;
        BallController* ball = BallBuilder::Build(*ballData, std::make_shared<StandInBallGearModels>());
        physics = ball->PhysicsController();
        spline = ball->SplineController();
        harness.Step();
    }
    // A real flight along the ball's spline: from the spot to the destination, rising to `rise` metres above
    // the straight line halfway, at `kmh`.
    std::shared_ptr<KickEventData> Flight(Vector3 spot, Vector3 destination, float kmh, float rise = 1.0f) {
        const Vector3 third = Vector3::Lerp(spot, destination, 1.0f / 3.0f) + Vector3(0.0f, rise, 0.0f);
        const Vector3 twoThirds = Vector3::Lerp(spot, destination, 2.0f / 3.0f) + Vector3(0.0f, rise, 0.0f);
        const Vector3 along = (destination - spot) * 0.05f;
        std::vector<engine::SplineNode> nodes{engine::SplineNode(spot, spot + along),
                                              engine::SplineNode(third, third + along),
                                              engine::SplineNode(twoThirds, twoThirds + along),
                                              engine::SplineNode(destination, destination + along)};
        auto kick = std::make_shared<KickEventData>(physics, spline);
        kick->kickPosition = spot;
        kick->keeperPosition = kKeeperSpot;
        kick->Power = kmh / 3.6f;
        kick->topMostPointNormalizedOnCurve = 0.5f;
        kick->ballDestinationGatePlanePosition = destination;
        spline.Get()->Spline()->SetNodes(nodes);
        ConfigBallKick config;
        config.m_speedRange = {60.0f, 130.0f};
        config.minSimulationDtFactorAtLowSpeeds = 1.25f;
        config.maxSimulationDtFactorAtHighSpeeds = 3.75f;
        kick->ComputeSimulationDt(config);
        kick->PrecalculateTrajectoryOnSplineController();
        return kick;
    }

    engine::Animator* KeeperAnimator() const { return keeper->CurrentKeeper()->AnimatorReactions.Get(); }
    engine::Transform* KeeperModel() const { return keeper->CurrentKeeper()->transform(); }

    test_support::TempFolder folder;
    std::shared_ptr<match_test::FakeMetaLinks> meta = std::make_shared<match_test::FakeMetaLinks>();
    engine::testing::Harness harness{kFrame};
    CharacterLoadingManager* characters = nullptr;
    GoalKeeperController* keeper = nullptr;
    engine::Ref<BallPhysicsController> physics;
    engine::Ref<BallSplineController> spline;
};

}  // namespace keeper_test
