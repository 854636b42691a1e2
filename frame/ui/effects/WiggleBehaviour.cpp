/*
 * Runs two independent endless routines, one swinging the element's scale and one its z angle,
 * each with its own switch and duration. The start hook corrects the durations and fetches the
 * curve before it starts them; later enables only start them again. That order matters because
 * Scale dereferences curve, which is null until the start hook has run.
 */
#include "frame/ui/effects/WiggleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/coroutines/CoroutineUtils.h"

namespace {
constexpr float kShortestDuration = 0.01f;
}  // namespace

void WiggleBehaviour::Start() {
    started_ = true;
    myRT = dynamic_cast<engine::RectTransform*>(transform());
    if (scaleDuration < kShortestDuration) scaleDuration = 1.0f;
    // Without a length each half of the sweep would end at once and the next begin in the same frame.
    if (!(rotateDuration >= kShortestDuration)) rotateDuration = 1.0f;
    curve = &AnimationCurveHolder::GetCurve(CurveTemplates::BasicConvex);
    StartWobble();
}

void WiggleBehaviour::OnEnable() {
    // An enable ahead of the start hook starts nothing, since that hook would then start a second
    // pair of routines.
    if (started_) StartWobble();
}

void WiggleBehaviour::StartWobble() {
    if (scale) StartRoutine(Scale());
    if (rotate) StartRoutine(Rotate());
}

engine::Routine WiggleBehaviour::Scale() {
    for (;;) {
        engine::Routine grow =
            CoroutineUtils::ScaleTransform(transform(), *curve, scaleDuration, minSize, maxSize);
        // Awaiting each half before the next keeps the two from writing the scale at the same
        // time.
        co_await std::move(grow);
        engine::Routine shrink =
            CoroutineUtils::ScaleTransform(transform(), *curve, scaleDuration, maxSize, minSize);
        co_await std::move(shrink);
    }
}

engine::Routine WiggleBehaviour::Rotate() {
    for (;;) {
        // x and y are read once per sweep and written back on each frame of both halves, so only z
        // changes.
        const engine::Vector3 euler = transform()->eulerAngles();
        // Degrees per second: the defaults give (20 - (-20)) / 0.5 = 80, so 0.25 seconds into the
        // first half the angle is 0.
        const float rate = (maxAngle - minAngle) / rotateDuration;
        // The frame time past the end of a half is dropped.
        for (float t = 0.0f; t < rotateDuration; t += engine::Time::deltaTime()) {
            transform()->SetEulerAngles(engine::Vector3(euler.x, euler.y, minAngle + t * rate));
            co_await engine::EndOfFrame{};
        }
        for (float t = 0.0f; t < rotateDuration; t += engine::Time::deltaTime()) {
            transform()->SetEulerAngles(engine::Vector3(euler.x, euler.y, maxAngle - t * rate));
            co_await engine::EndOfFrame{};
        }
    }
}
