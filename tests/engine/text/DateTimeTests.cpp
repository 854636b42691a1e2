/*
 * Checks date-times held as a tick count plus a kind (UTC, local or unspecified): ISO 8601 text
 * both ways, calendar fields, arithmetic, conversion between kinds and the current time.
 * Table-driven tests push their rows through one path and mostly compare Ticks and Kind
 * separately, since == ignores the kind. The fixture sets the local offset to +02:00 before each
 * test, so expected local values can be written as constants. Offset and wall clock are shared
 * state: the fixture resets the first, and the test that installs a manual clock must remove it
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/text/DateTime.h"
#include "engine/text/WallClock.h"

namespace engine {
namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;

// Pins the local offset so Local values and offsets in text give the same answer on every machine.
class DateTimeTest : public ::testing::Test {
protected:
    // With +02:00 in force, 12:00 local is 10:00 UTC. Expected values below are worked out with
    // this offset unless a test sets its own.
    void SetUp() override { DateTime::SetLocalOffsetForTesting(TimeSpan::FromHours(2)); }
    // Runs even when an ASSERT ends a test early, so a test may change the offset without
    // restoring it and the next one is not affected.
    void TearDown() override { DateTime::ResetLocalOffsetForTesting(); }
};

// Each row is checked in both directions, so the text must be exactly what the formatter writes:
// seconds present, the fraction without trailing zeros, and no suffix for an unspecified kind.
struct IsoCase {
    DateTime value;
    std::string text;
};

TEST_F(DateTimeTest, IsoTextRoundTrips) {
    // A whole second, to which the rows add fractions in ticks. One second is 10,000,000 ticks, so
    // 1'200'000 more gives ".12" and a single tick gives ".0000001", where the leading zeros must
    // survive.
    const std::int64_t base = DateTime(2024, 2, 29, 13, 45, 30).Ticks();
    const IsoCase cases[] = {
        {DateTime(base, DateTimeKind::Utc), "2024-02-29T13:45:30Z"},
        {DateTime(base + 1'000'000, DateTimeKind::Utc), "2024-02-29T13:45:30.1Z"},
        {DateTime(base + 1'200'000, DateTimeKind::Utc), "2024-02-29T13:45:30.12Z"},
        {DateTime(base + 1'230'000, DateTimeKind::Utc), "2024-02-29T13:45:30.123Z"},
        {DateTime(base + 1'234'000, DateTimeKind::Utc), "2024-02-29T13:45:30.1234Z"},
        {DateTime(base + 1'234'500, DateTimeKind::Utc), "2024-02-29T13:45:30.12345Z"},
        {DateTime(base + 1'234'560, DateTimeKind::Utc), "2024-02-29T13:45:30.123456Z"},
        {DateTime(base + 1'234'567, DateTimeKind::Utc), "2024-02-29T13:45:30.1234567Z"},
        {DateTime(base + 1, DateTimeKind::Utc), "2024-02-29T13:45:30.0000001Z"},
        {DateTime(base + 5'000'000, DateTimeKind::Utc), "2024-02-29T13:45:30.5Z"},
        {DateTime(base + 500, DateTimeKind::Unspecified), "2024-02-29T13:45:30.00005"},
        {DateTime(base, DateTimeKind::Unspecified), "2024-02-29T13:45:30"},
        {DateTime(base + 2'500'000, DateTimeKind::Local), "2024-02-29T13:45:30.25+02:00"},
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
        {DateTime::MaxValue(), "9999-12-31T23:59:59.9999999"},
        {DateTime(1970, 1, 1, DateTimeKind::Utc), "1970-01-01T00:00:00Z"},
    };
    for (const IsoCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.ToIso8601(), c.text);
        std::optional<DateTime> parsed = DateTime::ParseIso8601(c.text);
        // ASSERT rather than EXPECT, because the next lines dereference the optional.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Ticks(), c.value.Ticks());
        // The suffix alone decides the kind: Z gives Utc, a numeric offset gives Local and no
        // suffix gives Unspecified.
        EXPECT_EQ(parsed->Kind(), c.value.Kind());
    }
}

TEST_F(DateTimeTest, LocalTextCarriesNegativeAndHalfHourOffsets) {
    // Replaces the fixture's offset. The minus applies to the whole 330 minutes, so hours and
    // minutes are both negative, yet the text must show a single sign: "-05:30", not "-05:-30".
    DateTime::SetLocalOffsetForTesting(-TimeSpan::FromMinutes(5 * 60 + 30));
    DateTime local(2023, 7, 1, 9, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToIso8601(), "2023-07-01T09:00:00-05:30");
    std::optional<DateTime> parsed = DateTime::ParseIso8601(local.ToIso8601());
    ASSERT_TRUE(parsed);
    // Parsing shifts from the offset in the text to the local one. Here they are equal, so 09:00
    // becomes 14:30 UTC and then 09:00 again, with the ticks unchanged.
    EXPECT_EQ(parsed->Ticks(), local.Ticks());
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
}

// Used in one direction only: these texts are accepted by the parser but are not the form the
// formatter writes, so they cannot join the round-trip table.
struct ParseCase {
    std::string text;
    DateTime expected;
};

TEST_F(DateTimeTest, ParsesOptionalPartsAndConvertsOffsetsToLocalTime) {
    // For a numeric offset the parser subtracts the offset in the text and adds the local one.
    // 08:15 at -01:30 is 09:45 UTC, hence 11:45 local; 00:30 at +05:00 is 19:30 UTC on the day
    // before, hence 21:30 local. A text with no suffix is not shifted at all.
    const ParseCase cases[] = {
        {"2024-03-01T08:15", DateTime(2024, 3, 1, 8, 15, 0)},
        {"2024-03-01T08:15Z", DateTime(2024, 3, 1, 8, 15, 0, DateTimeKind::Utc)},
        // 08:15 at +01:00 is 07:15 UTC, 09:15 at the local +02:00.
        {"2024-03-01T08:15:00+01:00", DateTime(2024, 3, 1, 9, 15, 0, DateTimeKind::Local)},
        {"2024-03-01T08:15:00+0100", DateTime(2024, 3, 1, 9, 15, 0, DateTimeKind::Local)},
        {"2024-03-01T08:15:00-01:30", DateTime(2024, 3, 1, 11, 45, 0, DateTimeKind::Local)},
        // Crossing midnight backwards into a leap day.
        {"2024-03-01T00:30:00+05:00", DateTime(2024, 2, 29, 21, 30, 0, DateTimeKind::Local)},
        // Digits past the seventh are cut off, never carried into the next second.
        {"2024-03-01T08:15:00.123456789Z",
         DateTime(DateTime(2024, 3, 1, 8, 15, 0).Ticks() + 1'234'567, DateTimeKind::Utc)},
        {"2024-12-31T23:59:59.99999999Z",
         DateTime(DateTime(2024, 12, 31, 23, 59, 59).Ticks() + 9'999'999, DateTimeKind::Utc)},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<DateTime> parsed = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Ticks(), c.expected.Ticks());
        EXPECT_EQ(parsed->Kind(), c.expected.Kind());
    }
}

TEST_F(DateTimeTest, RejectsMalformedAndOutOfRangeText) {
    // Bad text has to give an empty optional, not an exception, even where the fields would make
    // the constructor throw, as with 29 February 2023. The two rows at the ends of the calendar
    // have valid fields and fail only once the offset is applied: 00:00 at +01:00 in year 1 would
    // be 23:00 on the day before the first one.
    const char* bad[] = {
        "",
        "2024-03-01",                // no time
        "2024-03-01T",               // no time
        "2024-03-01 08:15:00",       // space instead of T
        "2024-03-01t08:15:00",       // lower-case t
        "2024-3-01T08:15:00",        // one-digit month
        "24-03-01T08:15:00",         // two-digit year
        "2024-03-01T8:15:00",        // one-digit hour
        "2024-03-01T08:15:0",        // one-digit second
        "2024-13-01T00:00:00",       // month 13
        "2024-00-10T00:00:00",       // month 0
        "2024-02-30T00:00:00",       // day past the month
        "2023-02-29T00:00:00",       // not a leap year
        "0000-01-01T00:00:00",       // year 0
        "2024-03-01T24:00:00",       // hour 24
        "2024-03-01T23:60:00",       // minute 60
        "2024-03-01T23:59:60",       // leap second
        "2024-03-01T08:15:00.",      // dot without digits
        "2024-03-01T08:15.5",        // fraction without seconds
        "2024-03-01T08:15:00Zjunk",  // trailing text
        "2024-03-01T08:15:00 ",      // trailing space
        " 2024-03-01T08:15:00",      // leading space
        "2024-03-01T08:15:00z",      // lower-case z
        "2024-03-01T08:15:00+1:00",  // one-digit offset hour
        "2024-03-01T08:15:00+01",    // offset without minutes
        "2024-03-01T08:15:00+01:0",  // one-digit offset minute
        "2024-03-01T08:15:00+01:00:00",
        "2024-03-01T08:15:00+15:00",  // offset beyond 14 hours
        "2024-03-01T08:15:00+01:60",  // offset minute 60
        "2024-03-01T08:15:00ZZ",
        "0001-01-01T00:00:00+01:00",  // the instant lies before year 1
        "9999-12-31T23:59:59-01:00",  // the instant lies after year 9999
        "2024-03-01T08:15:00\xEF\xBC\x90",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::ParseIso8601(text).has_value());
    }
    // An embedded NUL is not the end of the text.
    EXPECT_FALSE(DateTime::ParseIso8601(std::string_view("2024-03-01T08:15:00Z\0", 21)).has_value());
}

// Counts days up from 1 January of year 1 and compares each with what DateTime computes. Only
// DaysInMonth is taken from the class, and the final total checks that too.
TEST_F(DateTimeTest, CivilFieldsMatchAWalkOverEveryDayOfTheCalendar) {
    std::int64_t ticks = 0;
    int dayOfYear = 1;
    for (int year = 1; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            int days = DateTime::DaysInMonth(year, month);
            for (int day = 1; day <= days; ++day) {
                // Reads the fields at noon, so a time of day must not disturb the date, while the
                // constructor called with year, month and day must give exactly the midnight in
                // ticks.
                DateTime dt(ticks + 12 * TimeSpan::TicksPerHour);
                // One plain condition instead of five EXPECTs keeps the loop of about 3.65 million
                // days quick, and FAIL returns at the first mismatch instead of flooding the log.
                if (dt.Year() != year || dt.Month() != month || dt.Day() != day ||
                    dt.DayOfYear() != dayOfYear || DateTime(year, month, day).Ticks() != ticks) {
                    FAIL() << "mismatch at " << year << "-" << month << "-" << day << ": " << dt.ToIso8601();
                }
                ticks += TimeSpan::TicksPerDay;
                ++dayOfYear;
            }
        }
        dayOfYear = 1;
    }
    // After 9999-12-31 the counter stands on the first midnight outside the calendar, so MaxTicks
    // must be the last tick of that day. One month length wrong anywhere would shift this total by
    // whole days.
    EXPECT_EQ(ticks, DateTime::MaxTicks + 1);
}

// Covers each branch of the Gregorian rule: 2024 divides by 4, 1900 and 2100 divide by 100 but not
// by 400, and 2000 divides by 400.
TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_THROW(DateTime::DaysInMonth(2024, 13), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

// Both dates are computed while the table is being built, so an operation that throws ends the
// test before any row's name is traced.
struct CalendarCase {
    const char* name;
    DateTime result;
    DateTime expected;
};

TEST_F(DateTimeTest, CalendarArithmeticAroundMonthEndsAndLeapDays) {
    // Month and year steps keep the day of the month where they can and otherwise use the target
    // month's last day, so 31 January plus one month is 29 February in 2024 and 28 February in
    // 2023. Steps across a year carry the year: 14 months before February 2024 is December 2022.
    // Day and smaller steps just add ticks.
    const CalendarCase cases[] = {
        {"Jan 31 + 1 month in a leap year", DateTime(2024, 1, 31, 10, 0, 0).AddMonths(1),
         DateTime(2024, 2, 29, 10, 0, 0)},
        {"Jan 31 + 1 month otherwise", DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28)},
        {"Mar 31 - 1 month", DateTime(2024, 3, 31).AddMonths(-1), DateTime(2024, 2, 29)},
        {"Nov 30 + 3 months", DateTime(2023, 11, 30).AddMonths(3), DateTime(2024, 2, 29)},
        {"Feb 15 - 14 months", DateTime(2024, 2, 15).AddMonths(-14), DateTime(2022, 12, 15)},
        {"leap day + 1 year", DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28)},
        {"leap day + 4 years", DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29)},
        {"Feb 28 + 1 day, leap", DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29)},
        {"Feb 28 + 1 day, common", DateTime(2023, 2, 28).AddDays(1), DateTime(2023, 3, 1)},
        {"Dec 31 23:59:59 + 1 s", DateTime(2023, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2024, 1, 1)},
        {"Mar 1 - 1 hour", DateTime(2024, 3, 1).AddHours(-1), DateTime(2024, 2, 29, 23, 0, 0)},
        {"half a day", DateTime(2024, 3, 1).AddDays(0.5), DateTime(2024, 3, 1, 12, 0, 0)},
        {"minus 90 minutes", DateTime(2024, 3, 1).AddMinutes(-90), DateTime(2024, 2, 29, 22, 30, 0)},
        {"plus 1500 ms", DateTime(2024, 3, 1).AddMilliseconds(1500), DateTime(2024, 3, 1, 0, 0, 1, 500)},
        {"plus span", DateTime(2024, 2, 28) + TimeSpan::FromDays(2), DateTime(2024, 3, 1)},
        {"minus span", DateTime(2024, 3, 1) - TimeSpan::FromHours(24), DateTime(2024, 2, 29)},
    };
    for (const CalendarCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.Ticks(), c.expected.Ticks()) << c.result.ToIso8601();
    }
    // Subtracting two dates gives a span, here the 29 days of a leap February.
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan::FromDays(29));
}

// A tick is 0.0000001 s, so 0.00000019 s is 1.9 ticks and is cut to 1. The negative case must give
// -1, where rounding down would give -2. 0.00009 ms is 0.9 ticks and adds nothing.
TEST_F(DateTimeTest, FractionalAddsAreCutToWholeTicksTowardZero) {
    DateTime start(2024, 1, 1);
    EXPECT_EQ(start.AddSeconds(0.00000019).Ticks() - start.Ticks(), 1);
    EXPECT_EQ(start.AddSeconds(-0.00000019).Ticks() - start.Ticks(), -1);
    EXPECT_EQ(start.AddMilliseconds(0.00009).Ticks(), start.Ticks());
}

TEST_F(DateTimeTest, ArithmeticKeepsTheKindAndLeavingTheCalendarThrows) {
    DateTime utc(2024, 1, 31, DateTimeKind::Utc);
    EXPECT_EQ(utc.AddMonths(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.AddDays(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.Date().Kind(), DateTimeKind::Utc);
    // Arithmetic throws at the ends of the calendar, unlike the local and UTC conversions, which
    // clamp.
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddYears(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddMonths(-1), std::out_of_range);
    // This amount does not fit in 64-bit ticks at all. It must still surface as out_of_range, not
    // as the overflow_error that TimeSpan's factories throw, as callers catching one would miss
    // the other.
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1e300), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
}

// Sunday is 0 and Saturday is 6. As 1 January of year 1 is a Monday, the number is the days since
// then plus one, modulo 7: 1970-01-01 lies 719,162 days later, and 719,163 modulo 7 is 4, a
// Thursday.
TEST_F(DateTimeTest, DayOfWeekCountsFromSunday) {
    struct Case {
        DateTime date;
        int expected;
    };
    const Case cases[] = {
        {DateTime(1, 1, 1), 1},       // Monday
        {DateTime(1970, 1, 1), 4},    // Thursday
        {DateTime(2000, 1, 1), 6},    // Saturday
        {DateTime(2024, 2, 29), 4},   // Thursday
        {DateTime(2024, 3, 3), 0},    // Sunday
        {DateTime(9999, 12, 31), 5},  // Friday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.ToIso8601());
        EXPECT_EQ(static_cast<int>(c.date.DayOfWeek()), c.expected);
    }
}

TEST_F(DateTimeTest, ComparisonsIgnoreTheKind) {
    DateTime utc(2024, 5, 5, 12, 0, 0, DateTimeKind::Utc);
    // SpecifyKind changes the label and leaves the ticks alone. Both values read 12:00, so they
    // compare equal although at +02:00 they name instants two hours apart.
    DateTime local = DateTime::SpecifyKind(utc, DateTimeKind::Local);
    EXPECT_TRUE(utc == local);
    EXPECT_FALSE(utc < local);
    EXPECT_TRUE(utc < local.AddTicks(1));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
}

TEST_F(DateTimeTest, ConversionsUseTheEngineOffset) {
    DateTime utc(2024, 5, 5, 23, 0, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 23:00 plus two hours crosses midnight into 6 May, so the date has to move along with the
    // time.
    EXPECT_EQ(local.Ticks(), DateTime(2024, 5, 6, 1, 0, 0).Ticks());
    EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());
    // Converting a value that already has the wanted kind must change nothing; otherwise a second
    // call would apply the offset twice.
    EXPECT_EQ(local.ToLocalTime().Ticks(), local.Ticks());
    EXPECT_EQ(utc.ToUniversalTime().Ticks(), utc.Ticks());
    // Unspecified is taken as local on the way to UTC and as UTC on the way to local.
    DateTime unspecified(2024, 5, 5, 12, 0, 0);
    EXPECT_EQ(unspecified.ToUniversalTime().Ticks(), DateTime(2024, 5, 5, 10, 0, 0).Ticks());
    EXPECT_EQ(unspecified.ToLocalTime().Ticks(), DateTime(2024, 5, 5, 14, 0, 0).Ticks());
    // Past the ends of the calendar the result is clamped, not wrapped.
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime().Ticks(), DateTime::MinTicks);
    // MinValue and MaxValue are of unspecified kind, so the offset really is applied in both
    // checks: two hours taken from the first tick, two hours added to the last.
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Ticks(), DateTime::MaxTicks);
}

TEST_F(DateTimeTest, NowComesFromTheInjectedWallClock) {
    // The test keeps its own pointer to the clock so that it can move time after handing the clock
    // over.
    auto clock = std::make_shared<ManualWallClock>(DateTime(2030, 6, 1, 8, 0, 0, DateTimeKind::Utc));
    WallClock::Set(clock);
    EXPECT_EQ(DateTime::UtcNow().Ticks(), DateTime(2030, 6, 1, 8, 0, 0).Ticks());
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    clock->Advance(TimeSpan::FromMinutes(90));
    EXPECT_EQ(DateTime::UtcNow().Ticks(), DateTime(2030, 6, 1, 9, 30, 0).Ticks());
    // Now is the clock's UTC time plus the pinned offset: 08:00 plus 90 minutes is 09:30, shown
    // locally as 11:30.
    EXPECT_EQ(DateTime::Now().Ticks(), DateTime(2030, 6, 1, 11, 30, 0).Ticks());
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    // A local value given to the manual clock is stored as the UTC instant it names.
    clock->Set(DateTime(2030, 6, 1, 12, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DateTime::UtcNow().Ticks(), DateTime(2030, 6, 1, 10, 0, 0).Ticks());
    // Takes the manual clock out again. The fixture does not do this, so without it later tests in
    // the process would read the frozen time.
    WallClock::Set(nullptr);
    EXPECT_NE(WallClock::Current().get(), clock.get());
}

}  // namespace
}  // namespace engine
