#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/RepeatableEffect.h"

// Moves the element from its resting anchored position by `distance` and back, again and again, eased on
// BasicConvex at `speed` anchored units per second of unscaled time; the waits are game time. Switched
// off, the element goes back to its resting position.
class SelfTranslateBackForth : public RepeatableEffect {
public:
    // Scene data.
    engine::Vector2 distance;
    float speed = 1.0f;
    bool deviateFromSpeed = true;
    float waitAtTarget = 0.1f;
    float delay = 0.5f;
    float waitBetweenCycles = 0.0f;

    // Runtime.
    engine::Ref<engine::RectTransform> myRT;
    engine::Vector2 position1;
    engine::Vector2 position2;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PerformAnimation(bool firstTime);
    engine::Routine Move(engine::Vector2 source, engine::Vector2 destination, float duration);

    bool initialised_ = false;
};
