/*
 * Builds the world-space box that queries test from the local centre and size, afresh on each
 * call, so it follows the transform as it stands.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    // Not-a-number fails the comparison as well, so it becomes 0 like a negative.
    for (int i = 0; i < 3; ++i) size[i] = size[i] > 0.0f ? size[i] : 0.0f;
    size_ = size;
}

geometry::Shape BoxCollider::WorldShape() const {
    Vector3 scale = transform()->lossyScale();
    Quaternion rotation = transform()->rotation();
    geometry::Shape shape;
    shape.kind = geometry::ShapeKind::Box;
    shape.a = transform()->TransformPoint(center_);
    shape.axes[0] = rotation * Vector3::Right();
    shape.axes[1] = rotation * Vector3::Up();
    shape.axes[2] = rotation * Vector3::Forward();
    // A mirroring scale must not give negative extents: size 3 at scale -2 yields 3.
    shape.half =
        Vector3(std::fabs(size_.x * scale.x), std::fabs(size_.y * scale.y), std::fabs(size_.z * scale.z)) *
        0.5f;
    return shape;
}

float BoxCollider::Volume() const {
    Vector3 h = WorldShape().half;
    return 8.0f * h.x * h.y * h.z;
}

}  // namespace engine
