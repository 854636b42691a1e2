/*
 * Keeps the difference between the device clock and the server clock, and turns times and
 * durations into numbers and label text. SetServerDateTime stores the difference; CurrentTime
 * subtracts it from a fresh clock reading on each call, and BeginningOfDay starts from that
 * result. The other functions work on their arguments alone.
 */
#include "frame/spine/TimerUtility.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "frame/spine/DateTimeExtensions.h"

engine::TimeSpan TimerUtility::serverTimeUtcOffset{};
engine::DateTime TimerUtility::lastServerTime{};

namespace {

// Zero-padded to at least two digits.
void AppendTwoDigits(std::string& out, std::int64_t value) {
    if (value < 10) out += '0';
    out += std::to_string(value);
}

}  // namespace

engine::DateTime TimerUtility::CurrentTime() {
    return engine::DateTime::UtcNow() - serverTimeUtcOffset;
}

engine::DateTime TimerUtility::ConvertToDateTime(std::int64_t unixTime) {
    constexpr std::int64_t kMinSeconds = -(_unixEpoch.Ticks() / engine::TimeSpan::TicksPerSecond);
    constexpr std::int64_t kMaxSeconds =
        (engine::DateTime::MaxTicks - _unixEpoch.Ticks()) / engine::TimeSpan::TicksPerSecond;
    // Checked before the multiplication, so the tick count can neither overflow nor leave the
    // DateTime range.
    if (unixTime < kMinSeconds || unixTime > kMaxSeconds) throw std::out_of_range("Unix time out of range");
    return engine::DateTime(_unixEpoch.Ticks() + unixTime * engine::TimeSpan::TicksPerSecond,
                            engine::DateTimeKind::Utc);
}

void TimerUtility::SetServerDateTime(engine::DateTime serverTime) {
    lastServerTime = serverTime;
    // A device 5 s ahead of the server gives +5 s here, which CurrentTime takes off again.
    serverTimeUtcOffset = engine::DateTime::UtcNow() - serverTime;
}

std::int64_t TimerUtility::GetRoundedTotalSeconds(engine::TimeSpan timeSpan) {
    // Integer ceiling of the ticks: exact where a double of the total seconds would not be.
    std::int64_t seconds = timeSpan.Ticks() / engine::TimeSpan::TicksPerSecond;
    // Division truncates toward zero, so only a positive remainder needs the extra second: 1.2 s
    // gives 2, -1.2 s gives -1.
    if (timeSpan.Ticks() % engine::TimeSpan::TicksPerSecond > 0) ++seconds;
    return seconds;
}

engine::DateTime TimerUtility::BeginningOfDay() {
    return DateTimeExtensions::StartOfDay(CurrentTime());
}

std::string TimerUtility::GetTimestampWithDecimals(engine::DateTime dateTime) {
    double seconds = (dateTime - _unixEpoch).TotalSeconds();
    char buffer[64];
    // Shortest text that reads back to the same double, never in exponent form.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

std::int64_t TimerUtility::ConvertToSeconds(engine::DateTime dateTime) {
    // Counts from the day of the month, leaving out month and year: day 2 at 01:00:00 gives
    // 176400.
    return static_cast<std::int64_t>(dateTime.Day()) * 86400 + dateTime.Hour() * 3600 +
           dateTime.Minute() * 60 + dateTime.Second();
}

std::string TimerUtility::FormatSeconds(std::int64_t seconds, bool formatWithDays) {
    std::int64_t days = 0, hours = 0, minutes = 0;
    // Each step takes out one unit and passes on the remainder: 90061 becomes 1 day, 1 hour, 1
    // minute and 1 second. Negative input fails every test, so the text stays empty.
    if (formatWithDays && seconds >= 86400) {
        days = seconds / 86400;
        seconds %= 86400;
    }
    if (seconds >= 3600) {
        hours = seconds / 3600;
        seconds %= 3600;
    }
    if (seconds >= 60) {
        minutes = seconds / 60;
        seconds %= 60;
    }
    std::string text;
    // Shows the largest non-zero unit and the one below it, dropping the rest: 3659 gives "1h
    // 00m".
    if (formatWithDays && days > 0) {
        text = std::to_string(days) + "d ";
        AppendTwoDigits(text, hours);
        text += 'h';
    } else if (hours > 0) {
        text = std::to_string(hours) + "h ";
        AppendTwoDigits(text, minutes);
        text += 'm';
    } else if (minutes > 0) {
        AppendTwoDigits(text, minutes);
        text += "m ";
        AppendTwoDigits(text, seconds);
        text += 's';
    } else if (seconds > 0) {
        AppendTwoDigits(text, seconds);
        text += 's';
    }
    return text;
}

std::string TimerUtility::FormatSeconds(double seconds, bool formatWithDays) {
    // Positive infinity must be caught here, or the saturation below would print it as a huge
    // duration; negative infinity falls under the lower limit.
    if (std::isnan(seconds) || seconds == std::numeric_limits<double>::infinity()) return {};
    // Beyond the 64-bit range the count saturates instead of being undefined.
    constexpr double kLimit = 9.2233720368547748e18;  // 2^63
    if (seconds >= kLimit) return FormatSeconds(std::numeric_limits<std::int64_t>::max(), formatWithDays);
    if (seconds <= -kLimit) return {};
    return FormatSeconds(static_cast<std::int64_t>(seconds), formatWithDays);
}
