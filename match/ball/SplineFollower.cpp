/*
 * Advances rate by one step per frame and puts the follower at the spline sample for it. OnEnable
 * finds the spline on this object and sets the start position; Update, EditorUpdate,
 * SetFollowerTransform and RewindLastFrame change rate and then share PlaceFollower. End and
 * SampleAt both read UseDistance, so that range and sampling use the same unit. SetSpeed restarts
 * the curve time that Update consumes.
 */
#include "match/ball/SplineFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void SplineFollower::TurnFollower(engine::Transform& follower, engine::Quaternion target, bool smooth,
                                  float speed) {
    // The smooth turn covers a share of the remaining angle: 0.02 s at speed 3 covers 6 percent,
    // so it eases towards the target.
    if (smooth)
        follower.SetLocalRotation(
            engine::Quaternion::Slerp(follower.localRotation(), target, engine::Time::deltaTime() * speed));
    else
        follower.SetLocalRotation(target);
}

void SplineFollower::OnEnable() {
    spline = GetComponent<engine::Spline>();
    rate = Reverse ? End() : 0.0f;
    currentSpeed_ = DefaultSpeed;
    if (FollowOnEnable && Follower) StartFollowing();
}

float SplineFollower::End() const {
    if (!spline) return 0.0f;
    if (UseDistance) return spline->Length();
    return spline->nodeCount() > 0 ? static_cast<float>(spline->nodeCount() - 1) : 0.0f;
}

engine::CurveSample SplineFollower::SampleAt(float position) const {
    return UseDistance ? spline->GetSampleAtDistance(position) : spline->GetSample(position);
}

float SplineFollower::StepLength() const {
    const float dt = engine::Time::deltaTime();
    if (UseSpeedMode) return dt * currentSpeed_ * speedOverTimeModifer;
    // No duration: the whole path in one step.
    return DurationInSecond > 0.0f ? dt / DurationInSecond : End();
}

void SplineFollower::Update() {
    if (!canFollow || !spline) return;
    // Once t reaches SpeedCurveSeconds the modifier keeps its last value; it does not return to 1.
    if (speedCurveSet_ && t < SpeedCurveSeconds) {
        speedOverTimeModifer = speedOverTimeCurve.Evaluate(t);
        t += engine::Time::deltaTime();
    }
    const float step = StepLength();
    rate += Reverse ? -step : step;
    if (rate < 0.0f || rate > End()) {
        // Following stops before the callback runs, so a callback may call StartFollowing again
        // and have it last.
        if (stopAction == StopActionType::Stop) {
            StopFollowing();
            if (OnPathComplete) OnPathComplete();
        } else {
            // A loop restarts exactly at the end it began from; the overshoot is dropped.
            rate = Reverse ? End() : 0.0f;
        }
    }
    PlaceFollower(false);
}

void SplineFollower::EditorUpdate() {
    if (!UpdateInEitorMode || !Follower || !spline) return;
    rate += StepLength();
    const float last = spline->nodeCount() > 0 ? static_cast<float>(spline->nodeCount() - 1) : 0.0f;
    // The overshoot is kept here: with four nodes last is 3, and 3.2 becomes 0.2.
    if (rate > last) rate -= last;
    PlaceFollower(false);
}

void SplineFollower::PlaceFollower(bool forceNonSmoothRotation) {
    if (!spline || !Follower) return;
    const engine::CurveSample sample = SampleAt(rate);
    const engine::Vector3 current = Follower->position();
    engine::Vector3 position = transform()->TransformPoint(sample.location);
    if (LockX) position.x = current.x;
    if (LockY) position.y = current.y;
    if (LockZ) position.z = current.z;
    // Applied after the locks, so even a locked height below world zero is raised to zero.
    if (position.y < 0.0f) position.y = 0.0f;
    Follower->SetPosition(position);
    engine::Quaternion target = transform()->rotation() * sample.rotation;
    // Half a turn about the sample's own up axis.
    if (Reverse) target = target * engine::Quaternion::AngleAxis(180.0f, engine::Vector3::Up());
    TurnFollower(*Follower, target, smoothRotation && !forceNonSmoothRotation, rotationSpeed);
}

void SplineFollower::SetSpeed(float speed, const engine::AnimationCurve& speedCurve) {
    speedOverTimeCurve = speedCurve;
    speedCurveSet_ = true;
    t = 0.0f;
    currentSpeed_ = speed;
}

void SplineFollower::SetFollowerTransform(engine::Transform* follower, float normalisedStartPosition) {
    Follower = follower;
    // The spline is fetched here too because this may run before OnEnable, and End needs it.
    if (!spline) spline = GetComponent<engine::Spline>();
    // In reverse, a start of 0.25 on a length of 40 gives rate 30.
    rate = (Reverse ? 1.0f - normalisedStartPosition : normalisedStartPosition) * End();
    PlaceFollower(true);
}

void SplineFollower::RewindLastFrame(int count) {
    for (int i = 0; i < count; ++i) rate -= engine::Time::deltaTime() * currentSpeed_;
    PlaceFollower(false);
}

engine::Quaternion SplineFollower::GetPathRotation() {
    if (!spline) return engine::Quaternion::Identity();
    if (rate > spline->Length()) rate = spline->Length();
    return SampleAt(rate).rotation;
}

float SplineFollower::GetProgress() const {
    const float length = spline ? spline->Length() : 0.0f;
    const float progress = length > 0.0f ? rate / length : 0.0f;
    return Reverse ? 1.0f - progress : progress;
}

void SplineFollower::Reset() {
    OnPathComplete = nullptr;
    StopFollowing();
    rate = 0.0f;
    currentSpeed_ = DefaultSpeed;
}
