/*
 * Evaluates one cubic Bézier segment by parameter or by arc length. The constructor measures 64
 * chords into a running table of lengths, and the two conversions between distance and parameter
 * read that table in opposite directions. Both sampling calls clamp their input and meet in
 * Sample, which builds the full result.
 */
#include "engine/spline/CubicBezierCurve.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

float ClampParameter(float t) {
    return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;  // NaN fails every comparison and lands on 0
}

constexpr float kTinySquared = 1e-12f;

}  // namespace

// The control points are set in the initializer list because the loop below already evaluates the
// curve through GetLocation.
CubicBezierCurve::CubicBezierCurve(const SplineNode& n1, const SplineNode& n2)
    : n1_(n1), n2_(n2), p0_(n1.position), p1_(n1.direction), p2_(n2.inverseDirection()), p3_(n2.position) {
    Vector3 previous = p0_;
    table_[0] = 0.0f;
    for (int i = 1; i <= Subdivisions; ++i) {
        const Vector3 point = GetLocation(static_cast<float>(i) / Subdivisions);
        table_[i] = table_[i - 1] + Vector3::Distance(previous, point);
        previous = point;
    }
}

Vector3 CubicBezierCurve::GetLocation(float t) const {
    t = ClampParameter(t);
    const float u = 1.0f - t;
    return (u * u * u) * p0_ + (3.0f * u * u * t) * p1_ + (3.0f * u * t * t) * p2_ + (t * t * t) * p3_;
}

Vector3 CubicBezierCurve::Derivative(float t) const {
    const float u = 1.0f - t;
    return (3.0f * u * u) * (p1_ - p0_) + (6.0f * u * t) * (p2_ - p1_) + (3.0f * t * t) * (p3_ - p2_);
}

// Falls back in steps when the derivative is too short to normalize: a secant across nearby
// parameters, then the line between the end points, then forward for a curve shrunk to a point.
Vector3 CubicBezierCurve::GetTangent(float t) const {
    t = ClampParameter(t);
    Vector3 d = Derivative(t);
    // A handle lying on its node makes the derivative vanish at that end; the curve still has a direction
    // there, which a nearby secant gives.
    if (d.sqrMagnitude() < kTinySquared) {
        const float a = Mathf::Max(0.0f, t - 1e-3f), b = Mathf::Min(1.0f, t + 1e-3f);
        d = GetLocation(b) - GetLocation(a);
    }
    if (d.sqrMagnitude() < kTinySquared) d = p3_ - p0_;
    if (d.sqrMagnitude() < kTinySquared) return Vector3::Forward();
    return Vector3::Normalize(d);
}

// The two early returns keep the search in range: d is above table_[0], which is 0, and below the
// last entry, so i is 1 to 64. With entries 0, 0.5 and 1, d = 0.75 gives i = 2, half way along the
// second chord, and returns 1.5 / 64.
float CubicBezierCurve::GetTimeAtDistance(float d) const {
    if (!(d > 0.0f)) return 0.0f;
    if (d >= Length()) return 1.0f;
    // First table entry at or past d; the chord before it holds d.
    const auto it = std::lower_bound(table_.begin(), table_.end(), d);
    const int i = static_cast<int>(it - table_.begin());
    const float start = table_[i - 1], chord = table_[i] - start;
    const float within = chord > 0.0f ? (d - start) / chord : 0.0f;
    return (static_cast<float>(i - 1) + within) / Subdivisions;
}

float CubicBezierCurve::GetDistanceAtTime(float t) const {
    t = ClampParameter(t);
    const float scaled = t * Subdivisions;
    // At t = 1 scaled is 64; holding i at 63 makes within 1, which yields the last entry without
    // reading past the table.
    const int i = std::min(static_cast<int>(scaled), Subdivisions - 1);
    const float within = scaled - static_cast<float>(i);
    return table_[i] + (table_[i + 1] - table_[i]) * within;
}

CurveSample CubicBezierCurve::Sample(float t, float distance) const {
    CurveSample sample;
    sample.location = GetLocation(t);
    sample.tangent = GetTangent(t);
    // Opposite up vectors can cancel out midway, hence the fallback to world up.
    const Vector3 up = Vector3::Lerp(n1_.up, n2_.up, t);
    sample.up = up.sqrMagnitude() < kTinySquared ? Vector3::Up() : Vector3::Normalize(up);
    sample.rotation = Quaternion::LookRotation(sample.tangent, sample.up);
    sample.timeInCurve = t;
    sample.distanceInCurve = distance;
    return sample;
}

CurveSample CubicBezierCurve::GetSample(float t) const {
    t = ClampParameter(t);
    return Sample(t, GetDistanceAtTime(t));
}

CurveSample CubicBezierCurve::GetSampleAtDistance(float d) const {
    // The clamped distance is stored in the sample as given, not recomputed from the parameter.
    const float clamped = d > 0.0f ? Mathf::Min(d, Length()) : 0.0f;
    return Sample(GetTimeAtDistance(clamped), clamped);
}

}  // namespace engine
