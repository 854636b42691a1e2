/*
 * Converts UTC times to ISO text and to and from whole Unix seconds; both numeric directions shift
 * by the same epoch offset in ticks, so they agree on whole seconds.
 */
#include "standin/UtcTime.h"

#include <cstdio>

namespace standin {
namespace {

constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01T00:00:00 in ticks

}  // namespace

std::string UtcNowIso() {
    return UtcIso(engine::DateTime::UtcNow());
}

std::string UtcIso(engine::DateTime utc) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.Year(), utc.Month(), utc.Day(),
                  utc.Hour(), utc.Minute(), utc.Second());
    return text;
}

std::int64_t UnixSeconds(engine::DateTime utc) {
    const std::int64_t ticks = utc.Ticks() - kUnixEpochTicks;
    std::int64_t seconds = ticks / engine::TimeSpan::TicksPerSecond;
    // Division truncates towards zero, so a fractional time before 1970 needs one less: half a
    // second before the epoch gives 0, corrected to -1.
    if (ticks % engine::TimeSpan::TicksPerSecond < 0) --seconds;
    return seconds;
}

engine::DateTime FromUnixSeconds(std::int64_t seconds) {
    // Clamped to the calendar first, so no product below can overflow.
    constexpr std::int64_t kFirst = -kUnixEpochTicks / engine::TimeSpan::TicksPerSecond;
    constexpr std::int64_t kLast =
        (engine::DateTime::MaxTicks - kUnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
    // Input beyond the calendar becomes its first or last whole second instead of an error.
    if (seconds < kFirst) seconds = kFirst;
    if (seconds > kLast) seconds = kLast;
    return engine::DateTime(kUnixEpochTicks + seconds * engine::TimeSpan::TicksPerSecond,
                            engine::DateTimeKind::Utc);
}

}  // namespace standin
