/*
 * Builds a half-space from the object's current transform on each call.
 */
#include "engine/physics/PlaneCollider.h"

#include "engine/core/Transform.h"

namespace engine {

geometry::Shape PlaneCollider::WorldShape() const {
    geometry::Shape shape;
    shape.kind = geometry::ShapeKind::HalfSpace;
    shape.a = transform()->position();
    shape.normal = Vector3::Normalize(transform()->up());
    // A zero normal has no direction, so a degenerate axis falls back to Vector3::Up().
    if (shape.normal == Vector3::Zero()) shape.normal = Vector3::Up();
    return shape;
}

}  // namespace engine
