/*
 * Pulses the rectangle's scale by one step a frame, turning once a limit around refScale is
 * passed. Crossing scale 1 on the way up is the moment for the optional pause and for drawing a
 * new deviation.
 */
#include "frame/ui/effects/SelfScaling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

void SelfScaling::OnEnable() {
    myRect = dynamic_cast<engine::RectTransform*>(transform());
    if (deviateFromSpeed)
        pulsatingSpeed = engine::Random::Range(0.9f * pulsatingSpeed, 1.1f * pulsatingSpeed);
    currentScaleDeviation = refScaleDeviation;
    currentWait = waitBetweenCycles;
    effect = StartRoutine(RepeatScale());
}

// Runs once, after the first OnEnable has set myRect, so a later enable does not take a
// half-pulsed size as the new centre.
void SelfScaling::Start() {
    if (engine::RectTransform* rect = myRect.Get())
        refScale = rect->localScale().x;
    else
        LogMissing("SelfScaling", "rectangle");
}

void SelfScaling::OnDisable() {
    StopRoutine(effect);
}

engine::Routine SelfScaling::RepeatScale() {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    bool up = true;
    for (;;) {
        float s = Required(myRect.Get(), "SelfScaling", "rectangle").localScale().x;
        const float step = engine::Time::deltaTime() * pulsatingSpeed;
        if (!up) {
            s -= step;
            // The swing is uneven, with half the deviation below and all of it above: refScale 1
            // and deviation 0.2 turn below 0.9 and above 1.2.
            if (s < refScale - 0.5f * currentScaleDeviation) up = true;
        } else {
            // The between-cycle pause waits for the pulse to cross scale 1 itself, not refScale.
            if (s < 1.0f && s + step >= 1.0f) {
                engine::Routine reset = CheckAndDoStuffOnReset();
                co_await std::move(reset);
            }
            s += step;
            if (s > refScale + currentScaleDeviation) up = false;
        }
        Required(myRect.Get(), "SelfScaling", "rectangle").SetLocalScale(engine::Vector3(s, s, s));
        co_await engine::EndOfFrame{};
    }
}

engine::Routine SelfScaling::CheckAndDoStuffOnReset() {
    if (currentWait > 0.0f) {
        co_await engine::WaitSeconds{currentWait};
        // Drawn after the wait, so it applies to the next cycle. With waitBetweenCycles at 2 the
        // first pause is 2 seconds and later ones fall between 1 and 3.
        if (flexibleWait)
            currentWait = engine::Random::Range(0.5f * waitBetweenCycles, 1.5f * waitBetweenCycles);
    }
    if (deviateFromScale)
        currentScaleDeviation = engine::Random::Range(0.8f * refScaleDeviation, 1.2f * refScaleDeviation);
}
