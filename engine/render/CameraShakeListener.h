#pragma once

#include "engine/render/CameraImpulseListener.h"

namespace engine {

// The listener that brings the impulse sources' shakes to the camera: each frame it adds the summed
// displacement of the running shakes on its channels, where the filmed pose stands, scaled by its gain.
class CameraShakeListener : public CameraImpulseListener {
public:
    int channelMask() const { return channelMask_; }
    void SetChannelMask(int mask) { channelMask_ = mask; }
    float gain() const { return gain_; }
    void SetGain(float gain) { gain_ = gain; }

    void AddImpulseOffset(const CameraBrain& brain, const CameraPose& pose, float deltaTime,
                          Vector3& positionOffset, Quaternion& rotationOffset) override;

private:
    int channelMask_ = 1;
    float gain_ = 1.0f;
};

}  // namespace engine
