/*
 * Copies the ball's position and rotation to its own transform when the ball has moved at its
 * spot. Only position is compared, so a turn in place is not copied.
 */
#include "match/presentation/CameraFollowUpdater.h"

#include "match/presentation/BallTracking.h"

void CameraFollowUpdater::SetBallActive(BallPhysicsController* ball) {
    ballPhysicsController = ball;
}

void CameraFollowUpdater::Update() {
    const BallPhysicsController* ball = ballPhysicsController.Get();
    if (ball == nullptr || !BallTracking::MovedAtSpot(*ball, _ballPosition)) return;
    const engine::Transform* at = BallTracking::BallTransformOf(*ball);
    _ballPosition = at->position();
    _ballRotation = at->rotation();
    transform()->SetPositionAndRotation(_ballPosition, _ballRotation);
}
