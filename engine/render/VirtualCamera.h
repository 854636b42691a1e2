#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraPose.h"

namespace engine {

class CameraBody;
class CameraConfiner;

// A camera position the brain can cut or blend to: live while enabled on an active object, with a priority
// (the brain films the enabled one of highest priority, the most recently enabled on a tie), a follow
// target, a look-at target and a lens.
//
// Every frame in the cameras phase it works out its pose from its own transform: the body on its object
// (FollowBody, DollyBody) places it, the CameraConfiner on its object (if enabled) keeps it in a box, and
// the look-at target turns it to face that target (without one it keeps its rotation). The pose is
// written back to its transform, so with no target it simply stays where it last was.
class VirtualCamera : public Behaviour {
public:
    VirtualCamera() = default;

    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    Transform* follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    Transform* lookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }
    const LensSettings& lens() const { return lens_; }
    LensSettings& lens() { return lens_; }
    void SetLens(const LensSettings& lens) { lens_ = lens; }

    // The first enabled body and confiner on this object, or null.
    CameraBody* body() const;
    CameraConfiner* confiner() const;

    // The pose of the last update (the transform's pose before the first).
    CameraPose state() const;
    // The next update jumps to its target instead of damping towards it.
    void InvalidatePreviousState() { previousValid_ = false; }
    // Grows each time the camera is enabled; the newest wins a tie of priorities.
    std::uint64_t activationOrder() const { return activation_; }

    // Called by the camera system once per frame.
    void UpdatePose(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    LensSettings lens_;
    CameraPose state_;
    bool hasState_ = false;
    bool previousValid_ = false;
    std::uint64_t activation_ = 0;
};

}  // namespace engine
