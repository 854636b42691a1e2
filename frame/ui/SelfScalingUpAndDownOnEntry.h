#pragma once

#include "engine/core/Routine.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/ui/effects/OnEntryEffect.h"

// Entry effect: each time the element is enabled it waits, scales up on a named curve, holds, and scales back
// down to nothing. Others poll finishedAnimating to learn that the show is over (the short message popup
// removes itself then).
class SelfScalingUpAndDownOnEntry : public OnEntryEffect {
public:
    // Scene data.
    float scaleUpDuration = 0.2f;
    float waitDuration = 1.0f;
    float scaleDownDuration = 0.1f;
    float delay = 0.5f;
    CurveTemplates curveTemplate = CurveTemplates::BasicConvex;
    bool scaleOnX = true;
    bool scaleOnY = true;

    bool finishedAnimating = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Scale();
    void Apply(float v);
};
