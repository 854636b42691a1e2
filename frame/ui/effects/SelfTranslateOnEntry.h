#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/OnEntryEffect.h"

// Each time the element is enabled it jumps to originRT's anchored position and slides back to where it
// was, on SlightBounce over unscaled time; the delay is game time.
class SelfTranslateOnEntry : public OnEntryEffect {
public:
    // Scene data.
    float duration = 0.5f;
    float delay = 0.0f;
    engine::Ref<engine::RectTransform> originRT;

protected:
    void OnEnable() override;
    // A slide cut short puts the element on its destination, so the next entry slides to the same place
    // instead of taking the spot where this one stopped as the element's home.
    void OnDisable() override;

private:
    engine::Routine Move();
    engine::RectTransform& Rect() const;

    engine::RoutineHandle slide_;
    engine::Vector2 destination_;
};
