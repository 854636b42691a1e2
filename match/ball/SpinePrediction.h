#pragma once

#include "engine/math/Vector3.h"

// One sampled point of a shot's predicted flight. The ball spline samples them once per shot, before the
// ball moves; every question about the flight (wall contact, keeper reach, outcome) is answered from them.
// Positions and tangents are in world coordinates.
struct SpinePrediction {
    float atTime = 0.0f;       // seconds since the ball left the foot
    engine::Vector3 position;  // where the ball is then
    engine::Vector3 tangent;   // direction of flight there, not normalised
};
