/*
 * Samples the shakes at the pose before offsets, so a shake's own displacement does not alter its
 * distance falloff; rotation is left untouched.
 */
#include "engine/render/CameraShakeListener.h"

#include "engine/render/CameraImpulseManager.h"

namespace engine {

void CameraShakeListener::AddImpulseOffset(const CameraBrain& /*brain*/, const CameraPose& pose,
                                           float /*deltaTime*/, Vector3& positionOffset,
                                           Quaternion& /*rotationOffset*/) {
    positionOffset += CameraImpulseManager::Current().GetImpulseAt(pose.position, channelMask_) * gain_;
}

}  // namespace engine
