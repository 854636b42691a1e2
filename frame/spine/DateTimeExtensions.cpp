/*
 * Day and week starts come from calendar arithmetic, comparisons from timestamps.
 */
#include "frame/spine/DateTimeExtensions.h"

#include "frame/spine/TimerUtility.h"

engine::DateTime DateTimeExtensions::StartOfDay(engine::DateTime dt) {
    return engine::DateTime::SpecifyKind(dt.Date(), engine::DateTimeKind::Unspecified);
}

engine::DateTime DateTimeExtensions::StartOfWeek(engine::DateTime dt, engine::DayOfWeek startOfWeek) {
    // Adding 7 keeps the remainder from going negative: day 0 with start 1 gives (0 - 1 + 7) % 7 =
    // 6 days back.
    int diff = (static_cast<int>(dt.DayOfWeek()) - static_cast<int>(startOfWeek) + 7) % 7;
    return dt.AddDays(-diff).Date();
}

bool DateTimeExtensions::IsBefore(engine::DateTime dt, engine::DateTime target) {
    // Two times within the same second are neither before nor after each other.
    return TimerUtility::ConvertToTimestamp(dt) < TimerUtility::ConvertToTimestamp(target);
}

bool DateTimeExtensions::IsAfter(engine::DateTime dt, engine::DateTime target) {
    return TimerUtility::ConvertToTimestamp(dt) > TimerUtility::ConvertToTimestamp(target);
}
