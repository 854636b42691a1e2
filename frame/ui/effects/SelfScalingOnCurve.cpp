/*
 * Plays a scale curve on the element in an endless loop. Enabling draws the cycle length and
 * starts the outer routine, which waits out the delay once and then awaits one curve pass after
 * another, with a pause between them. Disabling stops the routines before it restores the scale,
 * so no later step can overwrite it.
 */
#include "frame/ui/effects/SelfScalingOnCurve.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "frame/spine/TimeUtils.h"

void SelfScalingOnCurve::OnEnable() {
    // The configured duration is remembered at the first enable, so later draws stay around it.
    if (initialDuration < 0.0f) initialDuration = duration;
    myRect = dynamic_cast<engine::RectTransform*>(transform());
    // With a configured duration of 2, each enable draws between 1 and 3.
    if (flexibleDuration) duration = engine::Random::Range(0.5f * initialDuration, 1.5f * initialDuration);
    currentWait = waitBetweenCycles;
    StartRoutine(RepeatScale());
}

void SelfScalingOnCurve::OnDisable() {
    StopAllRoutines();
    transform()->SetLocalScale(engine::Vector3::One());
}

engine::Routine SelfScalingOnCurve::RepeatScale() {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    for (;;) {
        engine::Routine cycle = ScaleTransform();
        co_await std::move(cycle);
        if (currentWait > 0.0f) co_await engine::WaitSeconds{currentWait};
        // The first pause is the configured one. Later ones are drawn here, from 2 to 6 for a
        // setting of 4.
        if (flexibleWait)
            currentWait = engine::Random::Range(0.5f * waitBetweenCycles, 1.5f * waitBetweenCycles);
    }
}

engine::Routine SelfScalingOnCurve::ScaleTransform() {
    co_await engine::WaitWhile{[this] { return onPause; }};
    for (float t = 0.0f; t < duration; t += TimeUtils::UnscaledDeltaTime()) {
        const float v = curve.Evaluate(t / duration);
        transform()->SetLocalScale(engine::Vector3(scaleOnX ? v : 1.0f, scaleOnY ? v : 1.0f, 0.0f));
        co_await engine::EndOfFrame{};
    }
    // The end state scales both axes, whatever the switches say.
    const float last = curve.Evaluate(1.0f);
    transform()->SetLocalScale(engine::Vector3(last, last, 0.0f));
    // A duration of 0 skips the loop above, and this wait then keeps the endless caller from
    // running pass after pass within one frame.
    co_await engine::NextFrame{};
}
