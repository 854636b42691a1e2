#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class BallPhysicsController;
class BallSplineController;

// The ball of the scene as the match sees it: once the match initialiser is ready, the ball announces
// itself to it (and through it to the cameras, the input and the kick controller).
class BallController : public engine::Behaviour {
public:
    engine::Ref<BallPhysicsController> physicsController;
    engine::Ref<BallSplineController> splineController;

    BallPhysicsController* PhysicsController() const;
    BallSplineController* SplineController() const;

protected:
    void OnEnable() override;

private:
    engine::Routine AnnounceWhenInitialised();
    engine::RoutineHandle announce_;
};
