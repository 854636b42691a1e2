#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

// Keeps a virtual camera's position inside a box: an axis-aligned box in the world, or a box in an
// object's local space (a box collider's centre and size on its object), which moves and turns with it.
// Without a box, or when the box's object is gone, it confines nothing.
class CameraConfiner : public Behaviour {
public:
    CameraConfiner() = default;

    void SetBoundingBox(const Bounds& worldBox);
    void SetBoundingBox(Transform* frame, const Bounds& localBox);
    void ClearBoundingBox() { hasBox_ = false; }
    bool hasBoundingBox() const { return hasBox_; }
    const Bounds& boundingBox() const { return box_; }
    Transform* boundingFrame() const { return frame_.Get(); }

    // The nearest point inside the box (the point itself when inside or when nothing confines).
    Vector3 Confine(Vector3 position) const;

private:
    Bounds box_;
    Ref<Transform> frame_;
    bool hasBox_ = false;
    bool framed_ = false;
};

}  // namespace engine
