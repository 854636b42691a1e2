#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/UiEffect.h"

// Wobbles the element: its scale swings between minSize and maxSize on BasicConvex (unscaled time) and
// its z angle sweeps between minAngle and maxAngle and back (game time, absolute angles).
class WiggleBehaviour : public UiEffect {
public:
    // Scene data.
    bool scale = true;
    float minSize = 0.8f;
    float maxSize = 1.2f;
    float scaleDuration = 0.5f;  // below 0.01 counts as 1
    bool rotate = true;
    float minAngle = -20.0f;
    float maxAngle = 20.0f;
    float rotateDuration = 0.5f;  // below 0.01 counts as 1, as for the scale

    // Runtime.
    const engine::AnimationCurve* curve = nullptr;
    engine::Ref<engine::RectTransform> myRT;

protected:
    void Start() override;
    // The wobble starts with the start hook; switching the element off stops it, and from the second
    // enable on it starts again instead of staying frozen.
    void OnEnable() override;

private:
    void StartWobble();
    engine::Routine Scale();
    engine::Routine Rotate();

    bool started_ = false;
};
