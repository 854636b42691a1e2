/*
 * Moves its own transform along x according to the angle between the goal's forward axis and the
 * line from ball to goal centre. Update recomputes only when BallTracking reports a move from the
 * remembered _ballPosition, which a newly selected position resets.
 */
#include "match/presentation/LookAtUpdater.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "match/model/GameplayCallbacks.h"
#include "match/presentation/BallTracking.h"

void LookAtUpdater::SetBallActive(BallPhysicsController* ball) {
    ballPhysicsController = ball;
}

void LookAtUpdater::OnEnable() {
    GameplayCallbacks::OnPositionSelected.Register<&LookAtUpdater::OnPositionSelected>(this);
}

void LookAtUpdater::OnDisable() {
    GameplayCallbacks::OnPositionSelected.Unregister<&LookAtUpdater::OnPositionSelected>(this);
}

void LookAtUpdater::OnPositionSelected(std::shared_ptr<KickEventData> /*kickEventData*/) {
    // A new spot: the next frame recomputes even when the ball lands where it was.
    _ballPosition = engine::Vector3::Zero();
}

float LookAtUpdater::SidewaysX(engine::Vector3 ball, engine::Vector3 centre, engine::Vector3 forward) {
    const engine::Vector3 d = centre - ball;
    const float lengths = d.magnitude() * forward.magnitude();
    float angle = 0.0f;
    // Below this length the angle stays 0, which avoids dividing by zero. The clamp keeps rounding
    // from pushing acos outside its domain and yielding NaN.
    if (lengths >= 1e-15f)
        angle = std::acos(engine::Mathf::Clamp(engine::Vector3::Dot(d, forward) / lengths, -1.0f, 1.0f)) *
                engine::Mathf::Rad2Deg;
    const float side = d.x >= 0.0f ? 1.0f : -1.0f;
    // Ball at the origin, centre (10, 0, 10), forward (0, 0, 1): the angle is 45 and d.x positive,
    // giving -0.5. With the centre at x -10 it gives 0.5.
    return angle / -90.0f * side;
}

void LookAtUpdater::Update() {
    const BallPhysicsController* ball = ballPhysicsController.Get();
    if (ball == nullptr || !BallTracking::MovedAtSpot(*ball, _ballPosition)) return;
    const engine::Transform* centre = BallTracking::ActiveGoalCentre();
    if (centre == nullptr) return;
    // Stored only once a goal centre is found, so a frame without one leaves the remembered
    // position for the next comparison.
    _ballPosition = BallTracking::BallTransformOf(*ball)->position();
    engine::Vector3 at = transform()->position();
    at.x = SidewaysX(_ballPosition, centre->position(), centre->forward());
    transform()->SetPosition(at);
}
