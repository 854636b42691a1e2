#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/spline/CurveSample.h"
#include "engine/spline/Spline.h"
#include "engine/tween/AnimationCurve.h"
#include "match/ball/SpinePrediction.h"

class BallPhysicsController;
class KickEventData;

// Carries the ball along the shot's spline, one physics step at a time, at a speed that follows one curve
// up to the path's top-most point and another after it. Before the ball moves it answers, once per shot,
// where along the spline the ball meets the shot's destination on the goal plane, how long it needs to get
// there and where it is at every simulation step until then; the keeper, the wall check and the outcome
// read those answers. At the destination (or the spline's end) it hands the ball to rigid-body physics and
// raises OnPredictionReached.
//
// The spline is a component of this object, whose transform the scene keeps at the world origin,
// unrotated and unscaled, so that the spline's coordinates are world coordinates. Main thread only.
class BallSplineController : public engine::Behaviour {
public:
    using SpinePrediction = ::SpinePrediction;
    enum class StopActionType { Stop = 0, Loop = 1 };

    // A flight or an estimate stops after this much flight time, whatever the speed curves say.
    static constexpr float MaxFlightSeconds = 10.0f;
    // The goal-plane search walks the spline in steps of this many metres.
    static constexpr float GoalPlaneSearchStep = 0.01f;

    // Scene data.
    StopActionType stopAction = StopActionType::Stop;
    engine::Ref<engine::Transform> Follower;
    bool smoothRotation = true;
    float rotationSpeed = 3.0f;
    engine::Ref<engine::Transform> pathRotation;  // always turned to the spline's orientation at the ball
    float speedToDistanceMultiplier = 0.01f;
    engine::AnimationCurve speedCurveUp;    // speed factor before the top-most point, over 0..1
    engine::AnimationCurve speedCurveDown;  // and after it
    engine::Ref<BallPhysicsController> ballPhysicsController;
    engine::Ref<engine::Transform> ballDestinationGatePlane;  // marker moved to the shot's destination

    // Per shot.
    float currentDistanceInSpline = 0.0f;
    float distanceUntilTopMostPoint = 0.5f;
    float totalSplineDistance = 1.0f;
    float speedToDistanceCurrent = 0.0f;
    engine::CurveSample currentSample;
    bool canFollow = true;
    float predictedRate = 0.0f;  // distance along the spline at which the flight hands over

    engine::Transform* PathRotation() const { return pathRotation.Get(); }
    engine::Spline* Spline() const { return spline_.Get(); }
    float CurrentSpeed() const { return currentSpeed_; }

    // The three estimates of a shot, in this order (the shot record runs them).
    void SampleSplinePathToGoalPlaneAndSetInternalPredictionRate(const KickEventData& kick);
    float GetTimeToPredictedPosition(const KickEventData& kick);
    std::vector<SpinePrediction> ComputeSpinePredictionsForKick(const KickEventData& kick);

    // Ball contact: the flight starts and runs its first step at once, then one step per physics step.
    void StartFollowing(std::shared_ptr<KickEventData> kick);
    // The flight ends at its next step without a hand-over (OnPredictionReached is still raised).
    void StopFollowing() { canFollow = false; }
    // Moves the ball back `count` physics steps at the current speed.
    void RewindLastFrame(int count);
    // The spline's orientation at the ball; a distance past the end is first clamped to the end.
    engine::Quaternion GetPathRotation();
    void PlaceFollower(bool forceNonSmoothRotation);

    float EvaluateSpeed(float distance) const;
    void CalculateWayPointDistances(const KickEventData& kick);
    static bool ColliderContainsPoint(const engine::Transform& marker, engine::Vector3 point, bool enabled);

    void SetFollowerTransform(engine::Transform* follower, float normalisedStartPosition);
    float GetDistanceToFirstWayPoint() const;
    float GetProgress() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Flight(std::shared_ptr<KickEventData> kick);
    // One step of length dt from distance d at the shot's power; the speed factor used comes back in s.
    float Advance(float d, float power, float dt, float& s) const;
    void FinishFlight(const std::shared_ptr<KickEventData>& kick);

    engine::Ref<engine::Spline> spline_;
    float currentSpeed_ = 0.0f;
    engine::RoutineHandle flight_;
};
