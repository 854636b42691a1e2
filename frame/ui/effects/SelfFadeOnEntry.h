#pragma once

#include "engine/core/Routine.h"
#include "frame/ui/effects/GraphicAlphaSnapshot.h"
#include "frame/ui/effects/OnEntryEffect.h"

// Fades the element's whole subtree in, from transparent to each graphic's own alpha, when it is enabled:
// every time, or only the first time when everyTime is off. Unscaled time; the delay is game time.
class SelfFadeOnEntry : public OnEntryEffect {
public:
    // Scene data.
    float duration = 0.4f;
    float delay = 0.0f;
    bool everyTime = true;

    // Runtime.
    bool shown = false;

protected:
    void OnEnable() override;
    // A fade cut short puts the graphics back on their own alphas.
    void OnDisable() override;

private:
    engine::Routine Fade();

    GraphicAlphaSnapshot alphas_;
    bool fading_ = false;
};
