#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "frame/spine/CallbackGenerics.h"
#include "online/json/Json.h"
#include "online/json/JsonEnum.h"

// Countdowns ticked by their owners, and calendar recurrences with their current occurrence. All times are
// UTC and come from the clock of TimerUtility.

namespace Missions {

// The unit of a recurrence and of the missions' time requests. Travels by name.
enum class TimeUnit : std::int32_t {
    None = 0,
    Minute = 1,
    Hour = 2,
    Day = 3,
    Month = 4,
    Year = 5,
};

}  // namespace Missions

template <>
struct json::EnumNames<Missions::TimeUnit> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Missions::TimeUnit, std::string_view>, 6> names{{
        {Missions::TimeUnit::None, "None"},
        {Missions::TimeUnit::Minute, "Minute"},
        {Missions::TimeUnit::Hour, "Hour"},
        {Missions::TimeUnit::Day, "Day"},
        {Missions::TimeUnit::Month, "Month"},
        {Missions::TimeUnit::Year, "Year"},
    }};
};

namespace Online::Server::Models {

// Something that recurs on a calendar: daily challenges, division seasons, missions.
struct RecurrentDataModel {
    std::string id;                    // "rdid"
    engine::DateTime startTime;        // "st": the first occurrence's start
    engine::DateTime endTime;          // "et": end of the whole series (unused here)
    std::int32_t refreshInterval = 0;  // "ri": distance between starts, in refreshUnit
    Missions::TimeUnit refreshUnit = Missions::TimeUnit::None;  // "ru"
    std::int32_t durationInterval = 0;  // "di": counted in refreshUnit, not durationUnit
    Missions::TimeUnit durationUnit = Missions::TimeUnit::None;  // "du": read by the division screen only

    // A series that has not begun counts as expired.
    bool IsExpired() const;
    bool IsActive() const;

    static const json::Schema& JsonSchema();
};

// A recurrence with its current occurrence worked out.
struct RecurrentDataInstance {
    std::shared_ptr<RecurrentDataModel> model;  // "rm"
    engine::DateTime currentStartTime;          // "cst"
    engine::DateTime currentEndTime;            // "cet"

    void LoadRecurrentData(std::shared_ptr<RecurrentDataModel> recurrentModel);
    static std::shared_ptr<RecurrentDataInstance> LoadRecurrentDataStatic(
        std::shared_ptr<RecurrentDataModel> recurrentModel);

    // Finds the occurrence that contains now, or the first one after now. Units below an hour, and intervals
    // below 1, leave both times at the series start, so such an instance always reads as expired. Without a
    // model nothing changes.
    void RefreshStartDate();
    bool IsCurrentInstanceExpired() const;
    // The days of the week on which an occurrence starts within the next 30 days, Sunday first.
    std::vector<engine::DayOfWeek> GetWeeklyOpenDays() const;

    // Minutes, hours, days or months; any other unit returns the date-time unchanged.
    static engine::DateTime AddTime(engine::DateTime dateTime, std::int32_t interval,
                                    Missions::TimeUnit unit);

    static const json::Schema& JsonSchema();
};

// The configuration's table of recurring time windows ("rdc").
struct RecurrentDataConfig {
    engine::OrderedMap<std::string, std::shared_ptr<RecurrentDataModel>> recurrentDataModels;  // "rdl"
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models

namespace Online {

// A countdown in seconds that its owner ticks (bag unlocks, free bags, shop and league timers, offers).
class Timer {
public:
    enum class State : std::int32_t { Idle = 0, Running = 1, Stopped = 2 };
    using TimerUpdate = GenericVoidDelegate<Timer*>;

    State state = State::Idle;
    std::function<void()> callback;  // run once when the countdown reaches zero
    std::int64_t totalDuration = 0;
    double secondsRemaining = 0;       // may go below zero on the finishing tick
    engine::DateTime lastTimerUpdate;  // the zero date-time: no tick yet
    TimerUpdate OnTimerUpdate;

    Timer() = default;
    explicit Timer(std::int64_t timeInSeconds);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    Timer& SetDuration(std::int64_t seconds);
    Timer& SetCallback(std::function<void()> action);
    // Stopped at once when the duration is 0 or less; does not reset the remaining time.
    Timer& Start();
    static std::shared_ptr<Timer> Start(std::int64_t seconds, std::function<void()> onFinish);
    // The callback does not run.
    Timer& Stop();

    // Ticks by the time passed since the last tick on the UTC clock.
    void Update(bool fireUpdateEvent);
    void Update(double timePassed, bool fireUpdateEvent);
    // Raises OnTimerUpdate, then drops every listener once the timer has stopped.
    void TriggerUpdateEvent();

    std::int64_t SecondsRemaining() const;
    // One second is added so that a label never shows zero while time remains.
    std::string GetRemainingSecondsFormatted() const;
};

}  // namespace Online
