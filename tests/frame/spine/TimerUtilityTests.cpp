/*
 * Checks the conversions between dates, time spans, Unix timestamps and display text in
 * TimerUtility, and the day, week and comparison helpers in DateTimeExtensions. Most cases are
 * plain input and output with values chosen at the edges: negative times, fractions, range limits,
 * leap days and year ends. One test installs a manual wall clock to make the current time
 * predictable and takes it out again before it ends. The date helpers are compared by ticks, with
 * the kind checked separately, because some of them keep the kind and others drop it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/text/WallClock.h"
#include "frame/spine/DateTimeExtensions.h"
#include "frame/spine/TimerUtility.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

// Second 0 of the Unix timestamps; the tests add offsets to it to get times just before and after
// zero.
const DateTime kEpoch(1970, 1, 1, DateTimeKind::Utc);

// The text shows the two largest units that apply, with the second one padded to two digits. For
// example 90061 s is 1 day, 1 hour, 1 minute and 1 second, so it gives "1d 01h" with days and "25h
// 01m" without. Below a minute only the seconds are left, and zero, negative and non-finite input
// gives an empty string.
TEST(TimerUtilityTest, FormatSeconds) {
    struct Case {
        double seconds;
        bool withDays;
        std::string expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {90061, true, "1d 01h"},
        {90061, false, "25h 01m"},
        {3661, false, "1h 01m"},
        {3661, true, "1h 01m"},
        {61, false, "01m 01s"},
        {7, false, "07s"},
        {3600, false, "1h 00m"},
        {0, false, ""},
        {0, true, ""},
        {86400, true, "1d 00h"},
        {86400, false, "24h 00m"},
        {59, false, "59s"},
        {60, false, "01m 00s"},
        {-5, true, ""},
        {0.9, false, ""},       // truncated to 0
        {59.99, false, "59s"},  // truncated, not rounded
        {-0.5, false, ""},
        {10 * 86400 + 5 * 3600 + 7, true, "10d 05h"},
        {100 * 3600, false, "100h 00m"},
        {inf, true, ""},
        {-inf, true, ""},
        {std::numeric_limits<double>::quiet_NaN(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.withDays ? " with days" : " without days"));
        EXPECT_EQ(TimerUtility::FormatSeconds(c.seconds, c.withDays), c.expected);
        if (c.seconds == static_cast<double>(static_cast<std::int64_t>(c.seconds))) {
            // The integer overload must give the same text as the double one for whole numbers, so
            // the table serves both.
            EXPECT_EQ(TimerUtility::FormatSeconds(static_cast<std::int64_t>(c.seconds), c.withDays),
                      c.expected);
        }
    }
    // Plain int arguments pick the integer form; huge doubles saturate instead of overflowing.
    EXPECT_EQ(TimerUtility::FormatSeconds(61, false), "01m 01s");
    EXPECT_EQ(TimerUtility::FormatSeconds(1e30, true), TimerUtility::FormatSeconds(INT64_MAX, true));
}

// Truncation makes the second around the epoch twice as wide: both +0.5 s and -0.5 s give 0, and
// -1.5 s gives -1, where rounding down would give -2.
TEST(TimerUtilityTest, TimestampsTruncateTowardZeroAroundTheEpoch) {
    EXPECT_EQ(TimerUtility::ConvertToTimestamp(kEpoch.AddMilliseconds(500)), 0);
    EXPECT_EQ(TimerUtility::ConvertToTimestamp(kEpoch.AddMilliseconds(-500)), 0);
    EXPECT_EQ(TimerUtility::ConvertToTimestamp(kEpoch.AddMilliseconds(-1500)), -1);
    EXPECT_EQ(TimerUtility::ConvertToTimestamp(kEpoch.AddSeconds(1)), 1);
    // The kind is not looked at.
    EXPECT_EQ(TimerUtility::ConvertToTimestamp(DateTime(1970, 1, 2, DateTimeKind::Local)), 86400);
    EXPECT_EQ(TimerUtility::ConvertToTimestamp(TimeSpan::FromSeconds(-1.9)), -1);
    EXPECT_EQ(TimerUtility::ConvertToTimestamp(TimeSpan::FromSeconds(1.9)), 1);
}

TEST(TimerUtilityTest, DateTimeAndTimestampRoundTrip) {
    // The last two stamps are the first second of year 1 and the last second of year 9999, the
    // ends of the DateTime range. One second beyond either end throws std::out_of_range below.
    const std::int64_t stamps[] = {0, 1, -1, 1'700'000'000, -62'135'596'800, 253'402'300'799};
    for (std::int64_t t : stamps) {
        SCOPED_TRACE(t);
        DateTime dt = TimerUtility::ConvertToDateTime(t);
        EXPECT_EQ(dt.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(TimerUtility::ConvertToTimestamp(dt), t);
    }
    EXPECT_EQ(TimerUtility::ConvertToDateTime(1'700'000'000).ToIso8601(), "2023-11-14T22:13:20Z");
    EXPECT_THROW(TimerUtility::ConvertToDateTime(-62'135'596'801), std::out_of_range);
    EXPECT_THROW(TimerUtility::ConvertToDateTime(253'402'300'800), std::out_of_range);
    EXPECT_THROW(TimerUtility::ConvertToDateTime(INT64_MAX), std::out_of_range);
}

TEST(TimerUtilityTest, CurrentTimeFollowsTheWallClock) {
    auto clock =
        std::make_shared<engine::ManualWallClock>(DateTime(2024, 3, 10, 18, 30, 15, DateTimeKind::Utc));
    // The clock is installed for the whole process through a static call, so the test has to
    // remove it at the end or later tests would run with it.
    engine::WallClock::Set(clock);
    EXPECT_EQ(TimerUtility::CurrentTime().Ticks(), DateTime(2024, 3, 10, 18, 30, 15).Ticks());
    EXPECT_EQ(TimerUtility::CurrentTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(TimerUtility::CurrentTs(), TimerUtility::ConvertToTimestamp(DateTime(2024, 3, 10, 18, 30, 15)));
    // 18:30:15 plus 6 hours is 00:30:15 on 11 March, so the beginning of the day moves to the new
    // date. The shared pointer kept here lets the test advance the clock after it was installed.
    clock->Advance(TimeSpan::FromHours(6));
    DateTime day = TimerUtility::BeginningOfDay();
    EXPECT_EQ(day.Ticks(), DateTime(2024, 3, 11).Ticks());
    EXPECT_EQ(day.Kind(), DateTimeKind::Unspecified);
    engine::WallClock::Set(nullptr);
}

TEST(TimerUtilityTest, SmallConversions) {
    // The rounding goes up to the next whole second. One tick over a second gives 2, an exact
    // second stays 1, and -1.5 goes up to -1.
    EXPECT_EQ(TimerUtility::GetRoundedTotalSeconds(TimeSpan(10'000'001)), 2);
    EXPECT_EQ(TimerUtility::GetRoundedTotalSeconds(TimeSpan::FromSeconds(1)), 1);
    EXPECT_EQ(TimerUtility::GetRoundedTotalSeconds(TimeSpan::FromSeconds(-1.5)), -1);
    EXPECT_EQ(TimerUtility::GetRoundedTotalSeconds(TimeSpan::Zero()), 0);

    EXPECT_EQ(TimerUtility::GetTimestampWithDecimals(kEpoch.AddSeconds(1'700'000'000.25)), "1700000000.25");
    EXPECT_EQ(TimerUtility::GetTimestampWithDecimals(kEpoch), "0");
    EXPECT_EQ(TimerUtility::GetTimestampWithDecimals(kEpoch.AddSeconds(-0.5)), "-0.5");

    // The day of the month counts as full days, while year and month add nothing: 29 * 86400 +
    // 3723 = 2509323.
    EXPECT_EQ(TimerUtility::ConvertToSeconds(DateTime(2024, 2, 29, 1, 2, 3)), 29 * 86400 + 3600 + 120 + 3);
}

TEST(DateTimeExtensionsTest, StartOfDayDropsTheTimeAndTheKind) {
    DateTime start =
        DateTimeExtensions::StartOfDay(DateTime(2024, 2, 29, 23, 59, 59, 999, DateTimeKind::Utc));
    EXPECT_EQ(start.Ticks(), DateTime(2024, 2, 29).Ticks());
    EXPECT_EQ(start.Kind(), DateTimeKind::Unspecified);
}

// The result is the latest date on or before the given one that falls on the chosen first weekday,
// at midnight. That is 0 to 6 days back: Saturday with Monday as first day goes back 5.
TEST(DateTimeExtensionsTest, StartOfWeekGoesBackAcrossMonthAndYearEnds) {
    struct Case {
        DateTime dt;
        DayOfWeek start;
        DateTime expected;
    };
    const Case cases[] = {
        // Saturday 2 March 2024 back to Monday 26 February.
        {DateTime(2024, 3, 2, 15, 0, 0), DayOfWeek::Monday, DateTime(2024, 2, 26)},
        // Sunday 3 March: with Sunday as first day it is its own start; with Monday the week began on the
        // 26th.
        {DateTime(2024, 3, 3, 0, 0, 1), DayOfWeek::Sunday, DateTime(2024, 3, 3)},
        {DateTime(2024, 3, 3, 0, 0, 1), DayOfWeek::Monday, DateTime(2024, 2, 26)},
        // Wednesday 1 January 2025 back to Sunday 29 December 2024.
        {DateTime(2025, 1, 1, 8, 0, 0), DayOfWeek::Sunday, DateTime(2024, 12, 29)},
        // Friday 1 March 2024 with Saturday as first day: back 6 days over the leap day.
        {DateTime(2024, 3, 1, 12, 0, 0), DayOfWeek::Saturday, DateTime(2024, 2, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt.ToIso8601());
        EXPECT_EQ(DateTimeExtensions::StartOfWeek(c.dt, c.start).Ticks(), c.expected.Ticks());
    }
    // Unlike StartOfDay, the week start keeps the kind of its input.
    EXPECT_EQ(
        DateTimeExtensions::StartOfWeek(DateTime(2024, 3, 2, DateTimeKind::Utc), DayOfWeek::Monday).Kind(),
        DateTimeKind::Utc);
}

// The fraction of a second is dropped before comparing, so 12:00:00.0 and 12:00:00.9 count as
// equal, and both questions are answered with false.
TEST(DateTimeExtensionsTest, BeforeAndAfterCompareWholeSeconds) {
    DateTime at(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_TRUE(DateTimeExtensions::IsBefore(at, at.AddSeconds(1)));
    EXPECT_TRUE(DateTimeExtensions::IsAfter(at.AddSeconds(1), at));
    // Within the same second neither is before the other.
    EXPECT_FALSE(DateTimeExtensions::IsBefore(at, at.AddMilliseconds(900)));
    EXPECT_FALSE(DateTimeExtensions::IsAfter(at.AddMilliseconds(900), at));
    EXPECT_FALSE(DateTimeExtensions::IsBefore(at, at));
}

}  // namespace
