#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/text/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date-time: ticks of 100 ns since 0001-01-01 00:00:00 (proleptic Gregorian) plus a kind.
// Comparisons look at the ticks only, never at the kind, so a Utc and a Local value with the same ticks are
// equal even though they name different instants; convert first when that matters.
//
// Local time uses one engine-wide offset from UTC (the system's offset when first needed, or the one a test
// sets); daylight-saving changes within a run are not followed.
//
// Out-of-range construction or arithmetic is a caller bug and throws std::out_of_range; parsing outside text
// never throws (ParseIso8601 returns nullopt).
class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {
        if (ticks < MinTicks || ticks > MaxTicks) throw std::out_of_range("DateTime ticks out of range");
    }
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(Raw{}, MinTicks, DateTimeKind::Unspecified); }
    static constexpr DateTime MaxValue() { return DateTime(Raw{}, MaxTicks, DateTimeKind::Unspecified); }

    // Read through the injected wall clock (engine/text/WallClock.h), never the system clock directly.
    static DateTime UtcNow();
    static DateTime Now();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
        return DateTime(Raw{}, value.ticks_, kind);
    }

    // The engine-wide local offset used by ToLocalTime, ToUniversalTime, Now and ISO text of Local values.
    static TimeSpan LocalUtcOffset();
    static void SetLocalOffsetForTesting(TimeSpan offset);
    static void ResetLocalOffsetForTesting();  // back to the system's offset

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    ::engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const { return DateTime(Raw{}, ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime AddTicks(std::int64_t ticks) const;
    // Fractions below one tick are cut off toward zero.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clamped to the length of the target month (Jan 31 + 1 month = Feb 28 or 29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const;

    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime. A result past either end
    // of the calendar is clamped to MinValue or MaxValue.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // "yyyy-MM-ddTHH:mm:ss", then "." and the fraction without trailing zeros (nothing when it is zero), then
    // "Z" for Utc, the local offset ("+hh:mm" / "-hh:mm") for Local, nothing for Unspecified.
    std::string ToIso8601() const;
    // Accepts "yyyy-MM-ddTHH:mm[:ss[.f...]]" followed by "Z" (Utc), "+hh:mm", "-hh:mm", "+hhmm", "-hhmm"
    // (converted to local time, kind Local) or nothing (Unspecified). Fraction digits past the seventh are
    // truncated, never rounded, so a value never carries into the next second. Anything else, including an
    // out-of-range field or trailing text, gives nullopt.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Subtract(b); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) {
        return a.ticks_ <=> b.ticks_;
    }

private:
    struct Raw {};
    constexpr DateTime(Raw, std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
