#pragma once

#include "engine/core/Transform.h"
#include "match/ball/BallPhysicsController.h"
#include "match/field/GatesController.h"

// What the camera updaters read of the ball and the goal in play.
namespace BallTracking {

// The ball's body: at its spot it faces the goal (its visual spins in flight).
inline engine::Transform* BallTransformOf(const BallPhysicsController& ball) {
    return ball.transform();
}

// Centre of the goal variant in play, or null before one is in play.
inline engine::Transform* ActiveGoalCentre() {
    const GatesController* gates = GatesController::instance();
    return gates != nullptr ? gates->Center() : nullptr;
}

// The ball is at its spot and differs from `last` by a squared distance of 1e-10 or more.
inline bool MovedAtSpot(const BallPhysicsController& ball, engine::Vector3 last) {
    if (ball.BallState() != BallState::ReadyForKick) return false;
    return (BallTransformOf(ball)->position() - last).sqrMagnitude() >= 1e-10f;
}

}  // namespace BallTracking
