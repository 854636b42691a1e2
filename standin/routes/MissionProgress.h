#pragma once

#include <cstdint>
#include <string_view>

#include "online/models/MissionRecords.h"
#include "standin/routes/RouteSupport.h"

namespace standin::routes {

// Moves the tasks of the player's open missions on as things happen elsewhere (matches, bags, upgrades,
// purchases). A task of the event's type gains the amount up to its target; a task with a second parameter
// counts only events that name it (the character a match was won with). Claiming stays the mission routes'.
class MissionProgress {
public:
    static void Advance(Turn& turn, Missions::TaskTypeEnum type, std::int32_t amount,
                        std::string_view parameter = {});

    static void BagOpened(Turn& turn, bool freeBag = false);
    static void LeagueMatchPlayed(Turn& turn, bool win, std::int32_t goals, std::int64_t careerPoints);
    static void TournamentMatchPlayed(Turn& turn, bool win);
};

}  // namespace standin::routes
