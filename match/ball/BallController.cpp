/*
 * Waits for the match initialiser to report ready, then hands this ball to it; enabling the object
 * starts the wait, unless one is still running.
 */
#include "match/ball/BallController.h"

#include "match/Initialiser.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"

BallPhysicsController* BallController::PhysicsController() const {
    return physicsController.Get();
}

BallSplineController* BallController::SplineController() const {
    return splineController.Get();
}

void BallController::OnEnable() {
    if (!announce_.IsRunning()) announce_ = StartRoutine(AnnounceWhenInitialised());
}

engine::Routine BallController::AnnounceWhenInitialised() {
    const engine::WaitUntil initialised{[] {
        const Initialiser* initialiser = Initialiser::instance();
        return initialiser != nullptr && initialiser->IsInitialzed();
    }};
    co_await initialised;
    // Looked up again and tested for null, because the wait's lambda passes no pointer on.
    if (Initialiser* initialiser = Initialiser::instance()) initialiser->OnBallBecameActive(this);
}
