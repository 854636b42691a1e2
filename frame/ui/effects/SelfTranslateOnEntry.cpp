/*
 * Slides the element from another rectangle's anchored position to its own on each enable. The
 * position it has when the routine begins becomes the target, kept in destination_ so that
 * disabling can finish an interrupted slide.
 */
#include "frame/ui/effects/SelfTranslateOnEntry.h"

#include "engine/core/GameObject.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/spine/TimeUtils.h"

void SelfTranslateOnEntry::OnEnable() {
    slide_ = StartRoutine(Move());
}

void SelfTranslateOnEntry::OnDisable() {
    // After a completed slide the element is already in place.
    if (!slide_.IsRunning()) return;
    StopRoutine(slide_);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
        rect->SetAnchoredPosition(destination_);
}

engine::RectTransform& SelfTranslateOnEntry::Rect() const {
    return Required(dynamic_cast<engine::RectTransform*>(transform()), "SelfTranslateOnEntry", "rectangle");
}

engine::Routine SelfTranslateOnEntry::Move() {
    const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(CurveTemplates::SlightBounce);
    const engine::Vector2 source =
        Required(originRT.Get(), "SelfTranslateOnEntry", "originRT").anchoredPosition();
    // Must be read before the jump to source, or the slide would start and end at the same spot.
    destination_ = Rect().anchoredPosition();
    const engine::Vector2 destination = destination_;
    // Done before the delay, so the element waits at the origin and not at its target.
    Rect().SetAnchoredPosition(source);
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    for (float t = 0.0f; t < duration; t += TimeUtils::UnscaledDeltaTime()) {
        Rect().SetAnchoredPosition(source + (destination - source) * curve.Evaluate(t / duration));
        co_await engine::EndOfFrame{};
    }
    // The loop ends before the curve is read at 1, so this step lands on the exact target.
    Rect().SetAnchoredPosition(destination);
    co_await engine::NextFrame{};
}
