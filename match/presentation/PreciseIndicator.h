#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// Stand-in until the in-world shot indicators land; they replace this file with the real marker, which
// slides from the aimed point to the scattered one. Until then a call is only counted.
class PreciseIndicator : public engine::Behaviour {
public:
    void ShowPreciseIndicator(engine::Vector3 startPos, engine::Vector3 newPos, float duration) {
        (void)startPos;
        (void)newPos;
        (void)duration;
        ++shows;
    }
    void SetColor(engine::Color color) { lastColor = color; }

    int shows = 0;
    engine::Color lastColor;
};
