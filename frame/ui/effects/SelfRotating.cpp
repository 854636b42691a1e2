/*
 * Swings the rectangle by reading its z angle each frame, adding or subtracting a step and writing
 * it back, so the transform itself carries the position between frames. The upward crossing of
 * zero is where a requested stop takes effect, or else where the pause between cycles and a new
 * amplitude are applied.
 */
#include "frame/ui/effects/SelfRotating.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

void SelfRotating::SetSpeedModifier(float modifier) {
    if (modifier > 0.1f) speedModifier = modifier;
}

void SelfRotating::OnEnable() {
    myRect = dynamic_cast<engine::RectTransform*>(transform());
    // The drawn speed replaces the setting, so every enable draws again around the last value.
    if (deviateFromSpeed)
        pulsatingSpeed = engine::Random::Range(0.9f * pulsatingSpeed, 1.1f * pulsatingSpeed);
    speedModifier = 1.0f;
    currentAngleDeviation = refAngleDeviation;
    // Ends a swing still held from before, so two never move the same rectangle.
    StopRoutine(rotatingCoroutine);
    rotatingCoroutine = StartRoutine(RepeatRotate());
}

void SelfRotating::OnDisable() {
    StopAllRoutines();
}

engine::Routine SelfRotating::RepeatRotate() {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    stopNextCycle = false;
    bool up = true;
    for (;;) {
        float angle = Required(myRect.Get(), "SelfRotating", "rectangle").eulerAngles().z;
        // An angle read as 350 becomes -10, which can be compared with the signed limits below.
        if (angle > 180.0f) angle -= 360.0f;
        if (angle < -180.0f) angle += 360.0f;
        const float step = engine::Time::deltaTime() * pulsatingSpeed * speedModifier;
        // At -0.1 with a step of 0.3 the swing would reach 0.2, so the reset runs now, with the
        // element still at -0.1, and the step is added afterwards.
        if (up && angle < 0.0f && angle + step >= 0.0f) {
            if (stopNextCycle) {
                stopNextCycle = false;
                SetEnabled(false);
                co_return;
            }
            engine::Routine reset = CheckAndDoStuffOnReset();
            co_await std::move(reset);
        }
        if (up) {
            angle += step;
            if (angle > currentAngleDeviation) up = false;
        } else {
            angle -= step;
            if (angle < -currentAngleDeviation) up = true;
        }
        Required(myRect.Get(), "SelfRotating", "rectangle")
            .SetEulerAngles(engine::Vector3(0.0f, 0.0f, angle));
        co_await engine::EndOfFrame{};
    }
}

engine::Routine SelfRotating::CheckAndDoStuffOnReset() {
    if (waitBetweenCycles > 0.0f) co_await engine::WaitSeconds{waitBetweenCycles};
    if (deviateFromAngle)
        currentAngleDeviation = engine::Random::Range(0.8f * refAngleDeviation, 1.2f * refAngleDeviation);
}
