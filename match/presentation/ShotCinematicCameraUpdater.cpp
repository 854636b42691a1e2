/*
 * Steers the look-at target from changes in the ball's state. Update reacts once per change: it
 * resets the target, starts Transition or stops it. Transition then moves the target frame by
 * frame, and transitionRoutine is the handle both share.
 */
#include "match/presentation/ShotCinematicCameraUpdater.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "match/presentation/BallTracking.h"

void ShotCinematicCameraUpdater::SetActiveBall(BallPhysicsController* ball) {
    ballPhysicsController = ball;
}

void ShotCinematicCameraUpdater::StopTransition() {
    if (transitionRoutine) StopRoutine(transitionRoutine);
    transitionRoutine = {};
}

void ShotCinematicCameraUpdater::Update() {
    const BallPhysicsController* ball = ballPhysicsController.Get();
    // Without a ball the remembered state stays, and a new ball in that same state triggers
    // nothing.
    if (ball == nullptr || ball->BallState() == currentBallState) return;
    currentBallState = ball->BallState();
    switch (currentBallState) {
        case BallState::ReadyForKick:
            StopTransition();
            if (engine::Transform* target = movableLookAtTarget.Get())
                if (const engine::Transform* goal = goalTargetLookAtTransform.Get())
                    target->SetPosition(goal->position());
            break;
        case BallState::Kick:
            if (!transitionRoutine.IsRunning()) transitionRoutine = StartRoutine(Transition());
            break;
        default:
            StopTransition();
            break;
    }
}

engine::Routine ShotCinematicCameraUpdater::Transition() {
    float time = 0.0f;
    while (true) {
        co_await engine::EndOfFrame{};
        // The handles are read again after each wait, since an object may be destroyed in between.
        const BallPhysicsController* ball = ballPhysicsController.Get();
        engine::Transform* target = movableLookAtTarget.Get();
        const engine::Transform* goalTransform = goalTargetLookAtTransform.Get();
        if (ball == nullptr || target == nullptr || goalTransform == nullptr) break;
        const engine::Vector3 goal = goalTransform->position();
        const engine::Vector3 at = BallTracking::BallTransformOf(*ball)->position();
        const float f = engine::Mathf::Clamp01(cameraTransitionCurve.Evaluate(time / TransitionMaxSeconds));
        engine::Vector3 moved = target->position();
        // Only x moves, y and z stay. With the goal at x 0, the ball at x 3 and f 0.5, the target
        // goes to 1.5.
        moved.x = goal.x + (at.x - goal.x) * f;
        target->SetPosition(moved);
        if (std::fabs(at.z - goal.z) <= EndDistanceZ) break;
        time += engine::Time::deltaTime();
    }
    // Clears the handle on both ways out of the loop, so the next kick can start a new slide.
    transitionRoutine = {};
}
