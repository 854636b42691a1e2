#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// One control point of a spline, in the spline object's local space. `direction` is the tip of the node's
// direction handle (a point, not a vector): the curve leaves the node towards it, and arrives at the node
// from the mirrored tip (2 x position - direction). `up` tilts the samples' orientation about the tangent.
struct SplineNode {
    Vector3 position;
    Vector3 direction;
    Vector3 up = Vector3::Up();

    constexpr SplineNode() = default;
    constexpr SplineNode(Vector3 position, Vector3 direction) : position(position), direction(direction) {}
    constexpr SplineNode(Vector3 position, Vector3 direction, Vector3 up)
        : position(position), direction(direction), up(up) {}

    // The tip of the handle on the incoming side.
    constexpr Vector3 inverseDirection() const { return 2.0f * position - direction; }

    friend constexpr bool operator==(const SplineNode& a, const SplineNode& b) {
        return a.position == b.position && a.direction == b.direction && a.up == b.up;
    }
};

}  // namespace engine
