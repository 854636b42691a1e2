/*
 * Holds a length of time as one signed 64-bit tick count and converts it to and from larger units.
 * The factories that take fractional units go through one private scaling routine, while the
 * component and total accessors divide the stored count by the unit constants. Addition,
 * subtraction and negation throw std::overflow_error instead of wrapping, and the scaling routine
 * relies on that checked addition for its last step.
 */
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace engine {

// A signed duration in ticks of 100 ns. Components (Days, Hours, ...) are truncated toward zero, so a
// negative span has negative components, as the game's countdown code expects.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<std::int64_t>::min()); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Fractions below one tick are cut off (toward zero). NaN or a value past the tick range is a caller
    // bug and throws.
    static TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
    static TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
    static TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
    static TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
    static TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }

    constexpr std::int64_t Ticks() const { return ticks_; }

    // The largest tick count is about 10.7 million days, so the cast to int cannot overflow.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    // The remainder keeps the sign of the dividend: a span of -90 minutes gives Hours() -1 and
    // Minutes() -30.
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    // The whole span in one unit, so 36 hours is 1.5 here but 1 from Days(). Above 2^53 ticks the
    // conversion to double may round.
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    friend TimeSpan operator+(TimeSpan a, TimeSpan b) {
        std::int64_t sum;
        if (__builtin_add_overflow(a.ticks_, b.ticks_, &sum)) throw std::overflow_error("TimeSpan overflow");
        return TimeSpan(sum);
    }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) {
        std::int64_t diff;
        if (__builtin_sub_overflow(a.ticks_, b.ticks_, &diff)) throw std::overflow_error("TimeSpan overflow");
        return TimeSpan(diff);
    }
    TimeSpan operator-() const {
        // The minimum has no positive counterpart in 64 bits, so negating it would overflow.
        if (ticks_ == std::numeric_limits<std::int64_t>::min())
            throw std::overflow_error("TimeSpan overflow");
        return TimeSpan(-ticks_);
    }
    TimeSpan operator+() const { return *this; }
    // The checked operator runs before the assignment, so a throw leaves this span unchanged.
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
        if (std::isnan(value)) throw std::invalid_argument("TimeSpan from NaN");
        // Whole units and the fraction are scaled apart so whole values stay exact beyond 2^53 ticks.
        double whole = std::trunc(value);
        double fraction = value - whole;
        // Integer division rounds the limit down, so whole * ticksPerUnit fits in 64 bits; for
        // days the limit is 10675199. Infinity also fails this test, before any cast to an
        // integer.
        double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / ticksPerUnit);
        if (std::fabs(whole) > limit) throw std::overflow_error("TimeSpan overflow");
        std::int64_t ticks = static_cast<std::int64_t>(whole) * ticksPerUnit;
        // For 1.5 seconds this adds 10000000 and 5000000 ticks; for -1.5 both parts are negative.
        // Near the ends of the range the fraction can still push the sum over, and operator+ then
        // throws.
        return TimeSpan(ticks) +
               TimeSpan(static_cast<std::int64_t>(fraction * static_cast<double>(ticksPerUnit)));
    }

    std::int64_t ticks_ = 0;
};

}  // namespace engine
