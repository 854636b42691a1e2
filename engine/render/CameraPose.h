#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// What a lens does: vertical field of view in degrees and the clip planes in metres.
struct LensSettings {
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000.0f;

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t) {
        return {Mathf::Lerp(a.fieldOfView, b.fieldOfView, t),
                Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t),
                Mathf::Lerp(a.farClipPlane, b.farClipPlane, t)};
    }
};

// Where a camera stands, which way it looks and through which lens.
struct CameraPose {
    Vector3 position{};
    Quaternion rotation = Quaternion::Identity();
    LensSettings lens{};

    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
                LensSettings::Lerp(a.lens, b.lens, t)};
    }
};

}  // namespace engine
