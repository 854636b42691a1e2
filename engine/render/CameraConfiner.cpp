/*
 * Clamps a position to the nearest point of a box, going through the frame's local space when
 * there is one.
 */
#include "engine/render/CameraConfiner.h"

#include "engine/core/Transform.h"

namespace engine {

void CameraConfiner::SetBoundingBox(const Bounds& worldBox) {
    box_ = worldBox;
    frame_.Reset();
    framed_ = false;
    hasBox_ = true;
}

void CameraConfiner::SetBoundingBox(Transform* frame, const Bounds& localBox) {
    box_ = localBox;
    frame_ = frame;
    framed_ = frame != nullptr;
    hasBox_ = true;
}

Vector3 CameraConfiner::Confine(Vector3 position) const {
    if (!hasBox_) return position;
    if (!framed_) return box_.ClosestPoint(position);
    const Transform* frame = frame_.Get();
    // framed_ remembers that the box is local, so once its frame is gone it is not mistaken for a
    // world box.
    if (frame == nullptr) return position;
    return frame->TransformPoint(box_.ClosestPoint(frame->InverseTransformPoint(position)));
}

}  // namespace engine
