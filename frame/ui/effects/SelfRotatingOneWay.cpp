/*
 * Repeats whole turns as awaited routines, each followed by an optional wait. The sign of the
 * speed sets the direction and its size the length of a turn. Random variation of speed and wait
 * is drawn at enable, not per turn, so the turns of one enable share the same draw.
 */
#include "frame/ui/effects/SelfRotatingOneWay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/coroutines/CoroutineUtils.h"

void SelfRotatingOneWay::OnEnable() {
    myRect = dynamic_cast<engine::RectTransform*>(transform());
    // The draw overwrites the setting, so the next enable varies the last drawn speed, not the
    // scene's.
    if (deviateFromSpeed)
        pulsatingSpeed = engine::Random::Range(0.9f * pulsatingSpeed, 1.1f * pulsatingSpeed);
    realWaitBetweenCycles = flexibleWait
                                ? engine::Random::Range(0.8f * waitBetweenCycles, 1.2f * waitBetweenCycles)
                                : waitBetweenCycles;
    StopRoutine(rotatingCoroutine);
    rotatingCoroutine = StartRoutine(RepeatRotate(true));
}

void SelfRotatingOneWay::OnDisable() {
    StopAllRoutines();
}

engine::Routine SelfRotatingOneWay::RepeatRotate(bool firstTime) {
    if (firstTime && delay > 0.0f) co_await engine::WaitSeconds{delay};
    // A turn of infinite length would never move, and one of no length would end at once and start the
    // next inside the same frame without end.
    if (pulsatingSpeed == 0.0f || !std::isfinite(pulsatingSpeed)) {
        engine::Log::Warning("SelfRotatingOneWay: a speed of " + std::to_string(pulsatingSpeed) +
                             " cannot turn; the element stays still");
        co_return;
    }
    for (;;) {
        const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(CurveTemplates::BasicConvex);
        const bool forward = pulsatingSpeed > 0.0f;
        // A speed of 50 gives 360 degrees over 2 seconds; -50 gives -360 degrees over -100 / -50,
        // again 2, so the length stays positive.
        engine::Routine turn = CoroutineUtils::RotateObjectWithAngle(
            gameObject(), forward ? 360.0f : -360.0f, RotationAxis::Z,
            forward ? 100.0f / pulsatingSpeed : -100.0f / pulsatingSpeed, curve);
        co_await std::move(turn);
        if (realWaitBetweenCycles > 0.0f) co_await engine::WaitSeconds{realWaitBetweenCycles};
    }
}
