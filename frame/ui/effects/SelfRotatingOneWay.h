#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/RepeatableEffect.h"

// Turns the element about z, one whole turn after another, each eased on the BasicConvex curve over
// 100 / |pulsatingSpeed| seconds of unscaled time; the waits are game time. A negative speed turns the
// other way; a speed of 0 leaves the element still.
class SelfRotatingOneWay : public RepeatableEffect {
public:
    // Scene data.
    float pulsatingSpeed = 1.0f;
    bool deviateFromSpeed = true;
    float delay = 0.5f;
    float waitBetweenCycles = 0.0f;
    bool flexibleWait = false;

    // Runtime.
    engine::Ref<engine::RectTransform> myRect;
    float realWaitBetweenCycles = 1.0f;
    engine::RoutineHandle rotatingCoroutine;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RepeatRotate(bool firstTime);
};
