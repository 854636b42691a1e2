/*
 * Implements a calendar date and time as a tick count from 0001-01-01 plus a kind. Constructors
 * and ParseIso8601 check the fields and then turn them into ticks; the getters and ToIso8601 go
 * back through ToCivil. Arithmetic throws when the result leaves the calendar, while conversion
 * between UTC and local time clamps to its ends. Both conversions and the ISO text of local times
 * use one offset, which is either a test override held in two atomics or the system's value, kept
 * after the first read.
 */
#include "engine/text/DateTime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/text/WallClock.h"

namespace engine {
namespace {

// The 719,162 days from 0001-01-01 to 1970-01-01, in ticks.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Each cycle is 365 days a year plus its leap days: 97 in 400 years, 24 in 100 and 1 in 4.
constexpr int kDaysPer400Years = 146'097;
constexpr int kDaysPer100Years = 36'524;
constexpr int kDaysPer4Years = 1'461;

// Entry m is the number of days before month m + 1, so table[m] - table[m - 1] is the length of
// month m. The thirteenth entry is the length of the year and ends the month search in ToCivil.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

bool Leap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

const int* DaysToMonth(int year) {
    return Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
}

bool ValidDate(int year, int month, int day) {
    // Month has to pass before the table is read, since it is used as the index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int* table = DaysToMonth(year);
    return day <= table[month] - table[month - 1];
}

bool ValidTime(int hour, int minute, int second) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// Caller has checked the fields.
std::int64_t DateToTicks(int year, int month, int day) {
    std::int64_t y = year - 1;
    // Days in the full years before this one, with their leap days, then days earlier in this
    // year. For 2000-03-01, y is 1999: 729,635 + 499 - 19 + 4 + 60 + 1 - 1 = 730,179.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + DaysToMonth(year)[month - 1] + day - 1;
    return days * TimeSpan::TicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second) {
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond;
}

struct CivilDate {
    int year;
    int month;
    int day;
    int dayOfYear;  // 1-based
};

CivilDate ToCivil(std::int64_t ticks) {
    // Peels off 400-, 100-, 4- and 1-year cycles from the day number. 2000-12-31 is day 730,484:
    // four 400-year cycles leave 146,096, which divides into 4 centuries, cut to 3, leaving
    // 36,524. That is 24 four-year cycles and 1,460 days, which divides into 4 years, cut to 3,
    // leaving 365. The year is 1600 + 300 + 96 + 3 + 1 = 2000 and the day of the year 366. Without
    // the two cuts the last day would fall into the next year.
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    CivilDate date{};
    date.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    date.dayOfYear = n + 1;
    const int* table = DaysToMonth(date.year);
    // n is 0-based and table[month] is the first day after the month. In a leap year n = 59 stops
    // at month 2, and 59 - 31 + 1 gives the 29th.
    int month = 1;
    while (n >= table[month]) ++month;
    date.month = month;
    date.day = n - table[month - 1] + 1;
    return date;
}

DateTime FromChecked(std::int64_t ticks, DateTimeKind kind, const char* what) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) throw std::out_of_range(what);
    return DateTime(ticks, kind);
}

DateTime AddUnits(const DateTime& dt, double value, std::int64_t ticksPerUnit) {
    // NaN compares false with everything, so it would pass the limit below and reach the cast to
    // an integer. Infinities are stopped by that limit.
    if (std::isnan(value)) throw std::out_of_range("DateTime add of NaN");
    double whole = std::trunc(value);
    // Past this many units the result leaves the calendar whatever the start.
    if (std::fabs(whole) > static_cast<double>(DateTime::MaxTicks / ticksPerUnit) + 1.0)
        throw std::out_of_range("DateTime add out of range");
    // Whole units are multiplied as integers, so only the part below one unit goes through
    // floating point. AddDays(1.5) adds one exact day plus 0.5 of a day; a fraction of a tick is
    // cut towards zero.
    std::int64_t ticks = static_cast<std::int64_t>(whole) * ticksPerUnit +
                         static_cast<std::int64_t>((value - whole) * static_cast<double>(ticksPerUnit));
    return dt.AddTicks(ticks);
}

// Local offset: a test override, else the system's offset read once.
std::atomic<bool> g_hasOffsetOverride{false};
std::atomic<std::int64_t> g_offsetOverrideTicks{0};

TimeSpan SystemLocalOffset() {
    // The offset in force at the first call serves every later one, whatever date is being
    // converted and even if daylight saving changes while the process runs. A failed lookup is
    // kept as zero in the same way.
    static const TimeSpan offset = [] {
        std::int64_t utcTicks = WallClock::Current()->UtcNow().Ticks();
        std::time_t seconds =
            static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / TimeSpan::TicksPerSecond);
        std::tm local{};
        if (localtime_r(&seconds, &local) == nullptr) return TimeSpan::Zero();
        return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
    }();
    return offset;
}

// Lets a conversion near the ends of the calendar succeed: midnight on 0001-01-01 at +02:00
// becomes MinTicks in UTC.
DateTime Clamped(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < DateTime::MinTicks) ticks = DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
    return DateTime(ticks, kind);
}

void AppendDigits(std::string& out, int value, int width) {
    char buffer[8];
    // Fills from the right with leading zeros; digits beyond width are dropped. The buffer limits
    // width to 8.
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<std::size_t>(width));
}

// Reads exactly `count` ASCII digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The cursor moves only on success.
    pos += static_cast<std::size_t>(count);
    return true;
}

// Leaves the cursor alone on a mismatch, so the parser can also use it to probe for optional
// characters.
bool ReadChar(std::string_view text, std::size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // Bad fields are refused and not carried over, so 30 February throws. A second of 60 is
    // refused too.
    if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second) || millisecond < 0 ||
        millisecond > 999)
        throw std::out_of_range("DateTime field out of range");
    ticks_ = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    return WallClock::Current()->UtcNow();
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw std::out_of_range("year out of range");
    return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) throw std::out_of_range("month out of range");
    const int* table = DaysToMonth(year);
    return table[month] - table[month - 1];
}

TimeSpan DateTime::LocalUtcOffset() {
    if (g_hasOffsetOverride.load()) return TimeSpan(g_offsetOverrideTicks.load());
    return SystemLocalOffset();
}

void DateTime::SetLocalOffsetForTesting(TimeSpan offset) {
    // The value goes in before the flag, so a thread that sees the flag set also sees this offset.
    g_offsetOverrideTicks.store(offset.Ticks());
    g_hasOffsetOverride.store(true);
}

void DateTime::ResetLocalOffsetForTesting() {
    g_hasOffsetOverride.store(false);
}

// Each getter repeats the whole conversion; code that needs several fields does better with one
// ToCivil call, as in ToIso8601.
int DateTime::Year() const {
    return ToCivil(ticks_).year;
}
int DateTime::Month() const {
    return ToCivil(ticks_).month;
}
int DateTime::Day() const {
    return ToCivil(ticks_).day;
}
int DateTime::DayOfYear() const {
    return ToCivil(ticks_).dayOfYear;
}

::engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<::engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // ticks_ is within [0, MaxTicks], so a change past MaxTicks either way is out of range anyway.
    if (ticks > MaxTicks || ticks < -MaxTicks) throw std::out_of_range("DateTime add out of range");
    return FromChecked(ticks_ + ticks, kind_, "DateTime add out of range");
}

DateTime DateTime::Subtract(TimeSpan span) const {
    // The smallest int64 has no positive counterpart, so negating it would overflow.
    if (span.Ticks() == std::numeric_limits<std::int64_t>::min())
        throw std::out_of_range("DateTime subtract out of range");
    return AddTicks(-span.Ticks());
}

DateTime DateTime::AddMilliseconds(double value) const {
    return AddUnits(*this, value, TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddUnits(*this, value, TimeSpan::TicksPerSecond);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddUnits(*this, value, TimeSpan::TicksPerMinute);
}
DateTime DateTime::AddHours(double value) const {
    return AddUnits(*this, value, TimeSpan::TicksPerHour);
}
DateTime DateTime::AddDays(double value) const {
    return AddUnits(*this, value, TimeSpan::TicksPerDay);
}

DateTime DateTime::AddMonths(int months) const {
    // No two valid dates are 120,000 months apart, so this refuses nothing usable and keeps the
    // sum below from overflowing.
    if (months < -120'000 || months > 120'000) throw std::out_of_range("months out of range");
    CivilDate date = ToCivil(ticks_);
    // 2024-01-31 plus one month gives 24,289, which splits into year 2024 and month 2. The day is
    // then lowered to the 29th, and the time of day is added back unchanged.
    int index = date.year * 12 + (date.month - 1) + months;  // months since year 0
    int year = index / 12;
    int month = index % 12 + 1;
    if (index < 0 || year < 1 || year > 9999) throw std::out_of_range("DateTime add out of range");
    int day = std::min(date.day, DaysInMonth(year, month));
    return DateTime(Raw{}, DateToTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10'000 || years > 10'000) throw std::out_of_range("years out of range");
    // 29 February lands on the 28th when the target year is not a leap year. The limit above keeps
    // the product within int.
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    // Unspecified counts as local time here but as UTC in ToLocalTime, so both conversions shift
    // it.
    if (kind_ == DateTimeKind::Utc) return *this;
    return Clamped(ticks_ - LocalUtcOffset().Ticks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return Clamped(ticks_ + LocalUtcOffset().Ticks(), DateTimeKind::Local);
}

std::string DateTime::ToIso8601() const {
    CivilDate date = ToCivil(ticks_);
    std::string out;
    // The longest form: 19 characters to the seconds, 8 for the fraction and 6 for the offset.
    out.reserve(33);
    AppendDigits(out, date.year, 4);
    out += '-';
    AppendDigits(out, date.month, 2);
    out += '-';
    AppendDigits(out, date.day, 2);
    out += 'T';
    AppendDigits(out, Hour(), 2);
    out += ':';
    AppendDigits(out, Minute(), 2);
    out += ':';
    AppendDigits(out, Second(), 2);
    int fraction = static_cast<int>(ticks_ % TimeSpan::TicksPerSecond);
    if (fraction != 0) {
        int digits = 7;
        // Drops trailing zeros but keeps leading ones through the width: 0.05 s is 500,000 ticks,
        // which shrinks to 5 with two digits left and prints ".05".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        AppendDigits(out, fraction, digits);
    }
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        std::int64_t offsetMinutes = LocalUtcOffset().Ticks() / TimeSpan::TicksPerMinute;
        // The sign is written from the whole offset before it is made positive, so -90 minutes
        // gives "-01:30". Unspecified times get no suffix.
        out += offsetMinutes < 0 ? '-' : '+';
        if (offsetMinutes < 0) offsetMinutes = -offsetMinutes;
        AppendDigits(out, static_cast<int>(offsetMinutes / 60 % 100), 2);
        out += ':';
        AppendDigits(out, static_cast<int>(offsetMinutes % 60), 2);
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    std::size_t pos = 0;
    int year, month, day, hour, minute, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !ReadChar(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, minute))
        return std::nullopt;
    std::int64_t fractionTicks = 0;
    // Seconds are optional and stay 0 when left out; a fraction can only follow seconds.
    if (ReadChar(text, pos, ':')) {
        if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
        if (ReadChar(text, pos, '.')) {
            int digits = 0;
            while (pos < text.size() && IsDigit(text[pos])) {
                // Digits after the seventh are read but cut, not rounded, as a tick is the seventh
                // decimal.
                if (digits < 7) fractionTicks = fractionTicks * 10 + (text[pos] - '0');
                ++digits;
                ++pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction up to ticks: ".5" is read as 5 and multiplied by ten six
            // times.
            for (int i = digits; i < 7; ++i) fractionTicks *= 10;
        }
    }
    if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second)) return std::nullopt;
    std::int64_t ticks = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) + fractionTicks;

    // Without a suffix the zone is unknown, so the fields are kept as read.
    if (pos == text.size()) return DateTime(ticks, DateTimeKind::Unspecified);
    if (text[pos] == 'Z') {
        if (pos + 1 != text.size()) return std::nullopt;
        return DateTime(ticks, DateTimeKind::Utc);
    }
    if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
    bool negative = text[pos] == '-';
    ++pos;
    int offsetHours, offsetMinutes;
    if (!ReadDigits(text, pos, 2, offsetHours)) return std::nullopt;
    ReadChar(text, pos, ':');  // "+hh:mm" and "+hhmm" both occur
    if (!ReadDigits(text, pos, 2, offsetMinutes) || pos != text.size()) return std::nullopt;
    // +14:00 is accepted and +14:01 is not.
    if (offsetMinutes > 59 || offsetHours * 60 + offsetMinutes > 14 * 60) return std::nullopt;
    std::int64_t offsetTicks = (offsetHours * 60 + offsetMinutes) * TimeSpan::TicksPerMinute;
    // Local time is UTC plus the offset, so it is taken away again: 10:00+02:00 is 08:00 UTC.
    std::int64_t utcTicks = negative ? ticks + offsetTicks : ticks - offsetTicks;
    if (utcTicks < MinTicks || utcTicks > MaxTicks) return std::nullopt;
    // The result is in this process's local offset and not the one in the text, which is not kept.
    return DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
}

}  // namespace engine
