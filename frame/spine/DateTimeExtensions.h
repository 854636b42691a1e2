#pragma once

#include "engine/text/DateTime.h"

// Calendar helpers over engine::DateTime.
class DateTimeExtensions {
public:
    // Midnight of the same calendar day, kind Unspecified.
    static engine::DateTime StartOfDay(engine::DateTime dt);
    // Back to the last `startOfWeek` on or before dt, at midnight (kind kept).
    static engine::DateTime StartOfWeek(engine::DateTime dt, engine::DayOfWeek startOfWeek);
    // Compared in whole Unix seconds.
    static bool IsBefore(engine::DateTime dt, engine::DateTime target);
    static bool IsAfter(engine::DateTime dt, engine::DateTime target);
};
