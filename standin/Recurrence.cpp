/*
 * Finds the occurrence directly instead of stepping through the series: hours and days are divided
 * out in ticks, months are estimated from the calendar and then corrected. Intervals below one are
 * turned away first, which also keeps both divisors above zero.
 */
#include "standin/Recurrence.h"

namespace standin {

using Missions::TimeUnit;
using Online::Server::Models::RecurrentDataInstance;
using Online::Server::Models::RecurrentDataModel;

std::optional<Recurrence::Window> Recurrence::At(const RecurrentDataModel& model, engine::DateTime now) {
    const TimeUnit unit = model.refreshUnit;
    if (model.refreshInterval < 1 || model.durationInterval < 1 ||
        (unit != TimeUnit::Hour && unit != TimeUnit::Day && unit != TimeUnit::Month))
        return std::nullopt;
    // A start not marked local is read as UTC without shifting its clock time.
    const engine::DateTime first =
        model.startTime.Kind() == engine::DateTimeKind::Local
            ? model.startTime.ToUniversalTime()
            : engine::DateTime::SpecifyKind(model.startTime, engine::DateTimeKind::Utc);
    engine::DateTime start = first;
    if (now > first) {
        if (unit == TimeUnit::Month) {
            // Counted from the series start each time, so short months do not shift later starts.
            const int months = (now.Year() - first.Year()) * 12 + (now.Month() - first.Month());
            // The estimate ignores the day, so it can be one too high: monthly from 31 January, 1
            // March gives 2, but 31 March is still ahead, so count drops to 1.
            int count = months / model.refreshInterval;
            while (count > 0 && first.AddMonths(count * model.refreshInterval) > now) --count;
            while (first.AddMonths((count + 1) * model.refreshInterval) <= now) ++count;
            start = first.AddMonths(count * model.refreshInterval);
        } else {
            const std::int64_t step =
                (unit == TimeUnit::Hour ? engine::TimeSpan::TicksPerHour : engine::TimeSpan::TicksPerDay) *
                model.refreshInterval;
            // Division drops the part step: with 6 hours a step and 20 gone by, count is 3 and the
            // start is at hour 18.
            const std::int64_t count = (now.Ticks() - first.Ticks()) / step;
            start = first.AddTicks(count * step);
        }
    }
    const engine::DateTime end = RecurrentDataInstance::AddTime(start, model.durationInterval, unit);
    return Window{start, engine::DateTime::SpecifyKind(end, engine::DateTimeKind::Utc)};
}

}  // namespace standin
