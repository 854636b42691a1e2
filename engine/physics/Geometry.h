#pragma once

#include "engine/math/Vector3.h"

namespace engine::geometry {

// The four convex cores every collider reduces to. A sphere is a point and a capsule a segment, each with a
// radius around it; a box is an oriented box; a plane is a half-space (everything behind it is inside, so a
// fast ball can never fall through the ground).
enum class ShapeKind { Point, Segment, Box, HalfSpace };

struct Shape {
    ShapeKind kind = ShapeKind::Point;
    Vector3 a;  // point, segment start, box centre, a point on the plane
    Vector3 b;  // segment end
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // box axes, unit length
    Vector3 half;                    // box half extents along its axes
    Vector3 normal = Vector3::Up();  // plane normal, unit length
    float radius = 0.0f;             // rounding around a point or segment

    Shape Translated(Vector3 delta) const {
        Shape moved = *this;
        moved.a += delta;
        moved.b += delta;
        return moved;
    }
};

// World-space box around a shape; a half-space has none (unbounded).
struct Aabb {
    Vector3 min;
    Vector3 max;
    bool unbounded = false;

    bool Overlaps(const Aabb& other) const {
        if (unbounded || other.unbounded) return true;
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }
    Aabb Grown(float margin) const {
        Aabb grown = *this;
        grown.min -= Vector3(margin, margin, margin);
        grown.max += Vector3(margin, margin, margin);
        return grown;
    }
    Aabb SweptBy(Vector3 delta) const {
        Aabb swept = *this;
        swept.min = Vector3::Min(min, min + delta);
        swept.max = Vector3::Max(max, max + delta);
        return swept;
    }
};

Aabb BoundsOf(const Shape& shape);

// How two shapes stand to each other: the signed gap between their surfaces (negative when they overlap,
// the depth of the overlap), the unit normal pointing from b towards a, and the point of b's surface that
// is nearest a (or deepest in a).
struct Proximity {
    float distance = 0.0f;
    Vector3 normal = Vector3::Up();
    Vector3 point;
};

Proximity Measure(const Shape& a, const Shape& b);

// Result of moving shape a by delta against shape b: the fraction of delta at which they first touch.
// `before` still leaves a gap (where a moving body may stop); `contact` is measured just past the touch.
struct Sweep {
    bool hit = false;
    float before = 0.0f;
    Proximity contact;
};

// The shapes touch where their gap is at most `touch` (0: surfaces meeting count; a small negative value
// asks for a real overlap). When they already touch at the start, the sweep hits at 0. Fixed iteration
// counts keep the result identical run to run.
Sweep SweepShape(const Shape& a, Vector3 delta, const Shape& b, float touch = 0.0f);

// First surface point of the shape along a ray (unit direction) within maxDistance. A ray that starts
// inside the shape does not hit it.
bool Raycast(const Shape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);

}  // namespace engine::geometry
