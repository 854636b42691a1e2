#pragma once

#include <vector>

#include "engine/math/Vector3.h"

class KickEventData;

// An attacker whose swipe is simulated rather than drawn (the bot): the shot computation bends its path
// along this curve, in world coordinates from the kick spot to the aim point, instead of a drawn line, and
// the kick controller keeps the swipe speed the bot handed over instead of asking for a drawing speed.
class IBotShooter {
public:
    virtual ~IBotShooter() = default;
    virtual std::vector<engine::Vector3> GetSimulatedBezierCurve(const KickEventData& kickEventData) = 0;
};
