// Countdowns and calendar recurrences on a hand-driven UTC clock.

#include <climits>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "frame/spine/TimerUtility.h"
#include "online/models/TimerRecords.h"
#include "support/JsonRecords.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;
using Missions::TimeUnit;
using Online::Timer;
using Online::Server::Models::RecurrentDataInstance;
using Online::Server::Models::RecurrentDataModel;

// Gives each date the UTC kind, to match the test clock; time parts left out mean midnight.
DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc);
}

// The clock moves only when a test calls Advance or SetNow, so elapsed time is exact and no test
// has to wait.
class TimerTest : public configtest::ManualClockTest {};

// A zero duration does not pass through Running. Both forms of Update then find a stopped timer,
// and the callback stays silent although no time remains, so a caller that waits for the callback
// has to handle zero itself.
TEST_F(TimerTest, ZeroDurationStopsAtOnceAndNeverCallsBack) {
    int calls = 0;
    const auto timer = Timer::Start(0, [&calls] { ++calls; });
    EXPECT_EQ(timer->state, Timer::State::Stopped);
    Advance(5);
    // With one argument the elapsed time is taken from the clock; with two the caller passes the
    // seconds. The flag decides whether the tick raises OnTimerUpdate.
    timer->Update(true);
    timer->Update(10.0, true);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimerTest, ReachingExactlyZeroFinishesOnThatTick) {
    int calls = 0;
    Timer timer(10);
    timer.SetCallback([&calls] { ++calls; }).Start();
    ASSERT_EQ(timer.state, Timer::State::Running);
    Advance(4);
    timer.Update(false);
    // Start stamped the clock, so the first tick is charged the 4 seconds since then: 10 - 4 = 6.
    EXPECT_DOUBLE_EQ(timer.secondsRemaining, 6.0);
    EXPECT_EQ(calls, 0);
    Advance(6);
    timer.Update(false);
    // 6 - 6 is exactly 0, and this tick already stops the timer and runs the callback; the
    // remaining time need not fall below zero.
    EXPECT_EQ(timer.state, Timer::State::Stopped);
    EXPECT_EQ(calls, 1);
    // Further time on a finished timer must not run the callback a second time.
    Advance(6);
    timer.Update(false);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, FirstTickAfterAClearedStampCountsNoTime) {
    Timer timer(10);
    timer.Start();
    timer.lastTimerUpdate = DateTime();  // as after Stop: no tick yet
    Advance(3);
    // With no earlier stamp to measure from, this tick just records the present time, and the 3
    // seconds are not charged. Measured from tick zero the difference would be some two thousand
    // years, and the timer would finish at once.
    timer.Update(false);
    EXPECT_DOUBLE_EQ(timer.secondsRemaining, 10.0);
    EXPECT_EQ(timer.lastTimerUpdate, Now());
}

TEST_F(TimerTest, IdleAndStoppedTimersIgnoreTicks) {
    Timer idle(10);
    int events = 0;
    // The counter's address serves as the listener's key, and the listener counts how often the
    // event is raised.
    idle.OnTimerUpdate.Register(
        Timer::TimerUpdate::Callback::Keyed(&events, [&events](Timer*) { ++events; }));
    // Both forms of tick are tried before Start. Neither may take time off or raise the event,
    // even with the flag set.
    idle.Update(4.0, true);
    idle.Update(true);
    EXPECT_EQ(idle.state, Timer::State::Idle);
    EXPECT_DOUBLE_EQ(idle.secondsRemaining, 10.0);

    Timer stopped(10);
    stopped.Start();
    stopped.Stop();
    // Stop clears the stamp to zero ticks, the mark for "no previous tick", so the time spent
    // stopped cannot be charged from an old stamp.
    EXPECT_EQ(stopped.lastTimerUpdate.Ticks(), 0);
    stopped.Update(4.0, true);
    EXPECT_DOUBLE_EQ(stopped.secondsRemaining, 10.0);
    EXPECT_EQ(events, 0);
}

TEST_F(TimerTest, StopNeverRunsTheCallbackAndStartKeepsTheRemainingTime) {
    int calls = 0;
    Timer timer(10);
    timer.SetCallback([&calls] { ++calls; }).Start();
    timer.Update(4.0, false);
    timer.Stop();
    EXPECT_EQ(calls, 0);
    // Start after Stop resumes instead of resetting: 4 of the 10 seconds were used, so 6 remain.
    // To run the full duration again, the remaining time has to be set anew.
    timer.Start();
    EXPECT_EQ(timer.state, Timer::State::Running);
    EXPECT_DOUBLE_EQ(timer.secondsRemaining, 6.0);
}

// The finishing tick has a fixed order: the callback runs first, while the state still reads
// Running, then the state becomes Stopped, and then the event is raised. A callback therefore
// cannot use the state to learn that the timer has finished.
TEST_F(TimerTest, CallbackSeesRunningAndListenersSeeStopped) {
    Timer timer(2);
    Timer::State seenByCallback = Timer::State::Idle;
    Timer::State seenByListener = Timer::State::Idle;
    timer.SetCallback([&] { seenByCallback = timer.state; }).Start();
    timer.OnTimerUpdate.Register(Timer::TimerUpdate::Callback::Keyed(
        &seenByListener, [&seenByListener](Timer* t) { seenByListener = t->state; }));
    timer.Update(2.5, true);
    EXPECT_EQ(seenByCallback, Timer::State::Running);
    EXPECT_EQ(seenByListener, Timer::State::Stopped);
    // The overshoot is kept, not clamped: 2 - 2.5 leaves -0.5. Code that reads this field after
    // the end must accept a negative value.
    EXPECT_LT(timer.secondsRemaining, 0.0);
}

TEST_F(TimerTest, FinishingTickDropsListenersOnlyWhenItRaisesTheEvent) {
    int events = 0;
    // The same listener and counter serve both timers, so the final count shows whether the second
    // one raised anything.
    const auto listener = Timer::TimerUpdate::Callback::Keyed(&events, [&events](Timer*) { ++events; });

    Timer raised(1);
    raised.Start();
    raised.OnTimerUpdate.Register(listener);
    raised.Update(0.5, true);
    EXPECT_EQ(raised.OnTimerUpdate.ListenerCount(), 1u);  // still running: listeners stay
    // The second half second brings the timer to 0. The listener is told about this last tick and
    // then dropped, so it has to be registered again if the timer is reused.
    raised.Update(0.5, true);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(raised.OnTimerUpdate.ListenerCount(), 0u);

    Timer silent(1);
    silent.Start();
    silent.OnTimerUpdate.Register(listener);
    // The flag is false, so the timer stops without raising the event and its listener stays
    // attached. Whoever ends a timer this way must still unregister listeners whose captured data
    // may die sooner.
    silent.Update(1.0, false);
    EXPECT_EQ(silent.state, Timer::State::Stopped);
    EXPECT_EQ(silent.OnTimerUpdate.ListenerCount(), 1u);
    EXPECT_EQ(events, 2);
}

TEST_F(TimerTest, FormattedTimeNeverShowsZeroWhileTimeRemains) {
    Timer timer(100);
    // The display rounds up: 59.4 shows as 60 and 0.3 as 1, so a player does not see zero while
    // the timer is still running.
    timer.secondsRemaining = 59.4;
    EXPECT_EQ(timer.GetRemainingSecondsFormatted(), TimerUtility::FormatSeconds(std::int64_t{60}, true));
    timer.secondsRemaining = 0.3;
    EXPECT_EQ(timer.GetRemainingSecondsFormatted(), TimerUtility::FormatSeconds(std::int64_t{1}, true));
    EXPECT_FALSE(timer.GetRemainingSecondsFormatted().empty());
    // 90061 = 86400 + 3600 + 60 + 1, that is one day, one hour, one minute and one second. Once
    // days are shown, the minutes and seconds are dropped.
    timer.secondsRemaining = 90061.0;  // days are shown
    EXPECT_EQ(timer.GetRemainingSecondsFormatted(), "1d 01h");
}

// Unlike the formatted text, this value drops the fraction, so anything between -1 and 1 reads as
// 0. A result of 0 does not prove that the timer has finished; the state does.
TEST_F(TimerTest, WholeSecondsAreTruncatedTowardZero) {
    Timer timer;
    timer.secondsRemaining = 2.9;
    EXPECT_EQ(timer.SecondsRemaining(), 2);
    timer.secondsRemaining = -0.5;
    EXPECT_EQ(timer.SecondsRemaining(), 0);
    timer.secondsRemaining = -1.5;
    EXPECT_EQ(timer.SecondsRemaining(), -1);
}

// Recurrences.

std::shared_ptr<RecurrentDataModel> Series(DateTime start, std::int32_t interval, TimeUnit unit,
                                           std::int32_t duration) {
    // One unit serves both the refresh and the duration, and the series ends in 2030, long after
    // the test clock. Tests that need something else change the returned model.
    auto model = std::make_shared<RecurrentDataModel>();
    model->id = "Series";
    model->startTime = start;
    model->endTime = Utc(2030, 1, 1);
    model->refreshInterval = interval;
    model->refreshUnit = unit;
    model->durationInterval = duration;
    model->durationUnit = unit;
    return model;
}

// The clock starts at 2025-03-10 12:00 UTC, a Monday, and the dates worked out by hand below
// depend on that.
class RecurrenceTest : public configtest::ManualClockTest {};

TEST_F(RecurrenceTest, DailySeriesFindsTheOccurrenceThatHoldsNow) {
    const DateTime start = Now() - TimeSpan::FromDays(3) - TimeSpan::FromHours(5);
    const auto instance = RecurrentDataInstance::LoadRecurrentDataStatic(Series(start, 1, TimeUnit::Day, 1));
    // The series began on 2025-03-07 at 07:00. Its fourth occurrence runs from 07:00 on the 10th
    // to 07:00 on the 11th and so holds now, 12:00.
    EXPECT_EQ(instance->currentStartTime, start + TimeSpan::FromDays(3));
    EXPECT_EQ(instance->currentStartTime, Now() - TimeSpan::FromHours(5));
    EXPECT_EQ(instance->currentEndTime, instance->currentStartTime + TimeSpan::FromDays(1));
    EXPECT_FALSE(instance->IsCurrentInstanceExpired());

    // Once now passes the end the instance reads expired until it is refreshed.
    Advance(20 * 3600.0);
    // Twenty hours later it is 08:00 on the 11th, one hour past the end. The stored dates do not
    // move by themselves.
    EXPECT_TRUE(instance->IsCurrentInstanceExpired());
    // The refresh looks for the occurrence again from the series start and lands on the fifth one,
    // which began at 07:00 on the 11th.
    instance->RefreshStartDate();
    EXPECT_EQ(instance->currentStartTime, start + TimeSpan::FromDays(4));
    EXPECT_FALSE(instance->IsCurrentInstanceExpired());
}

TEST_F(RecurrenceTest, OccurrenceStartingExactlyNowIsNotYetTheCurrentOne) {
    // The walk stops at the first start that is not before now (2025-03-10 12:00), and the occurrence before
    // it counts: fixed steps and calendar steps alike.
    struct Case {
        const char* name;
        DateTime seriesStart;
        TimeUnit unit;
        // The matching end needs no column: with an interval and a duration of one unit it falls
        // exactly on now in each case.
        DateTime currentStart;
    };
    // Take the monthly row: December 10, January 10, February 10, March 10. The last equals now,
    // so it is not before now, and the walk steps back to February 10.
    const Case cases[] = {
        {"daily", Utc(2025, 3, 1, 12), TimeUnit::Day, Utc(2025, 3, 9, 12)},
        {"hourly", Utc(2025, 3, 10, 2), TimeUnit::Hour, Utc(2025, 3, 10, 11)},
        {"monthly", Utc(2024, 12, 10, 12), TimeUnit::Month, Utc(2025, 2, 10, 12)},
        {"yearly", Utc(2022, 3, 10, 12), TimeUnit::Year, Utc(2024, 3, 10, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto instance =
            RecurrentDataInstance::LoadRecurrentDataStatic(Series(c.seriesStart, 1, c.unit, 1));
        EXPECT_EQ(instance->currentStartTime, c.currentStart);
        EXPECT_EQ(instance->currentEndTime, Now());
        // At the very instant of the change, loading gives an occurrence that is already over. A
        // caller that wants the next one has to look again once the clock has moved on.
        EXPECT_TRUE(instance->IsCurrentInstanceExpired());  // its end is at now
    }
}

// Six-hour steps from 12:00 fall at 0, 6, 12 and 18 o'clock, so at 13:00 the current start is
// 12:00. A duration of 2 then means two hours, to 14:00; counted in days it would last until March
// 12.
TEST_F(RecurrenceTest, DurationIsCountedInTheRefreshUnit) {
    auto model = Series(Utc(2025, 1, 1, 12), 6, TimeUnit::Hour, 2);
    model->durationUnit = TimeUnit::Day;  // read by the division screen only
    SetNow(Utc(2025, 3, 10, 13));
    const auto instance = RecurrentDataInstance::LoadRecurrentDataStatic(model);
    EXPECT_EQ(instance->currentStartTime, Utc(2025, 3, 10, 12));
    EXPECT_EQ(instance->currentEndTime, Utc(2025, 3, 10, 14));
    EXPECT_FALSE(instance->IsCurrentInstanceExpired());
    // 15:00 lies in the gap between the end at 14:00 and the next start at 18:00. A duration
    // shorter than the interval leaves such gaps, in which the series has no open occurrence.
    SetNow(Utc(2025, 3, 10, 15));
    EXPECT_TRUE(instance->IsCurrentInstanceExpired());
}

TEST_F(RecurrenceTest, MonthsAndYearsStepOnTheCalendar) {
    // Jan 31 + 1 month = Feb 28, then Mar 28 is past now; the current start is that minus one month.
    const auto monthly =
        RecurrentDataInstance::LoadRecurrentDataStatic(Series(Utc(2025, 1, 31), 1, TimeUnit::Month, 1));
    // Month steps build on the previous result, not on the series start, so a day cut down by a
    // short month stays cut down. Two months added to January 31 in one go would give March 31,
    // not March 28.
    EXPECT_EQ(monthly->currentStartTime, Utc(2025, 2, 28));
    EXPECT_EQ(monthly->currentEndTime, Utc(2025, 3, 28));
    EXPECT_FALSE(monthly->IsCurrentInstanceExpired());

    const auto yearly =
        RecurrentDataInstance::LoadRecurrentDataStatic(Series(Utc(2020, 6, 1), 1, TimeUnit::Year, 1));
    // June 1, 2025 is the first yearly start not before now, so the current one is a year earlier
    // and ends on that date.
    EXPECT_EQ(yearly->currentStartTime, Utc(2024, 6, 1));
    EXPECT_EQ(yearly->currentEndTime, Utc(2025, 6, 1));
    EXPECT_FALSE(yearly->IsCurrentInstanceExpired());
}

TEST_F(RecurrenceTest, MinuteAndNoUnitAreAlwaysExpired) {
    for (const TimeUnit unit : {TimeUnit::Minute, TimeUnit::None}) {
        // Now lies 30 minutes after the start, inside the 120 minutes that would apply if minutes
        // were counted. They are not, so the occurrence keeps the series start and has no length.
        const DateTime start = Now() - TimeSpan::FromMinutes(30);
        const auto instance = RecurrentDataInstance::LoadRecurrentDataStatic(Series(start, 60, unit, 120));
        EXPECT_EQ(instance->currentStartTime, start);
        EXPECT_EQ(instance->currentEndTime, start);
        EXPECT_TRUE(instance->IsCurrentInstanceExpired());
    }
}

TEST_F(RecurrenceTest, SeriesThatStartsTomorrow) {
    const DateTime tomorrow = Now() + TimeSpan::FromDays(1);
    const auto model = Series(tomorrow, 1, TimeUnit::Day, 1);
    // For the model, "expired" means outside its time window, so a series that has yet to start
    // counts as expired too. It must not be discarded on this answer alone.
    EXPECT_TRUE(model->IsExpired());
    EXPECT_FALSE(model->IsActive());
    // Its first occurrence is the current one, and reads as expired until it starts.
    const auto instance = RecurrentDataInstance::LoadRecurrentDataStatic(model);
    EXPECT_EQ(instance->currentStartTime, tomorrow);
    EXPECT_EQ(instance->currentEndTime, tomorrow + TimeSpan::FromDays(1));
    EXPECT_TRUE(instance->IsCurrentInstanceExpired());
    SetNow(tomorrow + TimeSpan::FromHours(1));
    EXPECT_FALSE(instance->IsCurrentInstanceExpired());
    EXPECT_TRUE(model->IsActive());
}

TEST_F(RecurrenceTest, SeriesEndBoundsTheModelButNotTheOccurrences) {
    auto model = Series(Utc(2025, 1, 1), 1, TimeUnit::Day, 1);
    model->endTime = Now();
    EXPECT_TRUE(model->IsExpired());  // an end at now is over
    const auto instance = RecurrentDataInstance::LoadRecurrentDataStatic(model);
    SetNow(Now() + TimeSpan::FromHours(1));
    // Now is 13:00 and the daily occurrence runs from midnight to midnight, so the refresh gives
    // an open one although the series ended an hour ago. Callers have to check the model as well
    // as the instance.
    instance->RefreshStartDate();
    EXPECT_FALSE(instance->IsCurrentInstanceExpired());
}

// One interval that cannot move time forward, with the unit it is tried in.
struct NonPositiveInterval {
    std::int32_t interval;
    TimeUnit unit;
};

class NonPositiveIntervalTest : public configtest::ManualClockTest,
                                public ::testing::WithParamInterface<NonPositiveInterval> {};

// Such an interval would never move the walk forward: the series keeps its start as the only occurrence,
// with no length, so it always reads as expired; the open-days walk ends too.
TEST_P(NonPositiveIntervalTest, HasNoOccurrenceAndEveryWalkEnds) {
    const DateTime start = Now() - TimeSpan::FromDays(2);
    const auto instance = RecurrentDataInstance::LoadRecurrentDataStatic(
        Series(start, GetParam().interval, GetParam().unit, 1));
    EXPECT_EQ(instance->currentStartTime, start);
    EXPECT_EQ(instance->currentEndTime, start);
    EXPECT_TRUE(instance->IsCurrentInstanceExpired());
    // The start lies two days back and no step leads beyond it, so no day ahead can be named.
    EXPECT_TRUE(instance->GetWeeklyOpenDays().empty());

    // Starting in the days ahead it names at most its own first day.
    instance->model->startTime = Now() + TimeSpan::FromDays(2);
    // No refresh comes between the new start and this call: the open days are read from the model
    // as it stands, not from the stored occurrence dates.
    EXPECT_EQ(instance->GetWeeklyOpenDays(), std::vector<DayOfWeek>{instance->model->startTime.DayOfWeek()});
}

// Zero and negative steps are spread over the units that can be stepped. INT32_MIN is there
// because its negation does not fit in 32 bits, so a guard that flips the sign would overflow.
INSTANTIATE_TEST_SUITE_P(Intervals, NonPositiveIntervalTest,
                         ::testing::Values(NonPositiveInterval{0, TimeUnit::Day},
                                           NonPositiveInterval{-1, TimeUnit::Day},
                                           NonPositiveInterval{0, TimeUnit::Hour},
                                           NonPositiveInterval{-3, TimeUnit::Month},
                                           NonPositiveInterval{0, TimeUnit::Year},
                                           NonPositiveInterval{INT32_MIN, TimeUnit::Hour}));

TEST_F(RecurrenceTest, AbsurdIntervalsEndWithoutThrowing) {
    for (const TimeUnit unit : {TimeUnit::Hour, TimeUnit::Day, TimeUnit::Month, TimeUnit::Year}) {
        // Even counted in hours, INT32_MAX reaches some 245,000 years ahead, far beyond the year
        // 9999 where DateTime ends. The step and the duration must both cope with leaving that
        // range.
        const auto model = Series(Utc(2000, 1, 1), INT32_MAX, unit, INT32_MAX);
        std::shared_ptr<RecurrentDataInstance> instance;
        EXPECT_NO_THROW(instance = RecurrentDataInstance::LoadRecurrentDataStatic(model));
        EXPECT_NO_THROW((void)instance->GetWeeklyOpenDays());
    }
    // A series of hourly occurrences that began long ago is found without walking hour by hour.
    const auto hourly =
        RecurrentDataInstance::LoadRecurrentDataStatic(Series(Utc(1, 1, 1), 1, TimeUnit::Hour, 1));
    // From the year 1 there are more than 17 million hourly steps, so the fixed-length units have
    // to be computed by division. The result is 11:00, not 12:00, because a start exactly at now
    // does not count yet.
    EXPECT_EQ(hourly->currentStartTime, Utc(2025, 3, 10, 11));
}

// An instance made without a model holds a null pointer. Refreshing it must leave the stored dates
// as they are, and asking for open days gives an empty list.
TEST_F(RecurrenceTest, WithoutAModelNothingChanges) {
    RecurrentDataInstance instance;
    instance.currentStartTime = Utc(2025, 1, 1);
    instance.RefreshStartDate();
    EXPECT_EQ(instance.currentStartTime, Utc(2025, 1, 1));
    EXPECT_TRUE(instance.GetWeeklyOpenDays().empty());
}

TEST_F(RecurrenceTest, WeeklyOpenDays) {
    // Daily: every day of the week, Sunday first.
    const auto daily =
        RecurrentDataInstance::LoadRecurrentDataStatic(Series(Utc(2025, 1, 1, 6), 1, TimeUnit::Day, 1));
    // The days ahead hold each weekday several times, but each is listed once. The order matters
    // to this comparison, since vectors are compared element by element.
    EXPECT_EQ(daily->GetWeeklyOpenDays(),
              (std::vector<DayOfWeek>{DayOfWeek::Sunday, DayOfWeek::Monday, DayOfWeek::Tuesday,
                                      DayOfWeek::Wednesday, DayOfWeek::Thursday, DayOfWeek::Friday,
                                      DayOfWeek::Saturday}));
    // Weekly from a Monday: Mondays only.
    const auto weekly =
        RecurrentDataInstance::LoadRecurrentDataStatic(Series(Utc(2025, 2, 24), 7, TimeUnit::Day, 7));
    EXPECT_EQ(weekly->GetWeeklyOpenDays(), std::vector<DayOfWeek>{DayOfWeek::Monday});
    // Every two days from a Wednesday (2025-03-12 is the first step after now): Wed, Fri, Sun, Tue, Thu, Sat,
    // Mon.
    const auto everyOther =
        RecurrentDataInstance::LoadRecurrentDataStatic(Series(Utc(2025, 3, 12), 2, TimeUnit::Day, 1));
    // Steps of two days reach all seven weekdays within two weeks, because 2 and 7 share no
    // factor.
    EXPECT_EQ(everyOther->GetWeeklyOpenDays().size(), 7u);
    // Monthly on the 15th: within the 30 days ahead (to April 9) only March 15, a Saturday.
    const auto monthly =
        RecurrentDataInstance::LoadRecurrentDataStatic(Series(Utc(2024, 1, 15), 1, TimeUnit::Month, 1));
    // The next step, April 15, already lies outside the window, so a single weekday remains.
    EXPECT_EQ(monthly->GetWeeklyOpenDays(), std::vector<DayOfWeek>{DayOfWeek::Saturday});
    // Years are not stepped here: a yearly series names its first day only, when that lies ahead.
    const auto yearly =
        RecurrentDataInstance::LoadRecurrentDataStatic(Series(Utc(2025, 3, 12), 1, TimeUnit::Year, 1));
    EXPECT_EQ(yearly->GetWeeklyOpenDays(), std::vector<DayOfWeek>{DayOfWeek::Wednesday});
    // Moved back a year, the first day is behind now; since years are not stepped, March 12, 2025
    // is not found.
    yearly->model->startTime = Utc(2024, 3, 12);
    EXPECT_TRUE(yearly->GetWeeklyOpenDays().empty());
}

TEST(RecurrenceAddTimeTest, HandlesMinutesHoursDaysAndMonthsOnly) {
    const DateTime at = Utc(2025, 1, 31, 10);
    EXPECT_EQ(RecurrentDataInstance::AddTime(at, 90, TimeUnit::Minute), Utc(2025, 1, 31, 11, 30));
    // 10:00 plus 15 hours is 25:00, which carries into 01:00 on February 1.
    EXPECT_EQ(RecurrentDataInstance::AddTime(at, 15, TimeUnit::Hour), Utc(2025, 2, 1, 1));
    // Negative amounts step backwards, here across the turn of the year.
    EXPECT_EQ(RecurrentDataInstance::AddTime(at, -31, TimeUnit::Day), Utc(2024, 12, 31, 10));
    EXPECT_EQ(RecurrentDataInstance::AddTime(at, 1, TimeUnit::Month), Utc(2025, 2, 28, 10));
    // Years and no unit give the date back unchanged and raise no error. The yearly occurrences
    // tested above therefore cannot get their steps from this method.
    EXPECT_EQ(RecurrentDataInstance::AddTime(at, 1, TimeUnit::Year), at);
    EXPECT_EQ(RecurrentDataInstance::AddTime(at, 1, TimeUnit::None), at);
}

TEST(RecurrenceJsonTest, KeysUnitsByNameAndDates) {
    const auto model = test_support::ReadOk<RecurrentDataModel>(
        R"({"rdid":"Repeat_1_day","st":"2025-01-01T00:00:00Z","et":"2030-01-01T00:00:00Z","ri":1,"ru":"day","di":1,"du":4})");
    EXPECT_EQ(model.id, "Repeat_1_day");
    EXPECT_EQ(model.startTime, Utc(2025, 1, 1));
    EXPECT_EQ(model.startTime.Kind(), DateTimeKind::Utc);
    // Reading is more lenient than writing: "day" and 4 are both accepted, but the text written
    // below always uses the full names "Day" and "Month". A record may thus come back spelled
    // differently from how it arrived.
    EXPECT_EQ(model.refreshUnit, TimeUnit::Day);     // names match without regard to case
    EXPECT_EQ(model.durationUnit, TimeUnit::Month);  // and plain numbers are accepted
    EXPECT_EQ(
        json::Write(model),
        R"({"rdid":"Repeat_1_day","st":"2025-01-01T00:00:00Z","et":"2030-01-01T00:00:00Z","ri":1,"ru":"Day","di":1,"du":"Month"})");
    // An unknown unit name fails the read instead of turning into None, which would quietly give a
    // series that is always expired.
    test_support::ReadFails<RecurrentDataModel>(R"({"ru":"Week"})");

    const auto instance = test_support::ReadOk<RecurrentDataInstance>(
        R"({"rm":{"rdid":"x","ru":"Hour"},"cst":"2025-03-10T12:00:00Z","cet":"2025-03-10T14:00:00Z"})");
    ASSERT_NE(instance.model, nullptr);
    EXPECT_EQ(instance.model->refreshUnit, TimeUnit::Hour);
    EXPECT_EQ(instance.currentEndTime, Utc(2025, 3, 10, 14));
}

}  // namespace
