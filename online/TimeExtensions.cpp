#include "online/TimeExtensions.h"

#include "engine/text/TimeSpan.h"

namespace {

constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

std::int64_t TimeExtensions::ToTimestamp(engine::DateTime dateTime) {
    // ToUniversalTime counts a value of no kind as local, which is the rule here too.
    const engine::DateTime utc =
        dateTime.Kind() == engine::DateTimeKind::Utc ? dateTime : dateTime.ToUniversalTime();
    const std::int64_t ticks = utc.Ticks() - kUnixEpochTicks;
    std::int64_t seconds = ticks / engine::TimeSpan::TicksPerSecond;
    if (ticks % engine::TimeSpan::TicksPerSecond < 0) --seconds;  // down, also before 1970
    return seconds;
}
