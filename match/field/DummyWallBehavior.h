#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Random.h"
#include "engine/tween/AnimationCurve.h"

class KickEventData;
struct ShotResultData;

// One element of the defensive wall: a dummy defender that decides at every turn whether it jumps. A
// jumping element holds its collision body at one of its jump heights for the whole turn and, when the ball
// is struck, lifts its visible body so that it is at the top when the ball arrives, then lets it down. The
// elements carry the tag "DummyWall" (the ball and the match sounds know a wall contact by it).
class DummyWallBehavior : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> mainCollider;
    std::vector<engine::Ref<engine::GameObject>> jumpPositions;  // their local height is the jump height
    engine::AnimationCurve jumpCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float maxTimeToJump = 0.25f;  // seconds: the longest rise
    engine::Ref<engine::GameObject> jumpVisuals;
    engine::Ref<engine::GameObject> mainVisuals;

    // State of the turn.
    engine::Ref<engine::GameObject> visual;      // the body that moves: the jumping or the standing one
    engine::Ref<engine::GameObject> jumpTarget;  // the collision object in use
    engine::RoutineHandle animateVisual;
    bool simulationWall = false;

    // The jump chance of the match: a coin toss in the shot simulation, the league's chance from its wall
    // and position layout, 0.2 in a tournament, never elsewhere (or without an initialiser).
    bool ShouldActivateJumpingWall();
    // Stops a jump and decides anew: a jumping element takes one of its jump positions other than the first
    // (an element with fewer than two stands), a standing one its main collider; the body back on the
    // ground.
    void ResetWall();
    void SetSimulationWall(bool simulation) { simulationWall = simulation; }

    void OnPositionSelected(std::shared_ptr<KickEventData> kickEventData);
    // Starts (or restarts) the jump of a jumping element.
    void OnBallMovementStarted(std::shared_ptr<KickEventData> kickEventData);
    void OnShotResult(const ShotResultData& shot);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Jump(float distance, float power);
    void SetVisualHeight(float height);
    engine::RandomSource& WallRandom();

    engine::RandomSource fallbackWall_{0x3a12u};
};
