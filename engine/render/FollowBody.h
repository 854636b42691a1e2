#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/CameraBody.h"

namespace engine {

// Keeps the camera at an offset from its follow target, catching up with damping. Without a follow target
// the camera stays where it is.
class FollowBody : public CameraBody {
public:
    // The frame the offset is given in: world axes, the target's heading (its turn about world up), or
    // the target's full rotation.
    enum class BindingMode { WorldSpace, LockToTargetWithWorldUp, LockToTarget };

    FollowBody() = default;

    Vector3 followOffset() const { return followOffset_; }
    void SetFollowOffset(Vector3 offset) { followOffset_ = offset; }
    BindingMode bindingMode() const { return bindingMode_; }
    void SetBindingMode(BindingMode mode) { bindingMode_ = mode; }
    // Seconds to close 99 % of a gap along each axis of the binding frame; 0 follows rigidly. Negative
    // values count as 0.
    float xDamping() const { return damping_.x; }
    float yDamping() const { return damping_.y; }
    float zDamping() const { return damping_.z; }
    void SetDamping(float x, float y, float z);

    // The world position the offset asks for right now, or the given fallback without a target.
    Vector3 DesiredPosition(const VirtualCamera& camera, Vector3 fallback) const;

    void MutatePosition(const VirtualCamera& camera, CameraPose& pose, float deltaTime,
                        bool previousValid) override;

    // The part of a gap closed in one step of deltaTime with this damping time.
    static float DampFactor(float damping, float deltaTime);

private:
    Quaternion BindingRotation(const VirtualCamera& camera) const;

    Vector3 followOffset_{0.0f, 0.0f, -10.0f};
    Vector3 damping_{1.0f, 1.0f, 1.0f};
    BindingMode bindingMode_ = BindingMode::WorldSpace;
};

}  // namespace engine
