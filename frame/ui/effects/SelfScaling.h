#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/RepeatableEffect.h"

// A breathing pulse: the element's scale rises to refScale + deviation and sinks to refScale - deviation / 2
// at pulsatingSpeed scale units per second of game time. Each time the pulse crosses scale 1 upward it
// may wait and draw a new deviation.
class SelfScaling : public RepeatableEffect {
public:
    // Scene data.
    float refScaleDeviation = 0.2f;
    bool deviateFromScale = false;
    float pulsatingSpeed = 1.0f;
    bool deviateFromSpeed = false;
    float delay = 0.5f;
    float waitBetweenCycles = 0.0f;
    bool flexibleWait = false;

    // Runtime.
    float currentWait = 0.0f;
    engine::Ref<engine::RectTransform> myRect;
    float currentScaleDeviation = 0.2f;
    float refScale = 1.0f;
    engine::RoutineHandle effect;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine RepeatScale();
    engine::Routine CheckAndDoStuffOnReset();
};
