/*
 * Moves the ball along its spline in fixed steps and computes the same flight in advance. The
 * flight, the flight time and the prediction list all step through Advance, so they agree only for
 * an equal time step and Power. predictedRate is the distance at which the flight hands over, so
 * the goal plane search that sets it must run before the flight time is asked for and before the
 * flight starts. However the flight loop ends, by arrival or because another class cleared
 * canFollow, FinishFlight then notifies the listeners.
 */
#include "match/ball/BallSplineController.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/SplineFollower.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"

void BallSplineController::Awake() {
    // The spline is this object's own; a scene that forgot it gets an empty one rather than a crash.
    if (GetComponent<engine::Spline>() == nullptr) gameObject()->AddComponent<engine::Spline>();
}

void BallSplineController::OnEnable() {
    spline_ = GetComponent<engine::Spline>();
}

void BallSplineController::CalculateWayPointDistances(const KickEventData& kick) {
    totalSplineDistance = spline_ ? spline_->Length() : 0.0f;
    // A spline of 30 m with its top at 0.4 rises for 12 m and falls for 18 m. EvaluateSpeed and
    // Advance read these fields, so this must run before either.
    distanceUntilTopMostPoint = totalSplineDistance * kick.topMostPointNormalizedOnCurve;
    speedToDistanceCurrent = distanceUntilTopMostPoint * speedToDistanceMultiplier + 1.0f;
}

float BallSplineController::EvaluateSpeed(float distance) const {
    const float top = distanceUntilTopMostPoint;
    // For a distance of 0 or more, this test also rules out a top of 0 as divisor. With a top at
    // 12 m of 30 m, 3 m reads the rising curve at 0.25 and 21 m reads the falling one at 0.5.
    if (distance < top) return speedCurveUp.Evaluate(distance / top);
    const float fall = totalSplineDistance - top;
    // A top-most point at the very end leaves no falling part: the ball is at its end there.
    return speedCurveDown.Evaluate(fall > 0.0f ? (distance - top) / fall : 1.0f);
}

float BallSplineController::Advance(float d, float power, float dt, float& s) const {
    // The speed is taken at the start of the step and held throughout it, so another dt gives a
    // slightly different flight. It goes back to the caller without Power.
    s = EvaluateSpeed(d);
    return d + s * speedToDistanceCurrent * power * dt;
}

namespace {

// Inside the destination marker: within 5 cm of its centre on each of its own axes.
bool InsideMarkerBox(engine::Vector3 local) {
    return std::fabs(local.x) < 0.05f && std::fabs(local.y) < 0.05f && std::fabs(local.z) < 0.05f;
}

}  // namespace

bool BallSplineController::ColliderContainsPoint(const engine::Transform& marker, engine::Vector3 point,
                                                 bool enabled) {
    return enabled && InsideMarkerBox(marker.InverseTransformPoint(point));
}

void BallSplineController::SampleSplinePathToGoalPlaneAndSetInternalPredictionRate(
    const KickEventData& kick) {
    if (ballDestinationGatePlane)
        ballDestinationGatePlane->SetPosition(kick.ballDestinationGatePlanePosition);
    const float length = spline_ ? spline_->Length() : 0.0f;
    // The whole length is the fallback when the spline or the marker is missing, so the ball then
    // flies to the end.
    predictedRate = length;
    if (!spline_ || !ballDestinationGatePlane) return;
    // Neither object moves during the search: their matrices are taken once, not per sample.
    const engine::Matrix4x4 splineToWorld = transform()->localToWorldMatrix();
    const engine::Matrix4x4 worldToMarker = ballDestinationGatePlane->worldToLocalMatrix();
    // The point tested is the one sampled in the step before, so the result is the distance of the first
    // centimetre sample inside the marker, or the last one below the length.
    engine::Vector3 p = engine::Vector3::Zero();
    for (float a = 0.0f; a < length; a += GoalPlaneSearchStep) {
        if (InsideMarkerBox(worldToMarker.MultiplyPoint3x4(p))) break;
        predictedRate = a;
        p = splineToWorld.MultiplyPoint3x4(spline_->GetLocationAtDistance(a));
    }
}

float BallSplineController::GetTimeToPredictedPosition(const KickEventData& kick) {
    CalculateWayPointDistances(kick);
    if (predictedRate <= 0.0f) return 0.0f;
    const float dt = kick.SimulationDt();
    // A step of 0 would leave d and t unchanged and the loop would never end; the negated test
    // also catches NaN.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        engine::Log::Error("BallSplineController: the shot has no simulation step; no flight time");
        return 0.0f;
    }
    float d = 0.0f, t = 0.0f, s = 0.0f;
    // The time is counted in whole steps: at 0.4 m a step, a destination 1 m away takes three
    // steps, 0.06 s with a dt of 0.02.
    do {
        d = Advance(d, kick.Power, dt, s);
        t += dt;
        if (t >= MaxFlightSeconds && d < predictedRate) {
            // A speed curve at 0 never gets there: hand over where the ball stands after the longest flight.
            engine::Log::Warning("BallSplineController: the flight does not reach its destination in " +
                                 std::to_string(MaxFlightSeconds) + " s; it hands over at " +
                                 std::to_string(d) + " m of " + std::to_string(predictedRate) + " m");
            // Lowered so that Flight hands over at the same distance that this time was computed
            // for.
            predictedRate = d;
            break;
        }
    } while (d < predictedRate);
    return t;
}

std::vector<SpinePrediction> BallSplineController::ComputeSpinePredictionsForKick(const KickEventData& kick) {
    std::vector<SpinePrediction> predictions;
    CalculateWayPointDistances(kick);
    const float dt = kick.SimulationDt();
    if (kick.TimeToGoalPlane < 0.0f || !spline_) return predictions;
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        engine::Log::Error("BallSplineController: the shot has no simulation step; no predictions");
        return predictions;
    }
    auto append = [&](float distance, float atTime) {
        const engine::CurveSample sample = spline_->GetSampleAtDistance(distance);
        predictions.push_back({atTime, sample.location, sample.tangent});
    };
    float d = 0.0f, t = 0.0f, s = 0.0f;
    // Each point is stored before its step, so the list begins at distance 0 and time 0. It ends
    // at the goal plane time or at the spline's end, whichever comes first.
    while (t <= kick.TimeToGoalPlane) {
        // The time step is compared as a distance margin here; it only moves the last point.
        if (d + dt < totalSplineDistance) {
            append(d, t);
            d = Advance(d, kick.Power, dt, s);
            t += dt;
        } else {
            append(totalSplineDistance, t);
            break;
        }
    }
    return predictions;
}

void BallSplineController::StartFollowing(std::shared_ptr<KickEventData> kick) {
    if (!kick) return;
    if (flight_.IsRunning()) {
        engine::Log::Warning("BallSplineController: a new flight replaces the one still running");
        // A stopped flight does not reach FinishFlight, so no OnPredictionReached is sent for it.
        StopRoutine(flight_);
    }
    CalculateWayPointDistances(*kick);
    currentDistanceInSpline = 0.0f;
    currentSpeed_ = kick->Power;
    // Must be set before the routine starts, or the loop would be skipped and the flight would
    // finish at once.
    canFollow = true;
    flight_ = StartRoutine(Flight(std::move(kick)));
}

engine::Routine BallSplineController::Flight(std::shared_ptr<KickEventData> kick) {
    const float dt = engine::Time::fixedDeltaTime();
    float flown = 0.0f;
    while (canFollow) {
        float s = 0.0f;
        currentDistanceInSpline = Advance(currentDistanceInSpline, kick->Power, dt, s);
        currentSpeed_ = s * kick->Power;
        flown += dt;
        const float length = spline_ ? spline_->Length() : 0.0f;
        if (currentDistanceInSpline < 0.0f || currentDistanceInSpline > length) {
            if (stopAction == StopActionType::Loop) {
                currentDistanceInSpline = 0.0f;
            } else {
                // The ball leaves along the direction of the step before, which pathRotation still holds.
                if (ballPhysicsController) ballPhysicsController->OnSplineSimulationEnded();
                canFollow = false;
                break;
            }
        }
        PlaceFollower(false);
        // Updated before the hand-over below, because BallPhysicsController takes its flight
        // direction from this rotation.
        if (pathRotation && spline_) pathRotation->SetRotation(currentSample.rotation);
        if (currentDistanceInSpline >= predictedRate || flown >= MaxFlightSeconds) {
            if (currentDistanceInSpline < predictedRate)
                engine::Log::Warning(
                    "BallSplineController: the flight ran out of time before its destination");
            // Puts the used destination out of reach, so it cannot cut short a later flight that
            // starts without a new search.
            predictedRate = std::numeric_limits<float>::max();
            if (ballPhysicsController) ballPhysicsController->OnSplineSimulationEnded();
            canFollow = false;
            break;
        }
        co_await engine::NextFixedStep{};
    }
    FinishFlight(kick);
}

void BallSplineController::FinishFlight(const std::shared_ptr<KickEventData>& kick) {
    const engine::Quaternion rotation = GetPathRotation();
    if (pathRotation) pathRotation->SetRotation(rotation);
    // Sent last, when pathRotation is final. After a normal hand-over the ball is already in
    // Physics and ignores it; a ball waiting for a catch or for physics acts on it.
    GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
}

engine::Quaternion BallSplineController::GetPathRotation() {
    if (!spline_) return engine::Quaternion::Identity();
    // The last step can overshoot the end, so the distance is cut to the length and the rotation
    // is that of the end point.
    if (currentDistanceInSpline > spline_->Length()) currentDistanceInSpline = spline_->Length();
    return spline_->GetSampleAtDistance(currentDistanceInSpline).rotation;
}

void BallSplineController::PlaceFollower(bool forceNonSmoothRotation) {
    if (!spline_) return;
    // Stored even without a follower, since Flight takes the path's rotation from it.
    currentSample = spline_->GetSampleAtDistance(currentDistanceInSpline);
    if (!Follower) return;
    // Sample locations are in the spline's own space and need this transform to become world
    // positions.
    Follower->SetPosition(transform()->TransformPoint(currentSample.location));
    SplineFollower::TurnFollower(*Follower, currentSample.rotation, smoothRotation && !forceNonSmoothRotation,
                                 rotationSpeed);
}

void BallSplineController::RewindLastFrame(int count) {
    // Every rewound step uses the latest speed: at 20 m/s and a step of 0.02 s, each takes the
    // ball back 0.4 m.
    for (int i = 0; i < count; ++i) currentDistanceInSpline -= engine::Time::fixedDeltaTime() * currentSpeed_;
    PlaceFollower(false);
}

void BallSplineController::SetFollowerTransform(engine::Transform* follower, float normalisedStartPosition) {
    Follower = follower;
    // This can be called before OnEnable has fetched the spline.
    if (!spline_) spline_ = GetComponent<engine::Spline>();
    currentDistanceInSpline = spline_ ? spline_->Length() * normalisedStartPosition : 0.0f;
    // Forces the rotation at once; smoothing would turn the follower slowly from its old pose.
    PlaceFollower(true);
}

float BallSplineController::GetDistanceToFirstWayPoint() const {
    if (!spline_ || spline_->curves().empty()) return 0.0f;
    return spline_->curves().front().Length();
}

float BallSplineController::GetProgress() const {
    const float length = spline_ ? spline_->Length() : 0.0f;
    // Without a spline, or with one of zero length, the progress is 0 rather than a division by
    // zero.
    return length > 0.0f ? currentDistanceInSpline / length : 0.0f;
}
