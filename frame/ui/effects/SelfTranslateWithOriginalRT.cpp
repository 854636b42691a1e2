/*
 * Repeats a one-way slide between two reference rectangles while the element's graphic fades out.
 * One endless routine, started at each enable, handles the passes: place at the origin, wait,
 * start the fade, move, jump back. Both reference positions are read afresh for each pass, so a
 * moved reference takes effect with the next one.
 */
#include "frame/ui/effects/SelfTranslateWithOriginalRT.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/spine/TimeUtils.h"

void SelfTranslateWithOriginalRT::Start() {
    // The draws overwrite the scene values: a duration of 0.5 becomes 0.5 to 2, a delay of 1
    // becomes 0 to 1, and a delayBetween of 1 becomes 0.5 to 2.
    duration = engine::Random::Range(duration, 4.0f * duration);
    delay = engine::Random::Range(0.0f, delay);
    delayBetween = engine::Random::Range(0.5f * delayBetween, 2.0f * delayBetween);
}

void SelfTranslateWithOriginalRT::OnEnable() {
    StartRoutine(Move(true));
}

engine::RectTransform& SelfTranslateWithOriginalRT::Rect() const {
    return Required(dynamic_cast<engine::RectTransform*>(transform()), "SelfTranslateWithOriginalRT",
                    "rectangle");
}

engine::Routine SelfTranslateWithOriginalRT::Move(bool first) {
    for (;; first = false) {
        const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(CurveTemplates::BasicConcave);
        const engine::Vector2 source =
            Required(originRT.Get(), "SelfTranslateWithOriginalRT", "originRT").anchoredPosition();
        const engine::Vector2 destination =
            Required(destinationRT.Get(), "SelfTranslateWithOriginalRT", "destinationRT").anchoredPosition();
        Rect().SetAnchoredPosition(source);
        const float wait = first ? delay : delayBetween;
        bool tookTime = false;
        if (wait > 0.0f) {
            co_await engine::WaitSeconds{wait};
            tookTime = true;
        }
        // Started and not awaited, so the fade runs alongside the slide and is given the same
        // duration.
        StartRoutine(CoroutineUtils::FadeGraphic(
            &Required(GetComponent<engine::Graphic>(), "SelfTranslateWithOriginalRT", "graphic"), duration,
            1.0f, 0.0f));
        for (float t = 0.0f; t < duration; t += TimeUtils::UnscaledDeltaTime()) {
            Rect().SetAnchoredPosition(source + (destination - source) * curve.Evaluate(t / duration));
            co_await engine::EndOfFrame{};
            tookTime = true;
        }
        // Reads the origin again instead of using source, so the element lands where the origin is
        // now if it moved during the pass.
        Rect().SetAnchoredPosition(
            Required(originRT.Get(), "SelfTranslateWithOriginalRT", "originRT").anchoredPosition());
        // A pass of no length still takes a frame, so a zero duration cannot spin inside one frame.
        if (!tookTime) co_await engine::EndOfFrame{};
    }
}
