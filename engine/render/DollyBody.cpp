/*
 * Turns a stored path fraction into a world position for the camera pose.
 */
#include "engine/render/DollyBody.h"

#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"

namespace engine {

void DollyBody::SetPathPosition(float position) {
    pathPosition_ = position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f;
}

void DollyBody::MutatePosition(const VirtualCamera&, CameraPose& pose, float, bool) {
    const Spline* track = path_.Get();
    if (track == nullptr) return;
    // Arc length keeps spacing even: 0.25 on a track of length 40 samples at distance 10.
    const CurveSample sample = track->GetSampleAtDistance(pathPosition_ * track->Length());
    pose.position = track->transform()->TransformPoint(sample.location + sample.rotation * pathOffset_);
}

}  // namespace engine
