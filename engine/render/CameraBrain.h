#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/CameraPose.h"

namespace engine {

class Camera;
class VirtualCamera;

enum class CameraBlendStyle { Cut, EaseInOut };

// How the brain moves to a newly live camera: at once, or easing in and out over `time` seconds.
struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;
};

// A blend in progress: from the pose the brain had when the live camera changed, to the live camera's
// pose as it moves.
struct CameraBlend {
    CameraPose from{};
    CameraBlendDefinition definition{};
    float elapsed = 0.0f;
    // 0 at the start, 1 at the end, easing in and out.
    float weight() const;
};

// Drives the Camera on its object from the virtual cameras. Its live camera is the enabled virtual camera
// of highest priority (the most recently enabled on a tie) whose layer its camera draws. When the live
// camera changes it blends from its current pose with the default blend (the very first live camera is a
// cut); with no live camera its pose stays as it was. The result goes to its object's transform and its
// camera's lens, plus the offsets of the enabled impulse listeners (shakes), which never build up in the
// pose itself. Steps in the cameras phase with the scaled frame time.
class CameraBrain : public Behaviour {
public:
    CameraBrain() = default;

    const CameraBlendDefinition& defaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(const CameraBlendDefinition& blend) { defaultBlend_ = blend; }

    VirtualCamera* activeVirtualCamera() const { return active_.Get(); }
    bool IsLive(const VirtualCamera* camera) const;
    bool IsBlending() const { return blend_.has_value(); }
    // The running blend, or null.
    const CameraBlend* activeBlend() const { return blend_ ? &*blend_ : nullptr; }
    // The pose filmed (before impulse offsets), and whether there is one yet.
    const CameraPose& pose() const { return pose_; }
    bool hasPose() const { return hasPose_; }
    // The impulse offsets added this frame.
    Vector3 impulsePositionOffset() const { return impulsePosition_; }
    Quaternion impulseRotationOffset() const { return impulseRotation_; }

    // Called by the camera system once per frame.
    void UpdateBrain(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VirtualCamera* ChooseLive() const;
    void Apply(float deltaTime);

    CameraBlendDefinition defaultBlend_;
    Ref<VirtualCamera> active_;
    std::optional<CameraBlend> blend_;
    CameraPose pose_;
    bool hasPose_ = false;
    Vector3 impulsePosition_{};
    Quaternion impulseRotation_ = Quaternion::Identity();
};

}  // namespace engine
