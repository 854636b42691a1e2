#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "frame/ui/effects/GraphicAlphaSnapshot.h"
#include "frame/ui/effects/RepeatableEffect.h"

// Fills the element's image from start to end over and over, on game time: after each pass it holds,
// then fades back in from transparent at its start value. Needs an image on its element.
class SelfFill : public RepeatableEffect {
public:
    // Scene data.
    float duration = 1.0f;
    float delay = 1.0f;
    float delayBetween = 1.0f;
    bool inverse = false;  // drains from full instead

    // Runtime.
    engine::Ref<engine::Image> myImage;
    float start = 0.0f;
    float end = 1.0f;

    // Stops every routine of the effect and leaves the image at end.
    void Stop();

protected:
    void OnEnable() override;
    // A fade-in cut short puts the image back on its own alpha.
    void OnDisable() override;

private:
    static constexpr float kFadeInSeconds = 0.3f;

    engine::Routine WaitAndDoFill();
    engine::Image& FillImage();

    void RestoreAlphaIfFading();

    GraphicAlphaSnapshot alpha_;
    engine::RoutineHandle fadeIn_;
};
