#pragma once

#include "engine/math/Vector2.h"
#include "engine/tween/AnimationCurve.h"

// How shots bend and drop. Part of ConfigMain.
class ConfigCurve {
public:
    float maxInputCurveWidthFactor = 1.4f;                  // how far the smoothed stroke may bend
    float maxCalculatedCurveWidthFactor = 1.7f;             // limit of a shot's curve width, player and bot
    engine::Vector2 curveStatReMap;                         // the curve stat 0..1 mapped onto x..y
    float minGravityCompesationY = -1.5f;                   // gravity offset of the slowest shot
    float maxGravityCompesationY = -5.5f;                   // and of the fastest
    engine::AnimationCurve gravityCurveFactorWithDistance;  // distance (m) -> share of the drop

    float MinGravityCompensationY() const { return minGravityCompesationY; }
    float MaxGravityCompensationY() const { return maxGravityCompesationY; }
};
