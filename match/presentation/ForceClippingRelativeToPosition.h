#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "match/presentation/AspectSetting.h"

// Moves a view's near clip plane up to a point in the scene (the wall, say), so nothing between the camera
// and that point hides the shot.
class ForceClippingRelativeToPosition : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Transform> clippingPosition;
    engine::Ref<engine::Transform> actualCamera;
    engine::Ref<engine::VirtualCamera> virtualCamera;
    AspectSetting fovAspectSetting;
    float maxClipping = 9.5f;

    static constexpr float MinClipping = 2.0f;

    // The near clip for a camera at z `cameraZ` and a clipping point at z `clippingZ`.
    float NearClipFor(float cameraZ, float clippingZ) const {
        const float difference = cameraZ - clippingZ;
        if (difference <= MinClipping) return MinClipping;
        return difference > maxClipping ? maxClipping : difference;
    }

protected:
    void Start() override;
    void Update() override;
};
