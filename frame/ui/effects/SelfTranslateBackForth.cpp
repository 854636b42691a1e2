#include "frame/ui/effects/SelfTranslateBackForth.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/spine/TimeUtils.h"

void SelfTranslateBackForth::OnEnable() {
    if (!initialised_) {
        // The resting position is where the element is before the effect first moves it.
        initialised_ = true;
        myRT = dynamic_cast<engine::RectTransform*>(transform());
        if (engine::RectTransform* rect = myRT.Get()) position1 = rect->anchoredPosition();
        position2 = position1 + distance;
    }
    if (deviateFromSpeed) speed = engine::Random::Range(0.9f * speed, 1.1f * speed);
    StartRoutine(PerformAnimation(true));
}

void SelfTranslateBackForth::OnDisable() {
    if (engine::RectTransform* rect = myRT.Get())
        rect->SetAnchoredPosition(position1);
    else
        LogMissing("SelfTranslateBackForth", "rectangle");
}

engine::Routine SelfTranslateBackForth::PerformAnimation(bool firstTime) {
    if (firstTime && delay > 0.0f) co_await engine::WaitSeconds{delay};
    for (;;) {
        // Checked here as well: a leg that fails at once would otherwise be followed by the next one inside
        // the same frame, without end.
        Required(myRT.Get(), "SelfTranslateBackForth", "rectangle");
        // A speed of 0 gives an endless leg: the element waits at its resting position.
        const float legDuration = distance.magnitude() / speed;
        engine::Routine out = Move(position1, position2, legDuration);
        co_await std::move(out);
        if (waitAtTarget > 0.0f) co_await engine::WaitSeconds{waitAtTarget};
        engine::Routine back = Move(position2, position1, legDuration);
        co_await std::move(back);
        if (waitBetweenCycles > 0.0f) co_await engine::WaitSeconds{waitBetweenCycles};
    }
}

engine::Routine SelfTranslateBackForth::Move(engine::Vector2 source, engine::Vector2 destination,
                                             float duration) {
    const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(CurveTemplates::BasicConvex);
    Required(myRT.Get(), "SelfTranslateBackForth", "rectangle").SetAnchoredPosition(source);
    for (float t = 0.0f; t < duration; t += TimeUtils::UnscaledDeltaTime()) {
        Required(myRT.Get(), "SelfTranslateBackForth", "rectangle")
            .SetAnchoredPosition(source + (destination - source) * curve.Evaluate(t / duration));
        co_await engine::EndOfFrame{};
    }
    Required(myRT.Get(), "SelfTranslateBackForth", "rectangle").SetAnchoredPosition(destination);
    co_await engine::NextFrame{};
}
