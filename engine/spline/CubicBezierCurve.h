#pragma once

#include <array>

#include "engine/spline/CurveSample.h"
#include "engine/spline/SplineNode.h"

namespace engine {

// One segment of a spline: the cubic Bézier from node n1 to node n2, with n1's handle tip and n2's mirrored
// handle tip as the inner control points.
//
// The arc length comes from a fixed subdivision (Subdivisions chords), so the same nodes always give the
// same lengths and the same samples, bit for bit. Distances are mapped to the Bézier parameter through the
// table of chord lengths, linearly within a chord.
class CubicBezierCurve {
public:
    static constexpr int Subdivisions = 64;

    CubicBezierCurve(const SplineNode& n1, const SplineNode& n2);

    const SplineNode& n1() const { return n1_; }
    const SplineNode& n2() const { return n2_; }
    float Length() const { return table_[Subdivisions]; }

    // t is clamped to 0..1 (not-a-number counts as 0).
    Vector3 GetLocation(float t) const;
    Vector3 GetTangent(float t) const;  // unit length
    CurveSample GetSample(float t) const;
    // d is clamped to 0..Length() (not-a-number counts as 0).
    CurveSample GetSampleAtDistance(float d) const;
    float GetTimeAtDistance(float d) const;
    float GetDistanceAtTime(float t) const;

private:
    Vector3 Derivative(float t) const;
    CurveSample Sample(float t, float distance) const;

    SplineNode n1_;
    SplineNode n2_;
    Vector3 p0_, p1_, p2_, p3_;
    std::array<float, Subdivisions + 1> table_{};  // arc length at t = i / Subdivisions
};

}  // namespace engine
