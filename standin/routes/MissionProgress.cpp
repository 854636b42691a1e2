/*
 * Turns game events into progress on the tasks of the player's active missions. The event methods
 * translate a bag or a match into one or more calls of Advance, which walks the missions and
 * updates the saved value of each matching task. Progress is written straight into the player's
 * profile held by the turn; claiming is left to other code, and a claimed task no longer moves.
 */
#include "standin/routes/MissionProgress.h"

#include <algorithm>
#include <string>

namespace standin::routes {

using Missions::IncrementFunctionEnum;
using Missions::TaskTypeEnum;
using Online::Server::Models::MissionInstance;
using Online::Server::Models::MissionSave;
using Online::Server::Models::TaskSave;

// Amounts of zero or less change nothing, so callers may pass a goal count of 0 unchecked.
void MissionProgress::Advance(Turn& turn, TaskTypeEnum type, std::int32_t amount,
                              std::string_view parameter) {
    if (amount <= 0) return;
    for (MissionInstance& mission : turn.player.game().missionsProfile.activeMissionsList) {
        if (!mission.model || mission.completed) continue;
        // An end time of zero ticks means no end here. The stored time is marked as UTC before it
        // is compared with the turn's clock.
        if (mission.recurrentData && mission.recurrentData->currentEndTime.Ticks() > 0 &&
            turn.now >= engine::DateTime::SpecifyKind(mission.recurrentData->currentEndTime,
                                                      engine::DateTimeKind::Utc))
            continue;  // its window has closed; the next refresh replaces it
        if (!mission.save) {
            mission.save = std::make_shared<MissionSave>();
            mission.save->id = mission.model->id;
        }
        for (const auto& [number, task] : mission.model->taskDictionary) {
            if (!task.prototype || task.prototype->id != type) continue;
            const IncrementFunctionEnum function = task.prototype->incrementFunction;
            if (function == IncrementFunctionEnum::INCREMENT_X_WITH_RESTRICTION_Y && task.value2 != parameter)
                continue;
            auto save = std::find_if(mission.save->taskSaveList.begin(), mission.save->taskSaveList.end(),
                                     [&](const TaskSave& s) { return s.number == task.number; });
            // push_back may move the list's storage, so the iterator is taken anew from the end.
            if (save == mission.save->taskSaveList.end()) {
                mission.save->taskSaveList.push_back(TaskSave{task.number, 0, false});
                save = mission.save->taskSaveList.end() - 1;
            }
            if (save->claimed) continue;
            // An exact task never adds up: with a target of 3, an event of 2 leaves it alone and
            // one of 3 completes it at once.
            if (function == IncrementFunctionEnum::COMPLETE_WITH_EXACT_X) {
                if (amount == task.value1) save->progressValue = task.value1;
            } else {
                // The sum is made in 64 bits so it cannot overflow before the cap: 8 plus 5 with a
                // target of 10 gives 10.
                save->progressValue = static_cast<std::int32_t>(
                    std::min<std::int64_t>(std::int64_t{save->progressValue} + amount, task.value1));
            }
        }
    }
}

void MissionProgress::BagOpened(Turn& turn, bool freeBag) {
    Advance(turn, TaskTypeEnum::TaskType_Open_X_Bags, 1);
    if (freeBag) Advance(turn, TaskTypeEnum::TaskType_Open_X_Free_Bags, 1);
}

void MissionProgress::LeagueMatchPlayed(Turn& turn, bool win, std::int32_t goals, std::int64_t careerPoints) {
    Advance(turn, TaskTypeEnum::TaskType_Play_X_Matches, 1);
    Advance(turn, TaskTypeEnum::TaskType_Score_X_Goals, goals);
    // The cap of 1048576 keeps the value within the 32-bit amount that Advance takes.
    if (careerPoints > 0)
        Advance(turn, TaskTypeEnum::TaskType_Earn_X_Career_Points,
                static_cast<std::int32_t>(std::min<std::int64_t>(careerPoints, 1 << 20)));
    if (!win) return;
    Advance(turn, TaskTypeEnum::TaskType_Win_X_Matches, 1);
    // The first loadout stands for the character the match was won with; without one, only the
    // plain win task advances.
    const auto& loadouts = turn.player.game().loadoutProfile.loadouts;
    if (!loadouts.empty() && loadouts.front().loadoutModel)
        Advance(turn, TaskTypeEnum::TaskType_Win_X_Matches_With_Y_Character, 1,
                loadouts.front().loadoutModel->characterId);
}

void MissionProgress::TournamentMatchPlayed(Turn& turn, bool win) {
    Advance(turn, TaskTypeEnum::TaskType_Play_X_Tournament_Matches, 1);
    if (win) Advance(turn, TaskTypeEnum::TaskType_Win_X_Tournament_Matches, 1);
}

}  // namespace standin::routes
