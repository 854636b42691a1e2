#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraBody.h"
#include "engine/spline/Spline.h"

namespace engine {

// Puts the camera on a track (a spline, carried through its object's transform) at a normalised path
// position: 0 the track's start, 1 its end, by arc length. Without a track the camera stays where it is.
class DollyBody : public CameraBody {
public:
    DollyBody() = default;

    Spline* path() const { return path_.Get(); }
    void SetPath(Spline* path) { path_ = path; }
    // Clamped to 0..1 (not-a-number counts as 0).
    float pathPosition() const { return pathPosition_; }
    void SetPathPosition(float position);
    // Added in the track's local frame at the position (forward along the track, up above it).
    Vector3 pathOffset() const { return pathOffset_; }
    void SetPathOffset(Vector3 offset) { pathOffset_ = offset; }

    void MutatePosition(const VirtualCamera& camera, CameraPose& pose, float deltaTime,
                        bool previousValid) override;

private:
    Ref<Spline> path_;
    float pathPosition_ = 0.0f;
    Vector3 pathOffset_{};
};

}  // namespace engine
