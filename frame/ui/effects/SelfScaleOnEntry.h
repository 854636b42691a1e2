#pragma once

#include "engine/core/Routine.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/effects/GraphicAlphaSnapshot.h"
#include "frame/ui/effects/OnEntryEffect.h"

// Scales the element in from nothing each time it is enabled: uniformly, or along one axis from one edge,
// on a named curve over unscaled time; the delay is game time. The Fade type fades the subtree in instead
// and leaves the scale alone.
class SelfScaleOnEntry : public OnEntryEffect {
public:
    using AnimationType = UIPanelAnimation::AnimationType;

    // Scene data.
    AnimationType type = AnimationType::Symmetrical;
    float duration = 0.5f;
    float delay = 0.0f;
    CurveTemplates curveTemplate = CurveTemplates::PopupAnimation;  // "template" is a C++ keyword

    // The curve of the next entry.
    void OverrideCurve(CurveTemplates curve) { curveTemplate = curve; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SelfScale();

    GraphicAlphaSnapshot alphas_;
    engine::RoutineHandle fade_;
};
