#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/CameraPose.h"

namespace engine {

class VirtualCamera;

// Places a virtual camera (its position only; the look-at target turns it). A virtual camera uses the
// first enabled body on its own object.
class CameraBody : public Behaviour {
public:
    // Moves pose.position, which holds the camera's last position. `previousValid` is false on the first
    // update after the camera was enabled (or told to snap): bodies then jump instead of damping.
    virtual void MutatePosition(const VirtualCamera& camera, CameraPose& pose, float deltaTime,
                                bool previousValid) = 0;

protected:
    CameraBody() = default;
};

}  // namespace engine
