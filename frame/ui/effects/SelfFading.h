#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/RepeatableEffect.h"

// Pulses the image's alpha up and down around the alpha it has when the pulse first begins, on game time.
class SelfFading : public RepeatableEffect {
public:
    // Scene data.
    float refAlphaDeviation = 0.4f;
    float pulsatingSpeed = 1.0f;  // alpha per second
    float delay = 0.5f;

    // Runtime.
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::RectTransform> myRect;
    engine::Color myColor = engine::Color::White();

protected:
    void Start() override;
    // Switching the element off stops the pulse; from the second enable on it begins again (after the
    // delay) around the same reference alpha, instead of staying frozen where it was stopped.
    void OnEnable() override;

private:
    engine::Routine RepeatFade();

    bool started_ = false;
    bool hasReference_ = false;
    float reference_ = 1.0f;
};
