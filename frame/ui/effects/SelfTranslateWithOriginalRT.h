#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/OnEntryEffect.h"

// A repeating streak: the element slides from originRT's anchored position to destinationRT's on
// BasicConcave while its graphic fades out, jumps back and goes again, for as long as it is enabled
// (unscaled time; the waits are game time). Its start hook draws the duration and the waits once.
class SelfTranslateWithOriginalRT : public OnEntryEffect {
public:
    // Scene data.
    float duration = 0.5f;
    float delay = 0.0f;
    float delayBetween = 0.0f;
    engine::Ref<engine::RectTransform> originRT;
    engine::Ref<engine::RectTransform> destinationRT;

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine Move(bool first);
    engine::RectTransform& Rect() const;
};
