/*
 * Runs a grow, hold and shrink cycle on the object's own scale each time it is enabled. OnEnable
 * clears finishedAnimating and starts the routine, which sets the flag only once the scale is back
 * at zero. Disabling stops the routine, so a show cut short leaves the flag false.
 */
#include "frame/ui/SelfScalingUpAndDownOnEntry.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "frame/spine/TimeUtils.h"

void SelfScalingUpAndDownOnEntry::OnEnable() {
    finishedAnimating = false;
    transform()->SetLocalScale(engine::Vector3::Zero());
    StartRoutine(Scale());
}

void SelfScalingUpAndDownOnEntry::OnDisable() {
    StopAllRoutines();
    transform()->SetLocalScale(engine::Vector3::Zero());
}

// An axis that is switched off stays at 1: with scaleOnX false, 0.3 gives (1, 0.3, 0).
void SelfScalingUpAndDownOnEntry::Apply(float v) {
    transform()->SetLocalScale(engine::Vector3(scaleOnX ? v : 1.0f, scaleOnY ? v : 1.0f, 0.0f));
}

engine::Routine SelfScalingUpAndDownOnEntry::Scale() {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(curveTemplate);
    // A zero duration skips the loop, and with it the division.
    for (float t = 0.0f; t < scaleUpDuration; t += TimeUtils::UnscaledDeltaTime()) {
        Apply(curve.Evaluate(t / scaleUpDuration));
        co_await engine::EndOfFrame{};
    }
    transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 0.0f));
    // Lasts at least until the next frame, even for 0.
    co_await engine::WaitSeconds{waitDuration};
    for (float t = 0.0f; t < scaleDownDuration; t += TimeUtils::UnscaledDeltaTime()) {
        Apply(1.0f - curve.Evaluate(t / scaleDownDuration));
        co_await engine::EndOfFrame{};
    }
    transform()->SetLocalScale(engine::Vector3::Zero());
    finishedAnimating = true;
}
