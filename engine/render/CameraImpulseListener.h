#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraPose.h"

namespace engine {

class CameraBrain;

// The place where camera shakes join the rig. A listener component derives from this; while it is enabled
// every brain asks it, each frame after blending, for the offset to add on top of the filmed pose. The
// offsets go to the camera only, never into the brain's pose, so a shake cannot drift the view. A listener
// that should only shake one virtual camera compares brain.activeVirtualCamera() with its own.
class CameraImpulseListener : public Behaviour {
public:
    // Add to positionOffset (world metres) and compose onto rotationOffset (applied before the pose's
    // rotation: final = rotationOffset * pose.rotation).
    virtual void AddImpulseOffset(const CameraBrain& brain, const CameraPose& pose, float deltaTime,
                                  Vector3& positionOffset, Quaternion& rotationOffset) = 0;

protected:
    CameraImpulseListener() = default;
    // Registration happens here; derived listeners use the two hooks below instead.
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnListenerEnable() {}
    virtual void OnListenerDisable() {}
};

}  // namespace engine
