#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// The ground: an unbounded plane through the object's position with the object's up axis as its normal.
// Everything behind the plane counts as inside, so nothing can pass through it at any speed.
class PlaneCollider final : public Collider {
public:
    geometry::Shape WorldShape() const override;
    float Volume() const override { return 0.0f; }
};

}  // namespace engine
