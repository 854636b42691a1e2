/*
 * Works out which occurrence of a recurring calendar series is current, and runs countdowns that
 * their owners tick. For a recurrence, LoadRecurrentData stores the model and RefreshStartDate
 * derives the current start and end from it; these stay fixed until the next refresh, while the
 * expiry checks read the clock on each call. A Timer counts only between Start and the moment it
 * stops: Update subtracts the elapsed time, runs the callback at zero and then notifies listeners.
 * Both halves take the time from TimerUtility, so they follow the same clock.
 */
#include "online/models/TimerRecords.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "frame/spine/TimerUtility.h"
#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

namespace {

// The length of one step in ticks for the units of fixed length; 0 for months, years and no unit.
// Saturates instead of overflowing, which no date can absorb anyway.
std::int64_t FixedStepTicks(std::int32_t interval, Missions::TimeUnit unit) {
    std::int64_t perUnit = 0;
    switch (unit) {
        case Missions::TimeUnit::Minute:
            perUnit = engine::TimeSpan::TicksPerMinute;
            break;
        case Missions::TimeUnit::Hour:
            perUnit = engine::TimeSpan::TicksPerHour;
            break;
        case Missions::TimeUnit::Day:
            perUnit = engine::TimeSpan::TicksPerDay;
            break;
        default:
            // Months and years vary in length. The 0 tells callers to step through the calendar
            // instead, so it must not be used as a divisor.
            return 0;
    }
    std::int64_t ticks = 0;
    // The builtin returns true when the product does not fit in 64 bits. perUnit is positive here,
    // so the sign of the interval alone decides which limit applies.
    if (__builtin_mul_overflow(static_cast<std::int64_t>(interval), perUnit, &ticks)) {
        return interval < 0 ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
    }
    return ticks;
}

// Adds whole units and stops at either end of the calendar instead of throwing, so that a configuration with
// absurd numbers still gives an answer (far past or far future) and every walk ends.
engine::DateTime AddSaturating(engine::DateTime dateTime, std::int32_t interval, Missions::TimeUnit unit) {
    try {
        switch (unit) {
            case Missions::TimeUnit::Minute:
            case Missions::TimeUnit::Hour:
            case Missions::TimeUnit::Day:
                return dateTime.AddTicks(FixedStepTicks(interval, unit));
            case Missions::TimeUnit::Month:
                return dateTime.AddMonths(interval);
            case Missions::TimeUnit::Year:
                return dateTime.AddYears(interval);
            default:
                // With no usable unit the date comes back unchanged, which the walk in
                // GetWeeklyOpenDays detects as no progress.
                return dateTime;
        }
    } catch (const std::out_of_range&) {
        // The direction of the step picks the end of the calendar. MinValue and MaxValue are given
        // the kind of the input, so clamping does not change it.
        return interval < 0 ? engine::DateTime::SpecifyKind(engine::DateTime::MinValue(), dateTime.Kind())
                            : engine::DateTime::SpecifyKind(engine::DateTime::MaxValue(), dateTime.Kind());
    }
}

// The smallest k >= 1 with start + k * step >= now, for a positive fixed step; the same result as adding one
// step at a time, without walking through years of hours.
std::int64_t StepsToReach(engine::DateTime start, engine::DateTime now, std::int64_t stepTicks) {
    // With a step of 10, being 25 behind gives 2 plus 1 for the remainder, so 3 steps land on 30;
    // being 20 behind gives exactly 2. A start in the future makes the difference negative and
    // yields 1, the minimum.
    const std::int64_t behind = now.Ticks() - start.Ticks();
    if (behind <= stepTicks) return 1;
    return behind / stepTicks + (behind % stepTicks != 0 ? 1 : 0);
}

}  // namespace

// Tests the bounds of the whole series, not one occurrence. The window includes its start and
// excludes its end: from 10:00 to 12:00, 10:00 is inside and 12:00 is expired.
bool RecurrentDataModel::IsExpired() const {
    const engine::DateTime now = TimerUtility::CurrentTime();
    return startTime > now || endTime <= now;
}

bool RecurrentDataModel::IsActive() const {
    return TimerUtility::CurrentTime() >= startTime && !IsExpired();
}

// Both units travel by name, such as "Day", through the EnumNames table, so those names are part
// of the format.
const json::Schema& RecurrentDataModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RecurrentDataModel>()
                                           .Field("rdid", &RecurrentDataModel::id)
                                           .Field("st", &RecurrentDataModel::startTime)
                                           .Field("et", &RecurrentDataModel::endTime)
                                           .Field("ri", &RecurrentDataModel::refreshInterval)
                                           .Field("ru", &RecurrentDataModel::refreshUnit)
                                           .Field("di", &RecurrentDataModel::durationInterval)
                                           .Field("du", &RecurrentDataModel::durationUnit)
                                           .Build();
    return schema;
}

// The model has to be in place before the refresh, which reads it. A null model is stored too, but
// the refresh then returns at once and both times keep their earlier values.
void RecurrentDataInstance::LoadRecurrentData(std::shared_ptr<RecurrentDataModel> recurrentModel) {
    model = std::move(recurrentModel);
    RefreshStartDate();
}

// The new instance shares the model with its other owners instead of copying it, so a later change
// to the model shows up here at the next RefreshStartDate.
std::shared_ptr<RecurrentDataInstance> RecurrentDataInstance::LoadRecurrentDataStatic(
    std::shared_ptr<RecurrentDataModel> recurrentModel) {
    auto instance = std::make_shared<RecurrentDataInstance>();
    instance->LoadRecurrentData(std::move(recurrentModel));
    return instance;
}

void RecurrentDataInstance::RefreshStartDate() {
    if (!model) return;
    // Equal start and end form an empty window for the early return below. It reads as expired at
    // any time: either the start is still ahead or the end has been reached.
    currentStartTime = model->startTime;
    currentEndTime = model->startTime;

    const Missions::TimeUnit unit = model->refreshUnit;
    const std::int32_t interval = model->refreshInterval;
    const bool calendarUnit = unit == Missions::TimeUnit::Hour || unit == Missions::TimeUnit::Day ||
                              unit == Missions::TimeUnit::Month || unit == Missions::TimeUnit::Year;
    // An interval below 1 would never move forward: such a series has no occurrence besides its start.
    if (!calendarUnit || interval < 1) return;

    const engine::DateTime now = TimerUtility::CurrentTime();
    engine::DateTime step = model->startTime;
    // Looks for a later start that is not before now, then goes back one step. For a daily series
    // from January 1 and now at noon on January 3, 3 steps reach January 4, and one step back
    // gives January 3.
    if (const std::int64_t stepTicks = FixedStepTicks(interval, unit); stepTicks > 0) {
        const std::int64_t steps = StepsToReach(step, now, stepTicks);
        const std::int64_t room = engine::DateTime::MaxTicks - step.Ticks();
        // Comparing by division keeps steps * stepTicks from overflowing. With room for 25 ticks
        // and a step of 10, 2 steps fit and a third goes to the end of the calendar.
        step = steps > room / stepTicks
                   ? engine::DateTime::SpecifyKind(engine::DateTime::MaxValue(), step.Kind())
                   : step.AddTicks(steps * stepTicks);
    } else {
        // Takes at least one step, like StepsToReach, because one is taken back afterwards. The
        // second condition ends the walk once AddSaturating is stuck at the last date.
        do {
            step = AddSaturating(step, interval, unit);
        } while (step < now && step < engine::DateTime::MaxValue());
    }
    // Before the series begins, the single step forward and back returns to the first start. The
    // duration uses the refresh unit: 7 days between starts with a duration of 2 gives two open
    // days, and during the other five the instance reads as expired.
    currentStartTime = AddSaturating(step, -interval, unit);
    currentEndTime = AddSaturating(currentStartTime, model->durationInterval, unit);
}

// Compares the stored times only, so it does not move on to the next occurrence by itself; that
// takes another RefreshStartDate.
bool RecurrentDataInstance::IsCurrentInstanceExpired() const {
    const engine::DateTime now = TimerUtility::CurrentTime();
    return currentStartTime > now || currentEndTime <= now;
}

std::vector<engine::DayOfWeek> RecurrentDataInstance::GetWeeklyOpenDays() const {
    std::vector<engine::DayOfWeek> days;
    if (!model) return days;
    const engine::DateTime now = TimerUtility::CurrentTime();
    const engine::DateTime limit = AddSaturating(now, 30, Missions::TimeUnit::Day);
    const std::int32_t interval = model->refreshInterval;
    // Steps as AddTime takes them, which leaves years alone.
    const Missions::TimeUnit unit =
        model->refreshUnit == Missions::TimeUnit::Year ? Missions::TimeUnit::None : model->refreshUnit;

    engine::DateTime date = model->startTime;
    // Dates before now add nothing, so a fixed step jumps straight to the first one at or after now.
    if (const std::int64_t stepTicks = FixedStepTicks(interval, unit); stepTicks > 0 && date < now) {
        const std::int64_t steps = StepsToReach(date, now, stepTicks);
        // The next start lies beyond the last date, so nothing can fall within the 30 days.
        if (steps > (engine::DateTime::MaxTicks - date.Ticks()) / stepTicks) return days;
        date = date.AddTicks(steps * stepTicks);
    }

    unsigned seen = 0;
    while (date <= limit) {
        // One bit per weekday removes duplicates: a series every 7 days sets the same bit several
        // times and yields one day. The test against now is needed for months, which are walked
        // from the series start.
        if (date >= now) seen |= 1u << static_cast<unsigned>(date.DayOfWeek());
        const engine::DateTime next = AddSaturating(date, interval, unit);
        if (next <= date) break;  // no unit AddTime handles, or no positive interval: the walk would not end
        date = next;
    }
    for (unsigned day = 0; day < 7; ++day) {
        if (seen & (1u << day)) days.push_back(static_cast<engine::DayOfWeek>(day));
    }
    return days;
}

// Unlike AddSaturating it does not catch std::out_of_range, so callers have to keep the result
// within the calendar.
engine::DateTime RecurrentDataInstance::AddTime(engine::DateTime dateTime, std::int32_t interval,
                                                Missions::TimeUnit unit) {
    switch (unit) {
        case Missions::TimeUnit::Minute:
            return dateTime.AddMinutes(interval);
        case Missions::TimeUnit::Hour:
            return dateTime.AddHours(interval);
        case Missions::TimeUnit::Day:
            return dateTime.AddDays(interval);
        case Missions::TimeUnit::Month:
            return dateTime.AddMonths(interval);
        default:
            return dateTime;
    }
}

// The derived times are part of the JSON along with the model, so an instance filled from it keeps
// the times it was given until RefreshStartDate runs.
const json::Schema& RecurrentDataInstance::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RecurrentDataInstance>()
                                           .Field("rm", &RecurrentDataInstance::model)
                                           .Field("cst", &RecurrentDataInstance::currentStartTime)
                                           .Field("cet", &RecurrentDataInstance::currentEndTime)
                                           .Build();
    return schema;
}

const json::Schema& RecurrentDataConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RecurrentDataConfig>()
                                           .Field("rdl", &RecurrentDataConfig::recurrentDataModels)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models

namespace Online {

// Leaves the timer idle; both Update overloads ignore it until Start is called.
Timer::Timer(std::int64_t timeInSeconds)
    : totalDuration(timeInSeconds), secondsRemaining(static_cast<double>(timeInSeconds)) {}

// Refills the remaining time but leaves the state and the last tick alone, so a running timer
// keeps running and a stopped one still needs Start.
Timer& Timer::SetDuration(std::int64_t seconds) {
    totalDuration = seconds;
    secondsRemaining = static_cast<double>(seconds);
    return *this;
}

Timer& Timer::SetCallback(std::function<void()> action) {
    callback = std::move(action);
    return *this;
}

Timer& Timer::Start() {
    // Decides by the total duration, not the remaining time. A duration of 0 or less stops the
    // timer without running the callback.
    state = totalDuration <= 0 ? State::Stopped : State::Running;
    // Sets the point from which the first clock tick measures; time spent before Start is not
    // counted.
    lastTimerUpdate = TimerUtility::CurrentTime();
    return *this;
}

// Nothing here registers the timer for ticking: the caller has to keep the pointer and call
// Update.
std::shared_ptr<Timer> Timer::Start(std::int64_t seconds, std::function<void()> onFinish) {
    auto timer = std::make_shared<Timer>(seconds);
    timer->callback = std::move(onFinish);
    timer->Start();
    return timer;
}

Timer& Timer::Stop() {
    state = State::Stopped;
    lastTimerUpdate = engine::DateTime();
    return *this;
}

void Timer::Update(bool fireUpdateEvent) {
    if (state != State::Running) return;
    const engine::DateTime now = TimerUtility::CurrentTime();
    // A zero date means there is no earlier tick to measure from. Without this case the whole span
    // since the calendar began would be subtracted and the timer would finish at once.
    const double timePassed = lastTimerUpdate.Ticks() == 0 ? 0.0 : (now - lastTimerUpdate).TotalSeconds();
    Update(timePassed, fireUpdateEvent);
    lastTimerUpdate = now;
}

void Timer::Update(double timePassed, bool fireUpdateEvent) {
    if (state != State::Running) return;
    secondsRemaining -= timePassed;
    if (secondsRemaining <= 0) {
        // The callback still sees a running timer; listeners of the update event see it stopped.
        if (callback) callback();
        // Set after the callback, so this state replaces any the callback has set.
        state = State::Stopped;
        lastTimerUpdate = engine::DateTime();
    }
    if (fireUpdateEvent) TriggerUpdateEvent();
}

// Listeners are notified before they are dropped, so they still receive the final event. Stop does
// not raise it, so listeners stay registered until this method runs.
void Timer::TriggerUpdateEvent() {
    OnTimerUpdate.NotifyAction(this);
    if (state == State::Stopped) OnTimerUpdate.UnregisterAll();
}

std::int64_t Timer::SecondsRemaining() const {
    // Truncated toward zero; the clamp only keeps a nonsensical value from being undefined behaviour.
    constexpr double kLimit = 9.2e18;
    // NaN must be caught first: it fails both comparisons below and would reach the cast. An
    // ordinary overshoot of -0.6 truncates to 0, while -1.5 gives -1.
    if (std::isnan(secondsRemaining)) return 0;
    if (secondsRemaining >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (secondsRemaining <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(secondsRemaining);
}

std::string Timer::GetRemainingSecondsFormatted() const {
    // Passes on the fractional value, not the truncated one: 0.3 seconds left becomes 1.3.
    return TimerUtility::FormatSeconds(secondsRemaining + 1.0, true);
}

}  // namespace Online
