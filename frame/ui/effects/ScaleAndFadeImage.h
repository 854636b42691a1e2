#pragma once

#include "engine/math/Color.h"
#include "frame/ui/effects/UiEffect.h"

// At start, through the tweening facility on game time: the image fades to transparent over twice
// _timeToScaleAndFade while the element grows to scale 3 over _timeToScaleAndFade.
class ScaleAndFadeImage : public UiEffect {
public:
    // Scene data.
    float _timeToScaleAndFade = 0.45f;

    // Runtime.
    engine::Color _baseColor = engine::Color::White();

protected:
    void Start() override;
};
