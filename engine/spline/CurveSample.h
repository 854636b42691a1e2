#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A point of a spline: where it is, which way the curve runs there (unit length), the interpolated up
// vector and the orientation whose forward axis is the tangent and whose up axis leans towards `up`.
// All in the spline object's local space.
struct CurveSample {
    Vector3 location{};
    Vector3 tangent = Vector3::Forward();
    Vector3 up = Vector3::Up();
    Quaternion rotation = Quaternion::Identity();
    int curveIndex = 0;            // which segment of the spline
    float timeInCurve = 0.0f;      // Bézier parameter within that segment, 0..1
    float distanceInCurve = 0.0f;  // arc length from the segment's start
};

}  // namespace engine
