/*
 * Moves a camera pose towards an offset point beside the follow target. Each update works out the
 * desired point, measures the gap in the binding frame, shrinks it by a time-based factor per axis
 * and adds the result to the pose.
 */
#include "engine/render/FollowBody.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

void FollowBody::SetDamping(float x, float y, float z) {
    auto nonNegative = [](float v) { return v > 0.0f ? v : 0.0f; };
    damping_ = {nonNegative(x), nonNegative(y), nonNegative(z)};
}

float FollowBody::DampFactor(float damping, float deltaTime) {
    // The negated test also catches not-a-number. It comes before the time test, so a rigid follow
    // closes its gap even in a zero-length frame.
    if (!(damping > 0.0f)) return 1.0f;
    if (!(deltaTime > 0.0f)) return 0.0f;
    // ln(100): after `damping` seconds one hundredth of the gap is left.
    constexpr float kLogResidual = 4.60517019f;
    // With damping 1 and a step of 0.5 this gives about 0.9. Two such steps leave 0.1 x 0.1 =
    // 0.01, the same as one full second, so the frame rate doesn't change the speed.
    return 1.0f - std::exp(-kLogResidual * deltaTime / damping);
}

Quaternion FollowBody::BindingRotation(const VirtualCamera& camera) const {
    const Transform* target = camera.follow();
    if (target == nullptr) return Quaternion::Identity();
    switch (bindingMode_) {
        case BindingMode::WorldSpace:
            return Quaternion::Identity();
        case BindingMode::LockToTargetWithWorldUp:
            // Pitch and roll are dropped, so a tilting target doesn't swing the offset up or down.
            return Quaternion::Euler(0.0f, target->eulerAngles().y, 0.0f);
        case BindingMode::LockToTarget:
            return target->rotation();
    }
    return Quaternion::Identity();
}

Vector3 FollowBody::DesiredPosition(const VirtualCamera& camera, Vector3 fallback) const {
    const Transform* target = camera.follow();
    return target ? target->position() + BindingRotation(camera) * followOffset_ : fallback;
}

void FollowBody::MutatePosition(const VirtualCamera& camera, CameraPose& pose, float deltaTime,
                                bool previousValid) {
    if (camera.follow() == nullptr) return;
    const Vector3 desired = DesiredPosition(camera, pose.position);
    // Without a valid earlier pose there is nothing to damp from, so the camera jumps straight to
    // the point.
    if (!previousValid) {
        pose.position = desired;
        return;
    }
    // Damp each axis of the binding frame on its own.
    const Quaternion frame = BindingRotation(camera);
    Vector3 gap = Quaternion::Inverse(frame) * (desired - pose.position);
    gap.x *= DampFactor(damping_.x, deltaTime);
    gap.y *= DampFactor(damping_.y, deltaTime);
    gap.z *= DampFactor(damping_.z, deltaTime);
    pose.position += frame * gap;
}

}  // namespace engine
