/*
 * A countdown here is one coroutine that wakes about once a second, works out the remaining time
 * afresh from the expiry date and writes it to the label. Both SetTimer overloads stop the old
 * coroutine before they start another, so a single handle is enough to track it. The callback sits
 * in a field, not in the coroutine, which is how the overload taking ticks inherits it from an
 * earlier call.
 */
#include "frame/ui/widgets/RefreshTimer.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/CompositeFormat.h"
#include "engine/text/TimeSpan.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/spine/TimerUtility.h"

namespace {
constexpr std::int64_t kPulseSeconds = 10;
constexpr float kPulseDuration = 0.5f;
}  // namespace

void RefreshTimer::Start() {
    textElement = GetComponent<engine::Label>();
}

engine::Label* RefreshTimer::TextLabel() {
    // A countdown set in the frame the timer was made in may run before the start hook.
    if (!textElement) textElement = GetComponent<engine::Label>();
    return textElement.Get();
}

void RefreshTimer::SetTimer(std::string format, engine::DateTime expireDate, std::function<void()> onFinished,
                            std::string defaultText) {
    StopTimer();
    onFinishedAction = std::move(onFinished);
    refreshCoroutine = StartRoutine(RefreshTimerText(std::move(format), expireDate, std::move(defaultText)));
}

void RefreshTimer::SetTimer(std::string format, std::int64_t expireDateTicks, std::string defaultText) {
    // Checked before StopTimer: stopping first would lose the running countdown to a bad value.
    if (expireDateTicks < engine::DateTime::MinValue().Ticks() ||
        expireDateTicks > engine::DateTime::MaxValue().Ticks()) {
        engine::Log::Error("RefreshTimer: the expiry ticks " + std::to_string(expireDateTicks) +
                           " are outside the calendar; the countdown is left as it was");
        return;
    }
    StopTimer();
    refreshCoroutine = StartRoutine(
        RefreshTimerText(std::move(format), engine::DateTime(expireDateTicks, engine::DateTimeKind::Utc),
                         std::move(defaultText)));
}

void RefreshTimer::StopTimer() {
    if (refreshCoroutine) StopRoutine(refreshCoroutine);
    refreshCoroutine = {};
}

engine::Routine RefreshTimer::RefreshTimerText(std::string format, engine::DateTime expireDate,
                                               std::string defaultText) {
    // Suspending first lets SetTimer store the handle before the expiry branch below can clear it,
    // even for a date already past.
    co_await engine::EndOfFrame{};
    const engine::AnimationCurve& pulse = AnimationCurveHolder::GetCurve(CurveTemplates::BasicPulse);
    for (;;) {
        engine::Label* label = TextLabel();
        if (label == nullptr) throw std::runtime_error("RefreshTimer: the element has no label");
        // Whole seconds, cut toward zero: 10.9 s left gives 10 and pulses, 0.9 s gives 0 and ends
        // the countdown.
        const std::int64_t seconds =
            (expireDate - TimerUtility::CurrentTime()).Ticks() / engine::TimeSpan::TicksPerSecond;
        if (seconds <= 0) {
            label->SetText(defaultText);
            // Forgotten before the callback, which may well set a new countdown (or remove the label).
            refreshCoroutine = {};
            // Runs a copy, because a callback that calls SetTimer overwrites onFinishedAction
            // while it is still executing.
            if (std::function<void()> finished = onFinishedAction) finished();
            co_return;
        }
        if (seconds <= kPulseSeconds)
            StartRoutine(
                CoroutineUtils::ScaleTransform(label->transform(), pulse, kPulseDuration, 0.0f, 1.0f));
        label->SetText(engine::Format(format, TimerUtility::FormatSeconds(seconds, false)));
        co_await engine::WaitSeconds{1.0f};
    }
}
