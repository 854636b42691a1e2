#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/effects/RepeatableEffect.h"

// Swings the element about z like a pendulum between -deviation and +deviation degrees, on game time.
// Asked to stop, it goes on until the swing next passes 0 upward and then switches itself off.
class SelfRotating : public RepeatableEffect {
public:
    // Scene data.
    float refAngleDeviation = 10.0f;  // degrees
    bool deviateFromAngle = false;
    float pulsatingSpeed = 1.0f;  // degrees per second
    bool deviateFromSpeed = true;
    float delay = 0.5f;
    float waitBetweenCycles = 0.0f;

    // Runtime.
    float speedModifier = 1.0f;
    engine::Ref<engine::RectTransform> myRect;
    float currentAngleDeviation = 10.0f;
    bool stopNextCycle = false;
    engine::RoutineHandle rotatingCoroutine;

    void StopEffect() override { StopRotating(); }
    void StopRotating() { stopNextCycle = true; }
    // Taken only above 0.1; otherwise the old modifier stays.
    void SetSpeedModifier(float modifier);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RepeatRotate();
    engine::Routine CheckAndDoStuffOnReset();
};
