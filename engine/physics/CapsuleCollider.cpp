/*
 * Describes a capsule as a world-space core segment with a radius around it, worked out from the
 * transform on each call, and takes its volume from that same shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius > 0.0f ? radius : 0.0f;
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height > 0.0f ? height : 0.0f;
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider: direction " + std::to_string(axis) + " is not an axis (0, 1 or 2)");
        return;
    }
    direction_ = axis;
}

geometry::Shape CapsuleCollider::WorldShape() const {
    Vector3 scale = transform()->lossyScale();
    float along = std::fabs(scale[direction_]);
    // The remainder wraps to the two other axes: direction 2 gives 0 and 1.
    float across = Mathf::Max(std::fabs(scale[(direction_ + 1) % 3]), std::fabs(scale[(direction_ + 2) % 3]));
    geometry::Shape shape;
    shape.kind = geometry::ShapeKind::Segment;
    shape.radius = radius_ * across;
    // Radius 0.5 and height 2 at scale 1 leave 0.5 on each side of the centre; height 0.5 would
    // give -0.25, so the core shrinks to a point and a sphere remains.
    float halfCore = Mathf::Max(0.0f, height_ * along * 0.5f - shape.radius);
    Vector3 axis;
    axis[direction_] = 1.0f;
    Vector3 centre = transform()->TransformPoint(center_);
    Vector3 worldAxis = transform()->rotation() * axis;
    shape.a = centre - worldAxis * halfCore;
    shape.b = centre + worldAxis * halfCore;
    return shape;
}

float CapsuleCollider::Volume() const {
    geometry::Shape shape = WorldShape();
    float r = shape.radius;
    return Mathf::PI * r * r * ((shape.b - shape.a).magnitude() + 4.0f / 3.0f * r);
}

}  // namespace engine
