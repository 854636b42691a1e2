#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "frame/ui/effects/UiEffect.h"

// Swings the element's image toward color2 and back toward color1 for ever, on game time. Needs an image
// on its element.
class SelfFade : public UiEffect {
public:
    // Scene data.
    engine::Color color1 = engine::Color::White();
    engine::Color color2 = engine::Color::White();
    float duration = 1.0f;
    bool fadeColour = true;
    bool fadeAlpha = true;
    float delay = 0.0f;
    float delayBetween = 0.0f;
    // Phases toward color2 last a random 0.3 to 2 times duration; those back toward color1 always duration.
    bool flexible = false;

    // Runtime.
    engine::Ref<engine::Image> myImage;

protected:
    void OnEnable() override;

private:
    engine::Routine WaitAndDoSelfFade(engine::Color start, engine::Color end);
    // One phase toward `target`. A phase of no length jumps to its target and still takes a frame, so a
    // zero duration cannot spin inside one frame.
    engine::Routine DoPhase(engine::Color target, float length);
};
