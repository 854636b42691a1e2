/*
 * Drives Recurrence::At through one table of series. Each row's interval, duration, unit and start
 * go into a RecurrentDataModel, and the window returned for the row's own time is compared with
 * the expected one. Rows without an expected window are series that must yield nothing.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/text/DateTime.h"
#include "standin/Recurrence.h"

using engine::DateTime;
using engine::DateTimeKind;
using Missions::TimeUnit;
using standin::Recurrence;

namespace {

// Minutes and seconds are fixed at zero, so the table works in whole hours, and a bare date means
// midnight UTC.
DateTime Utc(int year, int month, int day, int hour = 0) {
    return DateTime(year, month, day, hour, 0, 0, DateTimeKind::Utc);
}

// The stand-in answers which occurrence is open from this alone, so a series it should refuse would be open
// for no time (or never end) in its replies.
TEST(StandinRecurrenceTest, WindowsOfEachUnitAndTheSeriesItRefuses) {
    struct Window {
        DateTime start;
        DateTime end;
    };
    struct Case {
        const char* name;
        int interval;
        int duration;
        TimeUnit unit;
        DateTime seriesStart;
        DateTime now;
        // Empty means At must return no window at all, which differs from a window that does not
        // contain the time.
        std::optional<Window> window;
    };
    const DateTime now = Utc(2025, 3, 10, 12);
    // The expected window is the latest one begun, even if it has closed: every 6 hours from 01:00
    // gives a start at 07:00, open until 09:00, and noon still gets that one. Weekly from 6
    // January, nine steps of 7 days land on 10 March. Monthly from the 31st skips short February
    // and is back on 31 March, while its end falls on 30 April.
    const Case cases[] = {
        {"zero interval", 0, 1, TimeUnit::Day, Utc(2025, 3, 1), now, std::nullopt},
        {"negative interval", -1, 1, TimeUnit::Day, Utc(2025, 3, 1), now, std::nullopt},
        {"zero duration", 1, 0, TimeUnit::Day, Utc(2025, 3, 1), now, std::nullopt},
        {"negative duration", 1, -2, TimeUnit::Day, Utc(2025, 3, 1), now, std::nullopt},
        {"minutes do not recur", 30, 30, TimeUnit::Minute, Utc(2025, 3, 1), now, std::nullopt},
        {"no unit", 1, 1, TimeUnit::None, Utc(2025, 3, 1), now, std::nullopt},
        {"every 6 hours for 2", 6, 2, TimeUnit::Hour, Utc(2025, 3, 1, 1), now,
         Window{Utc(2025, 3, 10, 7), Utc(2025, 3, 10, 9)}},
        {"daily, open a day", 1, 1, TimeUnit::Day, Utc(2025, 3, 1, 12), Utc(2025, 3, 10, 11),
         Window{Utc(2025, 3, 9, 12), Utc(2025, 3, 10, 12)}},
        {"a start at now is the current one", 1, 1, TimeUnit::Day, Utc(2025, 3, 1, 12), now,
         Window{now, Utc(2025, 3, 11, 12)}},
        {"weekly, open 2 days", 7, 2, TimeUnit::Day, Utc(2025, 1, 6), now,
         Window{Utc(2025, 3, 10), Utc(2025, 3, 12)}},
        {"monthly from the 31st keeps its day", 1, 1, TimeUnit::Month, Utc(2025, 1, 31), Utc(2025, 3, 31, 1),
         Window{Utc(2025, 3, 31), Utc(2025, 4, 30)}},
        {"every 2 months", 2, 1, TimeUnit::Month, Utc(2024, 11, 10), now,
         Window{Utc(2025, 3, 10), Utc(2025, 4, 10)}},
        {"not begun: the first occurrence", 1, 1, TimeUnit::Day, Utc(2025, 4, 1), now,
         Window{Utc(2025, 4, 1), Utc(2025, 4, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Online::Server::Models::RecurrentDataModel model;
        model.startTime = c.seriesStart;
        model.refreshInterval = c.interval;
        model.durationInterval = c.duration;
        model.refreshUnit = c.unit;
        const std::optional<Recurrence::Window> window = Recurrence::At(model, c.now);
        // A mismatch ends the test here, so c.window is dereferenced below only when it holds a
        // value.
        ASSERT_EQ(window.has_value(), c.window.has_value());
        if (!window) continue;
        EXPECT_EQ(window->start, c.window->start);
        EXPECT_EQ(window->end, c.window->end);
        // The start belongs to the window and the end does not. Noon is outside 07:00 to 09:00, so
        // Contains must be false there.
        EXPECT_EQ(window->Contains(c.now), c.window->start <= c.now && c.now < c.window->end);
    }
}

}  // namespace
