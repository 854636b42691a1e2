/*
 * Turns a ball's local centre and radius into a world-space point with a radius, from which the
 * volume is computed as well.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius > 0.0f ? radius : 0.0f;
}

geometry::Shape SphereCollider::WorldShape() const {
    Vector3 scale = transform()->lossyScale();
    geometry::Shape shape;
    shape.kind = geometry::ShapeKind::Point;
    shape.a = transform()->TransformPoint(center_);
    // Absolute values keep mirrored axes positive: scale (-3, 1, 2) turns radius 0.5 into 1.5.
    shape.radius = radius_ * Mathf::Max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return shape;
}

float SphereCollider::Volume() const {
    float r = WorldShape().radius;
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
