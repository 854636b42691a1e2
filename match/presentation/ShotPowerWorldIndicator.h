#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

class KickEventData;

// Stand-in until the in-world shot indicators land; they replace this file with the real speed label shown
// at the kick spot. Until then a call is only counted.
class ShotPowerWorldIndicator : public engine::Behaviour {
public:
    void ShowIndicator(const std::shared_ptr<KickEventData>& kickEventData) {
        (void)kickEventData;
        ++shows;
    }
    void SetColor(engine::Color color) { (void)color; }

    int shows = 0;
};
