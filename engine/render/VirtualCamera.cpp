/*
 * Registers a virtual camera with the camera system while it is enabled and works out its pose on
 * each update. UpdatePose starts from the transform and writes the result back, so each update
 * builds on the one before. The finished pose is also kept for state() to return.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraBody.h"
#include "engine/render/CameraConfiner.h"
#include "engine/render/CameraSystem.h"

namespace engine {
namespace {

template <class T>
T* FirstEnabled(const GameObject* go) {
    for (T* item : go->GetComponents<T>())
        if (item->enabled()) return item;
    return nullptr;
}

}  // namespace

void VirtualCamera::OnEnable() {
    CameraSystem& system = CameraSystem::Current();
    activation_ = system.NextActivation();
    // A pose from before the camera was disabled must not count as the previous one.
    previousValid_ = false;
    system.virtualCameras.Add(this);
}

void VirtualCamera::OnDisable() {
    if (CameraSystem* system = CameraSystem::Find()) system->virtualCameras.Remove(this);
}

CameraBody* VirtualCamera::body() const {
    return FirstEnabled<CameraBody>(gameObject());
}

CameraConfiner* VirtualCamera::confiner() const {
    return FirstEnabled<CameraConfiner>(gameObject());
}

CameraPose VirtualCamera::state() const {
    if (hasState_) return state_;
    return {transform()->position(), transform()->rotation(), lens_};
}

void VirtualCamera::UpdatePose(float deltaTime) {
    CameraPose pose{transform()->position(), transform()->rotation(), lens_};
    if (CameraBody* placing = body()) placing->MutatePosition(*this, pose, deltaTime, previousValid_);
    // Confining comes before aiming, so the rotation is worked out from the final position.
    if (CameraConfiner* box = confiner()) pose.position = box->Confine(pose.position);
    if (const Transform* target = lookAt()) {
        const Vector3 toTarget = target->position() - pose.position;
        // Closer than about 0.00001 units there is no usable direction, and the rotation is kept.
        if (toTarget.sqrMagnitude() > 1e-10f)
            pose.rotation = Quaternion::LookRotation(toTarget, Vector3::Up());
    }
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    state_ = pose;
    hasState_ = true;
    previousValid_ = true;
}

}  // namespace engine
