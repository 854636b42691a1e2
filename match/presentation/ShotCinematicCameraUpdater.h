#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallState.h"

// After the kick the shooter's look-at point slides from the goal towards the ball's x, so the view turns
// with the shot; back at the spot it returns to the goal.
class ShotCinematicCameraUpdater : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Transform> goalTargetLookAtTransform;
    engine::Ref<engine::Transform> movableLookAtTarget;
    engine::AnimationCurve cameraTransitionCurve;

    BallState currentBallState = BallState::OutOfPhysicBorders;
    engine::RoutineHandle transitionRoutine;
    engine::Ref<BallPhysicsController> ballPhysicsController;

    static constexpr float TransitionMaxSeconds = 1.0f;
    static constexpr float EndDistanceZ = 1.0f;  // the slide ends once the ball is this close to the goal

    void SetActiveBall(BallPhysicsController* ball);

protected:
    void Update() override;

private:
    engine::Routine Transition();
    void StopTransition();
};
