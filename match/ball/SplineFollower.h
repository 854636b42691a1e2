#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "engine/tween/AnimationCurve.h"

// Moves any scene object along this object's spline, at a speed or over a duration, forwards or in
// reverse, stopping or looping at the end. The position runs as an arc-length distance or as a node
// parameter. Main thread only.
class SplineFollower : public engine::Behaviour {
public:
    enum class StopActionType { Stop = 0, Loop = 1 };

    // A speed curve given with SetSpeed shapes the speed for this long.
    static constexpr float SpeedCurveSeconds = 2.0f;

    // Scene data.
    bool Reverse = false;
    bool UpdateInEitorMode = false;
    bool FollowOnEnable = false;
    StopActionType stopAction = StopActionType::Stop;
    std::function<void()> OnPathComplete;  // a Stop follower reached the end
    engine::Ref<engine::Transform> Follower;
    float DurationInSecond = 1.0f;
    bool UseSpeedMode = false;
    float DefaultSpeed = 0.1f;
    bool UseDistance = true;  // rate is a distance; otherwise a node parameter 0..nodeCount-1
    bool LockX = false, LockY = false, LockZ = false;
    bool smoothRotation = true;
    float rotationSpeed = 3.0f;

    // State.
    engine::Ref<engine::Spline> spline;
    float rate = 0.0f;
    bool canFollow = false;
    engine::AnimationCurve speedOverTimeCurve;
    float speedOverTimeModifer = 1.0f;
    float t = 0.0f;  // seconds since SetSpeed
    engine::Ref<engine::Rigidbody> rb;

    float CurrentSpeed() const { return currentSpeed_; }

    void StartFollowing() { canFollow = true; }
    void StopFollowing() { canFollow = false; }
    // A new speed, shaped by the curve (over seconds since this call) for its first SpeedCurveSeconds.
    void SetSpeed(float speed, const engine::AnimationCurve& speedCurve);
    void SetFollowerTransform(engine::Transform* follower, float normalisedStartPosition);
    void RewindLastFrame(int count);
    engine::Quaternion GetPathRotation();
    float GetProgress() const;
    void Reset();
    // Stepping while the scene is edited; only with UpdateInEitorMode and a follower.
    void EditorUpdate();
    void PlaceFollower(bool forceNonSmoothRotation);

    // Turns a follower to an orientation: at once, or by a spherical step of frame time x speed.
    static void TurnFollower(engine::Transform& follower, engine::Quaternion target, bool smooth,
                             float speed);

protected:
    void OnEnable() override;
    void Update() override;

private:
    // The end of the position's range: the length, or the last node's parameter.
    float End() const;
    engine::CurveSample SampleAt(float position) const;
    float StepLength() const;

    float currentSpeed_ = 0.0f;
    bool speedCurveSet_ = false;
};
