#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/SplineNode.h"
#include "engine/testing/Harness.h"
#include "frame/boot/SceneTransitionManager.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigBallKick.h"
#include "match/model/GameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/StandInBallGearModels.h"

namespace ball_test {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr float kRadius = 0.115f;
constexpr float kGoalZ = 30.0f;

// A straight path along +z from (x, y, 0) to (x, y, length), its handles at the thirds so that the curve
// runs at an even pace.
inline std::vector<engine::SplineNode> StraightPath(float length, float x = 0.0f, float y = kRadius) {
    const float third = length / 3.0f;
    return {engine::SplineNode({x, y, 0.0f}, {x, y, third}),
            engine::SplineNode({x, y, length}, {x, y, length + third})};
}

// A match model with just the local player and whose turn it is.
class TestModel : public GameModeData {
public:
    explicit TestModel(std::optional<std::string> ballId = std::nullopt, bool localTurn = true)
        : GameModeData(GameModeType::FreeKicks), localTurn_(localTurn) {
        localPlayer = std::make_shared<PlayerData>();
        localPlayer->isLocalPlayer = true;
        localPlayer->ballId = std::move(ballId);
    }
    bool IsLocalPlayerTurn() const override { return localTurn_; }
    void RegisterResult(const ShotResultData&) override {}
    bool IsGameFinished() const override { return false; }

private:
    bool localTurn_;
};

// Counts OnPredictionReached while it lives.
class PredictionCounter {
public:
    PredictionCounter() {
        GameplayCallbacks::OnPredictionReached.Register(GameplayCallbacks::KickEvent::Callback::Keyed(
            this, [this](std::shared_ptr<KickEventData>) { ++count; }));
    }
    ~PredictionCounter() {
        GameplayCallbacks::OnPredictionReached.Unregister(
            GameplayCallbacks::KickEvent::Callback::Keyed(this, [](std::shared_ptr<KickEventData>) {}));
    }
    PredictionCounter(const PredictionCounter&) = delete;
    PredictionCounter& operator=(const PredictionCounter&) = delete;
    int count = 0;
};

// The goal and the ball as the match scene builds them, on a hand-driven clock of one physics step per
// frame, with constant speed curves unless a test gives others.
struct BallScene {
    explicit BallScene(BallBuilder::Data data = BallBuilder::Data()) {
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(99u));
        MatchLayers::RegisterLayerNames();
        std::string error;
        std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error);
        EXPECT_TRUE(goal) << error;
        if (goal) GoalBuilder::Build(*goal);
        GoalBuilder::BuildPitch();
        ball = BallBuilder::Build(data, std::make_shared<StandInBallGearModels>());
        physics = ball->PhysicsController();
        spline = ball->SplineController();
        kickConfig.m_speedRange = {60.0f, 130.0f};
        harness.Step();
    }
    ~BallScene() { MatchRandom::SetSeedSource(nullptr); }

    // A turn's record with the path written into the spline and the three estimates run; the turn is set up
    // (the ball on its spot) but not kicked.
    std::shared_ptr<KickEventData> Shot(const std::vector<engine::SplineNode>& nodes, Vector3 destination,
                                        float power = 25.0f, float topMost = 0.5f) {
        auto kick = std::make_shared<KickEventData>(physics, spline);
        kick->kickPosition = nodes.front().position;
        kick->Power = power;
        kick->topMostPointNormalizedOnCurve = topMost;
        kick->ballDestinationGatePlanePosition = destination;
        GameplayCallbacks::OnPositionSelected.NotifyAction(kick);
        spline->Spline()->SetNodes(nodes);
        kick->ComputeSimulationDt(kickConfig);
        kick->PrecalculateTrajectoryOnSplineController();
        return kick;
    }
    // Ball contact, as the kick controller makes it.
    void Kick(const std::shared_ptr<KickEventData>& kick) {
        spline->StartFollowing(kick);
        physics->SetKickStarted(*kick);
    }
    // Steps until the flight has ended (or the frame limit), recording every state the ball passed.
    std::vector<BallState> FlyToTheEnd(int maxFrames = 1000) {
        PredictionCounter reached;
        std::vector<BallState> seen{physics->BallState()};
        for (int i = 0; i < maxFrames && reached.count == 0; ++i) {
            harness.Step();
            if (seen.back() != physics->BallState()) seen.push_back(physics->BallState());
        }
        return seen;
    }
    // A static box on the path (a wall element, an obstacle).
    engine::BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size,
                             const std::string& tag = "Untagged", int layer = 0) {
        engine::GameObject* box = engine::GameObject::Create(name);
        box->SetTag(tag);
        box->SetLayer(layer);
        box->transform()->SetPosition(at);
        auto* collider = box->AddComponent<engine::BoxCollider>();
        collider->SetSize(size);
        return collider;
    }
    // An initialiser holding a match model (with the scene-transition manager it waits for).
    Initialiser* StartMatch(std::shared_ptr<GameModeData> model) {
        if (!SceneTransitionManager::exists())
            engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        auto* initialiser = engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>();
        initialiser->SetGameModeDataOwnership(std::move(model));
        harness.Step();
        return initialiser;
    }

    engine::testing::Harness harness{kStep};
    BallController* ball = nullptr;
    BallPhysicsController* physics = nullptr;
    BallSplineController* spline = nullptr;
    ConfigBallKick kickConfig;
};

}  // namespace ball_test
