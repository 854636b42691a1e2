#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Label.h"

// A countdown label on the UTC clock: refreshed every second of game time, pulsing once a second in its
// last ten seconds, and showing a default text (and calling back) when the time is up. Needs a label on
// its element.
class RefreshTimer : public engine::Behaviour {
public:
    // Runtime.
    engine::Ref<engine::Label> textElement;
    engine::RoutineHandle refreshCoroutine;
    std::function<void()> onFinishedAction;

    // `format` is a composite format whose {0} gets the remaining time ("05m 10s"). Replaces a running
    // countdown.
    void SetTimer(std::string format, engine::DateTime expireDate, std::function<void()> onFinished,
                  std::string defaultText);
    // The same to a date in 100-nanosecond ticks, keeping the callback of the last call. Ticks outside the
    // calendar are refused (logged) and change nothing.
    void SetTimer(std::string format, std::int64_t expireDateTicks, std::string defaultText);
    // The label keeps its text.
    void StopTimer();

protected:
    void Start() override;

private:
    engine::Routine RefreshTimerText(std::string format, engine::DateTime expireDate,
                                     std::string defaultText);
    engine::Label* TextLabel();
};
