#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"

// The one UTC clock of every countdown, conversions between date-times and Unix time stamps (whole seconds
// since 1970-01-01 UTC), and the duration text of countdown labels.
class TimerUtility {
public:
    // The device's UTC time (read through the engine's wall clock) minus the server offset.
    static engine::DateTime CurrentTime();
    static std::int64_t CurrentTs() { return ConvertToTimestamp(CurrentTime()); }

    // Truncates toward zero, so half a second either side of the epoch is 0; the kind is not looked at.
    static std::int64_t ConvertToTimestamp(engine::DateTime dateTime) {
        return (dateTime.Ticks() - _unixEpoch.Ticks()) / engine::TimeSpan::TicksPerSecond;
    }
    static std::int64_t ConvertToTimestamp(engine::TimeSpan timeSpan) {
        return timeSpan.Ticks() / engine::TimeSpan::TicksPerSecond;
    }
    // A time stamp outside years 1 to 9999 throws std::out_of_range.
    static engine::DateTime ConvertToDateTime(std::int64_t unixTime);

    static void SetServerDateTime(engine::DateTime serverTime);

    // Total seconds rounded up.
    static std::int64_t GetRoundedTotalSeconds(engine::TimeSpan timeSpan);
    static engine::DateTime BeginningOfDay();
    // Seconds since the epoch with their fraction, as invariant text ("1700000000.25").
    static std::string GetTimestampWithDecimals(engine::DateTime dateTime);
    static std::int64_t ConvertToSeconds(engine::DateTime dateTime);

    // "1d 01h", "1h 01m", "01m 01s", "07s"; zero or negative gives the empty text. Without days, a day or
    // more shows as hours ("25h 01m").
    static std::string FormatSeconds(std::int64_t seconds, bool formatWithDays);
    // Truncated toward zero first; +infinity and NaN give the empty text.
    static std::string FormatSeconds(double seconds, bool formatWithDays);
    template <std::integral I>
    static std::string FormatSeconds(I seconds, bool formatWithDays) {
        return FormatSeconds(static_cast<std::int64_t>(seconds), formatWithDays);
    }

    // Developer cheats, inert in this build.
    static void AdvanceTimeCheat(double seconds) { (void)seconds; }
    static void ResetCheatTime() {}

private:
    static constexpr engine::DateTime _unixEpoch{621'355'968'000'000'000, engine::DateTimeKind::Utc};
    static engine::TimeSpan serverTimeUtcOffset;
    static engine::DateTime lastServerTime;
};
