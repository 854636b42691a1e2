#pragma once

#include <optional>

#include "engine/text/DateTime.h"
#include "online/models/TimerRecords.h"

namespace standin {

// The occurrence of a calendar recurrence (daily challenges, missions, division seasons) at a given time,
// worked out on the stand-in's own clock: starts every `refreshInterval` units from the series start, each
// open for `durationInterval` of the same units. Only hours, days and months recur, as in the game.
class Recurrence {
public:
    struct Window {
        engine::DateTime start;  // UTC
        engine::DateTime end;    // UTC, exclusive
        bool Contains(engine::DateTime moment) const { return start <= moment && moment < end; }
    };

    // The last occurrence that started at or before `now` (it may have closed already), or the first one when
    // the series has not begun. Nullopt for a series that cannot recur.
    static std::optional<Window> At(const Online::Server::Models::RecurrentDataModel& model,
                                    engine::DateTime now);
};

}  // namespace standin
