#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/RepeatableEffect.h"

// Scales the element along its own curve, one cycle after another (unscaled time; the waits are game
// time). Pausing holds the next cycle; a cycle that has begun runs to its end.
class SelfScalingOnCurve : public RepeatableEffect {
public:
    // Scene data.
    engine::AnimationCurve curve;
    float duration = 1.0f;
    bool flexibleDuration = true;  // each enable draws 0.5 to 1.5 times the configured duration
    bool scaleOnX = true;
    bool scaleOnY = true;
    float delay = 0.5f;
    float waitBetweenCycles = 0.0f;
    bool flexibleWait = false;

    // Runtime.
    float currentWait = 0.0f;
    engine::Ref<engine::RectTransform> myRect;
    bool onPause = false;
    float initialDuration = -1.0f;

    void Pause(bool pause) { onPause = pause; }

protected:
    void OnEnable() override;
    // Stops the cycles and puts the scale back on (1, 1, 1).
    void OnDisable() override;

private:
    engine::Routine RepeatScale();
    engine::Routine ScaleTransform();
};
