/*
 * Sets the lens's field of view once at the start, then keeps its near clip plane in step with how
 * far the camera's z lies above the clipping point's z.
 */
#include "match/presentation/ForceClippingRelativeToPosition.h"

void ForceClippingRelativeToPosition::Start() {
    if (engine::VirtualCamera* camera = virtualCamera.Get())
        camera->lens().fieldOfView = fovAspectSetting.Value();
}

void ForceClippingRelativeToPosition::Update() {
    engine::VirtualCamera* camera = virtualCamera.Get();
    const engine::Transform* cameraAt = actualCamera.Get();
    const engine::Transform* clipAt = clippingPosition.Get();
    if (camera == nullptr || !camera->isActiveAndEnabled() || cameraAt == nullptr || clipAt == nullptr)
        return;
    // Only z counts: camera 20 and point 14 give 6, while 20 and 5 give 15, cut to maxClipping
    // (9.5 by default).
    camera->lens().nearClipPlane = NearClipFor(cameraAt->position().z, clipAt->position().z);
}
