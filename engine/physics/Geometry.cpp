/*
 * Measures signed distance, normal and nearest point between two shapes, and derives sweeps and
 * ray casts from that. A shape is a core (point, segment, box or half-space) with a radius around
 * it: CoreProximity picks the routine for a pair of cores, and Measure then takes off the radii.
 * SweepShape searches Measure along a move, and Raycast clips the ray to the shape's bounds before
 * sweeping a point through them. Throughout, the normal points from the second shape towards the
 * first and the point belongs to the second; a negative distance means overlap.
 */
#include "engine/physics/Geometry.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine::geometry {
namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();
// Fixed iteration counts: every search narrows its interval by the same steps on every run.
constexpr int kSearchIterations = 40;
constexpr int kBisectIterations = 32;

Proximity FromClosest(Vector3 p, Vector3 q) {
    Vector3 d = p - q;
    float length = d.magnitude();
    // Coincident points have no direction of their own; up is the one a resting ball wants.
    Vector3 normal = length > 1e-7f ? d / length : Vector3::Up();
    return {length, normal, q};
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float lengthSq = ab.sqrMagnitude();
    // A segment of no length would divide by zero below; either end is then the answer.
    if (lengthSq <= 1e-20f) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / lengthSq);
    return a + ab * t;
}

Proximity PointToBox(Vector3 p, const Shape& box) {
    Vector3 rel = p - box.a;
    float local[3];
    bool inside = true;
    Vector3 clamped = box.a;
    for (int i = 0; i < 3; ++i) {
        local[i] = Vector3::Dot(rel, box.axes[i]);
        float h = box.half[i];
        if (local[i] > h || local[i] < -h) inside = false;
        // Clamping each local coordinate gives the box point nearest p. For p inside that is p
        // itself, which has no direction, hence the separate way out below.
        clamped += box.axes[i] * Mathf::Clamp(local[i], -h, h);
    }
    if (!inside) return FromClosest(p, clamped);
    // Inside: out through the nearest face.
    int best = 0;
    float depth = box.half[0] - std::fabs(local[0]);
    for (int i = 1; i < 3; ++i) {
        float d = box.half[i] - std::fabs(local[i]);
        // With half extents of 1 and local (0.2, 0.9, 0) the depths are 0.8, 0.1 and 1, so the
        // second axis wins and the distance is -0.1. Ties keep the earlier axis.
        if (d < depth) {
            depth = d;
            best = i;
        }
    }
    Vector3 normal = box.axes[best] * (local[best] >= 0.0f ? 1.0f : -1.0f);
    return {-depth, normal, p + normal * depth};
}

Proximity PointToCore(Vector3 p, const Shape& b) {
    switch (b.kind) {
        case ShapeKind::Point:
            return FromClosest(p, b.a);
        case ShapeKind::Segment:
            return FromClosest(p, ClosestOnSegment(b.a, b.b, p));
        case ShapeKind::Box:
            return PointToBox(p, b);
        case ShapeKind::HalfSpace: {
            float d = Vector3::Dot(b.normal, p - b.a);
            return {d, b.normal, p - b.normal * d};
        }
    }
    return {kUnbounded, Vector3::Up(), p};
}

// The same relation seen from the other shape.
Proximity Reverse(const Proximity& r) {
    // Walking the distance along the normal leads from the second shape's point to the first's:
    // point at height 1, normal up and distance 2 become point at height 3, normal down.
    return {r.distance, -r.normal, r.point + r.normal * r.distance};
}

// Smallest value of a convex function on [lo, hi] by golden-section search; returns where it lies.
template <class F>
float MinimiseConvex(F f, float lo, float hi) {
    // This ratio lets each step reuse one probe: [0, 1] is probed at 0.382 and 0.618, and after
    // shrinking to [0, 0.618] the probes are 0.236 and 0.382, the latter already known.
    constexpr float kInvPhi = 0.618033988749895f;
    const float start = lo, end = hi;
    float x1 = hi - (hi - lo) * kInvPhi, x2 = lo + (hi - lo) * kInvPhi;
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < kSearchIterations; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - (hi - lo) * kInvPhi;
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + (hi - lo) * kInvPhi;
            f2 = f(x2);
        }
    }
    float mid = (lo + hi) * 0.5f;
    // The ends are candidates too: the search never evaluates them.
    float best = mid, value = f(mid);
    if (float v = f(start); v < value) {
        best = start;
        value = v;
    }
    if (float v = f(end); v < value) best = end;
    return best;
}

Proximity SegmentToSegment(const Shape& s1, const Shape& s2) {
    // Closest points of two segments (clamped parameters on both).
    Vector3 d1 = s1.b - s1.a, d2 = s2.b - s2.a, r = s1.a - s2.a;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= 1e-20f && e <= 1e-20f) {
        // Both are points.
    } else if (a <= 1e-20f) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= 1e-20f) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make denom vanish; any s will do then, so it starts at 0 and the
            // steps below fit t and, if needed, s to it.
            s = denom > 1e-20f ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                // t has been moved to an end of the second segment, so s must be solved again for
                // that end; the old s belonged to the unclamped t.
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    return FromClosest(s1.a + d1 * s, s2.a + d2 * t);
}

Proximity SegmentToBox(const Shape& segment, const Shape& box) {
    Vector3 d = segment.b - segment.a;
    // Signed distance to a box is convex along a straight line, which is what the search needs to
    // end at the smallest value.
    float s =
        MinimiseConvex([&](float x) { return PointToBox(segment.a + d * x, box).distance; }, 0.0f, 1.0f);
    return PointToBox(segment.a + d * s, box);
}

Proximity SegmentToHalfSpace(const Shape& segment, const Shape& plane) {
    Proximity first = PointToCore(segment.a, plane);
    Proximity second = PointToCore(segment.b, plane);
    // Distance to a plane changes linearly along the segment, so one of the ends is always the
    // lowest.
    return second.distance < first.distance ? second : first;
}

Proximity BoxToHalfSpace(const Shape& box, const Shape& plane) {
    // The corner deepest along the plane's normal.
    Vector3 corner = box.a;
    for (int i = 0; i < 3; ++i) {
        float along = Vector3::Dot(box.axes[i], plane.normal);
        // Each axis is followed against the plane's normal, whichever way it points; for an axis
        // at right angles to the normal both choices are equally deep.
        corner += box.axes[i] * (along > 0.0f ? -box.half[i] : box.half[i]);
    }
    return PointToCore(corner, plane);
}

Proximity BoxToBox(const Shape& a, const Shape& b) {
    // Separating axes: the largest separation over the face normals and edge crosses.
    Vector3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) axes[count++] = a.axes[i];
    for (int i = 0; i < 3; ++i) axes[count++] = b.axes[i];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vector3 c = Vector3::Cross(a.axes[i], b.axes[j]);
            float length = c.magnitude();
            // Nearly parallel edges give a cross product too short to normalise meaningfully, so
            // it is left out and count may stay below 15.
            if (length > 1e-4f) axes[count++] = c / length;
        }
    }
    Vector3 between = a.a - b.a;
    float best = -kUnbounded;
    Vector3 normal = Vector3::Up();
    for (int k = 0; k < count; ++k) {
        Vector3 axis = axes[k];
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(Vector3::Dot(a.axes[i], axis));
            rb += b.half[i] * std::fabs(Vector3::Dot(b.axes[i], axis));
        }
        float along = Vector3::Dot(between, axis);
        // Half extents of 1 with centres 3 apart along the axis leave a gap of 1; 1.5 apart gives
        // -0.5, an overlap.
        float separation = std::fabs(along) - ra - rb;
        // If all values are negative, the largest is the shallowest way out. The strict comparison
        // lets face normals, listed first, win ties against edge crosses.
        if (separation > best) {
            best = separation;
            normal = along >= 0.0f ? axis : -axis;
        }
    }
    // The point is the one on b nearest a's centre; it does not depend on the axis chosen.
    return {best, normal, PointToBox(a.a, b).point};
}

Proximity CoreProximity(const Shape& a, const Shape& b) {
    switch (a.kind) {
        case ShapeKind::Point:
            return PointToCore(a.a, b);
        case ShapeKind::Segment:
            switch (b.kind) {
                case ShapeKind::Point:
                    return Reverse(PointToCore(b.a, a));
                case ShapeKind::Segment:
                    return SegmentToSegment(a, b);
                case ShapeKind::Box:
                    return SegmentToBox(a, b);
                case ShapeKind::HalfSpace:
                    return SegmentToHalfSpace(a, b);
            }
            break;
        case ShapeKind::Box:
            switch (b.kind) {
                case ShapeKind::Point:
                case ShapeKind::Segment:
                    // Swapped pairs recurse just once, because the opposite order has a direct
                    // routine.
                    return Reverse(CoreProximity(b, a));
                case ShapeKind::Box:
                    return BoxToBox(a, b);
                case ShapeKind::HalfSpace:
                    return BoxToHalfSpace(a, b);
            }
            break;
        case ShapeKind::HalfSpace:
            // Two unbounded planes are never reported against each other.
            if (b.kind == ShapeKind::HalfSpace) return {kUnbounded, Vector3::Up(), a.a};
            return Reverse(CoreProximity(b, a));
    }
    return {kUnbounded, Vector3::Up(), a.a};
}

}  // namespace

Aabb BoundsOf(const Shape& shape) {
    Vector3 r(shape.radius, shape.radius, shape.radius);
    switch (shape.kind) {
        case ShapeKind::Point:
            return {shape.a - r, shape.a + r, false};
        case ShapeKind::Segment:
            return {Vector3::Min(shape.a, shape.b) - r, Vector3::Max(shape.a, shape.b) + r, false};
        case ShapeKind::Box: {
            Vector3 extent;
            for (int j = 0; j < 3; ++j) {
                float e = 0.0f;
                // Adds up how far each box axis reaches along world axis j: half extents of 1
                // turned by 45 degrees reach 0.707 + 0.707 = 1.414.
                for (int i = 0; i < 3; ++i) e += std::fabs(shape.axes[i][j]) * shape.half[i];
                extent[j] = e;
            }
            return {shape.a - extent, shape.a + extent, false};
        }
        case ShapeKind::HalfSpace:
            break;
    }
    return {Vector3(-kUnbounded, -kUnbounded, -kUnbounded), Vector3(kUnbounded, kUnbounded, kUnbounded),
            true};
}

Proximity Measure(const Shape& a, const Shape& b) {
    Proximity core = CoreProximity(a, b);
    core.distance -= a.radius + b.radius;
    // Moves the point from b's core out to its surface. Radii 1 and 2 with centres 5 apart give
    // distance 2.
    core.point += core.normal * b.radius;
    return core;
}

Sweep SweepShape(const Shape& a, Vector3 delta, const Shape& b, float touch) {
    Sweep result;
    auto gap = [&](float t) { return Measure(a.Translated(delta * t), b).distance - touch; };
    if (gap(0.0f) <= 0.0f) {
        result.hit = true;
        result.contact = Measure(a, b);
        return result;
    }
    if (delta.sqrMagnitude() <= 1e-20f) return result;

    // The gap is convex along the move: find a touching point (the end, or the deepest point of the move),
    // then the first touch between the start and it.
    float touching = -1.0f;
    // Touching at the end settles it without a search; otherwise the shape may have passed right
    // through, with both ends of the move clear.
    if (gap(1.0f) <= 0.0f) {
        touching = 1.0f;
    } else {
        float deepest = MinimiseConvex(gap, 0.0f, 1.0f);
        if (gap(deepest) <= 0.0f) touching = deepest;
    }
    if (touching < 0.0f) return result;
    // The bisection keeps lo clear and hi touching, so before is a fraction of the move still
    // short of contact, while the contact itself is measured at hi.
    float lo = 0.0f, hi = touching;
    for (int i = 0; i < kBisectIterations; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (gap(mid) <= 0.0f) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    result.hit = true;
    result.before = lo;
    result.contact = Measure(a.Translated(delta * hi), b);
    return result;
}

bool Raycast(const Shape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal) {
    // Written as a negation so that a not-a-number limit is refused along with negative ones.
    if (!(maxDistance >= 0.0f)) return false;
    if (shape.kind == ShapeKind::HalfSpace) {
        float start = Vector3::Dot(shape.normal, origin - shape.a);
        float along = Vector3::Dot(shape.normal, direction);
        if (start <= 0.0f || along >= 0.0f) return false;
        // A start 4 above the plane with along -0.5 gives t = 8. Distances count in lengths of
        // direction, so it should be a unit vector if they are to be world units.
        float t = -start / along;
        if (t > maxDistance) return false;
        distance = t;
        normal = shape.normal;
        return true;
    }
    Shape probe;
    probe.kind = ShapeKind::Point;
    probe.a = origin;
    if (Measure(probe, shape).distance <= 0.0f) return false;

    // Clip the ray to the shape's box first, so a long ray keeps the precision of a short one.
    Aabb box = BoundsOf(shape).Grown(1e-3f);
    float enter = 0.0f, exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis], d = direction[axis];
        if (d == 0.0f) {
            // A ray parallel to this pair of faces never crosses them, and dividing by d would
            // fail; it either misses or is not limited by this axis.
            if (o < box.min[axis] || o > box.max[axis]) return false;
            continue;
        }
        float t1 = (box.min[axis] - o) / d, t2 = (box.max[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        enter = Mathf::Max(enter, t1);
        // Each axis narrows the stretch of ray inside the box, so even an infinite maxDistance is
        // cut to a finite span for a bounded shape.
        exit = Mathf::Min(exit, t2);
        if (enter > exit) return false;
    }
    probe.a = origin + direction * enter;
    float span = exit - enter;
    Sweep sweep = SweepShape(probe, direction * span, shape);
    if (!sweep.hit) return false;
    // Converts the sweep's fraction back to ray distance: enter 4, span 2 and before 0.25 give
    // 4.5.
    distance = enter + span * sweep.before;
    normal = sweep.contact.normal;
    return true;
}

}  // namespace engine::geometry
