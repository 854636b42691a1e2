/*
 * Fits the camera to the screen once in Start, then adjusts its distance while the ball waits for
 * a kick. Start writes only y of the follow offset and Update only z, so neither undoes the other.
 */
#include "match/presentation/CameraFovUpdater.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "match/presentation/BallTracking.h"

void CameraFovUpdater::SetActiveBall(BallPhysicsController* ball) {
    ballPhysicsController = ball;
}

// Looks the body up on first use and keeps it; a failed lookup is tried again on the next call.
engine::FollowBody* CameraFovUpdater::Transposer() {
    if (!_transposer)
        if (const engine::VirtualCamera* camera = vcam.Get())
            _transposer = camera->gameObject()->GetComponent<engine::FollowBody>();
    return _transposer.Get();
}

void CameraFovUpdater::Start() {
    if (engine::VirtualCamera* camera = vcam.Get()) camera->lens().fieldOfView = fovAspectSetting.Value();
    if (engine::FollowBody* body = Transposer()) {
        engine::Vector3 offset = body->followOffset();
        offset.y = transposeYSetting.Value();
        body->SetFollowOffset(offset);
    }
}

void CameraFovUpdater::Update() {
    const BallPhysicsController* ball = ballPhysicsController.Get();
    if (ball == nullptr || ball->BallState() != BallState::ReadyForKick) return;
    const engine::Transform* centre = BallTracking::ActiveGoalCentre();
    if (centre == nullptr) return;
    const float dist =
        engine::Vector3::Distance(BallTracking::BallTransformOf(*ball)->position(), centre->position());
    // Compared with the last distance used, so small moves add up until they pass the tolerance.
    // With the default settings, 10 metres gives z -13 and 20 gives -7.
    if (std::fabs(lastCalculatedDistance - dist) <= DistanceTolerance) return;
    lastCalculatedDistance = dist;
    if (engine::FollowBody* body = Transposer()) {
        engine::Vector3 offset = body->followOffset();
        offset.z = FollowZFor(dist);
        body->SetFollowOffset(offset);
    }
}
