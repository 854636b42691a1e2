// Mission routes (task progress itself is MissionProgress'). Missions are named by their instance id or by
// their mission id. Rules:
// - claim-mission-task claims a task that reached its target once (CannotClaimTask otherwise), giving its
//   XP and its reward bundle; a mission set to claim automatically then also claims every reward its XP
//   reaches;
// - claim-mission-reward claims a reward of an open track once its XP is reached (CannotClaimTask);
// - remove-active-mission moves a mission to the old missions;
// - claim-remove-one-reward-mission claims the only reward of a one-reward mission (MissionMissmatchId for
//   others) and moves the mission to the old missions;
// - refresh-mission-profile moves missions whose window has closed to the old missions, starts the next
//   window of repeatable ones afresh (open tracks kept), starts configured missions the player never had,
//   and keeps old missions for DaysToKeepCompletedMissions days;
// - a mission is completed once all its tasks and the rewards of its open tracks are claimed;
// - unknown missions, tasks and rewards are InvalidMissionId, InvalidMissionTaskId, InvalidMissionRewardId.
#include <algorithm>

#include "online/models/MissionRecords.h"
#include "standin/Recurrence.h"
#include "standin/Server.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;
using Missions::MissionRewardFilterEnum;

std::vector<MissionInstance>& Active(Turn& turn) {
    return turn.player.game().missionsProfile.activeMissionsList;
}

// An instance id match anywhere in the list wins over a mission id match, hence two passes.
// Missions without a model are passed over, so callers may use the model unchecked. The pointer
// goes into the active list and is no longer valid once that list gains or loses an entry.
MissionInstance* FindMission(Turn& turn, const std::string& id) {
    for (MissionInstance& mission : Active(turn))
        if (mission.instanceId == id && mission.model) return &mission;
    for (MissionInstance& mission : Active(turn))
        if (mission.model && mission.model->id == id) return &mission;
    return nullptr;
}

// Creates the save on first use, so a mission that arrived without one can still record claims.
// The mission must have a model, whose id the new save takes.
MissionSave& SaveOf(MissionInstance& mission) {
    if (!mission.save) {
        mission.save = std::make_shared<MissionSave>();
        mission.save->id = mission.model->id;
    }
    return *mission.save;
}

// Searches the rewards of all tracks, open or not; whether one may be claimed is for Claimable to
// say. The result points into the mission's model and lives as long as that does.
const MissionRewardModel* FindReward(const MissionInstance& mission, std::int32_t rewardId,
                                     MissionRewardFilterEnum* track = nullptr) {
    for (const auto& [filter, rewards] : mission.model->rewardLists) {
        for (const MissionRewardModel& reward : rewards) {
            if (reward.id != rewardId) continue;
            if (track) *track = filter;
            return &reward;
        }
    }
    return nullptr;
}

bool Claimable(const MissionInstance& mission, std::int32_t rewardId) {
    const std::vector<std::int32_t> open = mission.GetNotClaimedRewards();
    return std::find(open.begin(), open.end(), rewardId) != open.end();
}

// Claims a reward that Claimable allows; false when its bundle is unknown.
bool ClaimReward(Turn& turn, MissionInstance& mission, const MissionRewardModel& reward,
                 CurrencyRewards& into) {
    // The bundle is granted before the claim is noted, so a reward with an unknown bundle stays
    // unclaimed and the caller can refuse or skip it.
    std::optional<std::vector<CurrencyRewardItem>> items =
        turn.rewards.Grant(turn.player.game(), reward.bundleId);
    if (!items) return false;
    Rewards::Append(into, *items);
    SaveOf(mission).claimedRewardList.push_back(reward.id);
    return true;
}

// Recomputes the flag from the saves, so it has to run after the claims of a request are recorded.
// MissionProgress skips a mission once this flag is set.
void UpdateCompleted(MissionInstance& mission) {
    bool allTasks = true;
    for (const auto& [number, task] : mission.model->taskDictionary) {
        const auto& saves = SaveOf(mission).taskSaveList;
        auto save = std::find_if(saves.begin(), saves.end(),
                                 [&](const TaskSave& s) { return s.number == task.number; });
        // A task without a save counts as unclaimed; reaching the target is not enough either, the
        // claim itself must be recorded.
        allTasks = allTasks && save != saves.end() && save->claimed;
    }
    bool allRewards = true;
    for (const auto& [filter, rewards] : mission.model->rewardLists) {
        // Rewards of a track that is not open do not hold up completion. With one open track of 3
        // rewards and a closed one of 3, the 3 open ones suffice.
        if (std::find(mission.activeFilters.begin(), mission.activeFilters.end(), filter) ==
            mission.activeFilters.end())
            continue;
        for (const MissionRewardModel& reward : rewards) {
            const auto& claimed = SaveOf(mission).claimedRewardList;
            allRewards = allRewards && std::find(claimed.begin(), claimed.end(), reward.id) != claimed.end();
        }
    }
    mission.completed = allTasks && allRewards;
}

// Moves an entry from the active to the old list, and does nothing when the id is not found.
// Pointers from FindMission must not be used afterwards.
void Retire(Turn& turn, const std::string& instanceId) {
    MissionProfile& missions = turn.player.game().missionsProfile;
    auto mission = std::find_if(missions.activeMissionsList.begin(), missions.activeMissionsList.end(),
                                [&](const MissionInstance& m) { return m.instanceId == instanceId; });
    if (mission == missions.activeMissionsList.end()) return;
    // Callers pass the id by reference out of this very entry, so instanceId must not be read
    // after this move.
    missions.oldMissionsList.push_back(std::move(*mission));
    missions.activeMissionsList.erase(mission);
}

// Called last by the claim handlers, once claims, the completed flag and any move to the old list
// are done, so that the profile in the answer includes them.
ClaimMissionResult Result(Turn& turn, std::shared_ptr<CurrencyRewards> rewards) {
    ClaimMissionResult result;
    result.userProfile = ProfileCopy(turn.player);
    result.currencyRewards = std::move(rewards);
    return result;
}

// Checks everything before the first change: mission, task, then progress and earlier claims.
// After that it marks the task, pays its bundle, runs the automatic claims and refreshes the
// completed flag.
ApiReply ClaimTask(Turn& turn, ClaimTaskRequest& body) {
    MissionInstance* mission = FindMission(turn, body.missionId);
    if (!mission) return Refuse(CustomResultCode::InvalidMissionId, "No active mission has that id");
    auto task = mission->model->taskDictionary.find(body.taskNumber);
    if (task == mission->model->taskDictionary.end())
        return Refuse(CustomResultCode::InvalidMissionTaskId, "The mission has no such task");
    auto& saves = SaveOf(*mission).taskSaveList;
    auto save = std::find_if(saves.begin(), saves.end(),
                             [&](const TaskSave& s) { return s.number == body.taskNumber; });
    // A task without a save has no progress and is refused as well. With a target of 10, a
    // progress of 9 is refused and 10 passes.
    if (save == saves.end() || save->claimed || save->progressValue < task->second.value1)
        return Refuse(CustomResultCode::CannotClaimTask, "The task is not done or was claimed already");
    // Must be set before the automatic claims and UpdateCompleted below, which work from the
    // mission's saved state. No XP counter is raised here; the flag is the only record of the task
    // on the mission.
    save->claimed = true;
    mission->isNew = false;
    auto rewards = std::make_shared<CurrencyRewards>();
    if (!task->second.rewardBundle.empty()) {
        if (auto items = turn.rewards.Grant(turn.player.game(), task->second.rewardBundle))
            Rewards::Append(*rewards, *items);
    }
    if (mission->model->autoclaim) {
        // A reward whose bundle is unknown is passed over here and stays unclaimed, while the
        // others are still claimed; their items join the task's own in one answer.
        for (std::int32_t id : mission->GetNotClaimedRewards()) {
            if (const MissionRewardModel* reward = FindReward(*mission, id))
                ClaimReward(turn, *mission, *reward, *rewards);
        }
    }
    UpdateCompleted(*mission);
    return Reply(Result(turn, rewards));
}

ApiReply ClaimMissionReward(Turn& turn, ClaimMissionRewardRequest& body) {
    MissionInstance* mission = FindMission(turn, body.missionId);
    if (!mission) return Refuse(CustomResultCode::InvalidMissionId, "No active mission has that id");
    const MissionRewardModel* reward = FindReward(*mission, body.rewardId);
    if (!reward) return Refuse(CustomResultCode::InvalidMissionRewardId, "The mission has no such reward");
    // The reward exists at this point, so this refusal is about its state and not its id.
    if (!Claimable(*mission, reward->id))
        return Refuse(CustomResultCode::CannotClaimTask,
                      "The reward is not reached, not open or claimed already");
    auto rewards = std::make_shared<CurrencyRewards>();
    if (!ClaimReward(turn, *mission, *reward, *rewards))
        return Refuse(CustomResultCode::InvalidBundleId, "The reward's bundle is not in the configuration");
    mission->isNew = false;
    UpdateCompleted(*mission);
    return Reply(Result(turn, rewards));
}

// Claims the single reward and retires the mission in one request. The refusals all come before
// Retire, so a refused mission stays active.
ApiReply ClaimRemoveOneReward(Turn& turn, RemoveMissionRequest& body) {
    MissionInstance* mission = FindMission(turn, body.missionId);
    if (!mission) return Refuse(CustomResultCode::InvalidMissionId, "No active mission has that id");
    const MissionRewardModel* only = nullptr;
    std::size_t count = 0;
    // Counts over all tracks, open or not: two tracks with one reward each make 2 and are refused.
    // When the count is 1, `only` is that one reward, whichever track holds it.
    for (const auto& [filter, rewards] : mission->model->rewardLists) {
        count += rewards.size();
        if (!rewards.empty()) only = &rewards.front();
    }
    if (count != 1 || !only)
        return Refuse(CustomResultCode::MissionMissmatchId, "The mission has not exactly one reward");
    if (!Claimable(*mission, only->id))
        return Refuse(CustomResultCode::CannotClaimTask, "The reward is not reached or claimed already");
    auto rewards = std::make_shared<CurrencyRewards>();
    if (!ClaimReward(turn, *mission, *only, *rewards))
        return Refuse(CustomResultCode::InvalidBundleId, "The reward's bundle is not in the configuration");
    // Runs before Retire because it needs the pointer into the active list; the entry then carries
    // its final completed flag into the old list.
    UpdateCompleted(*mission);
    Retire(turn, mission->instanceId);
    return Reply(Result(turn, rewards));
}

// Builds a fresh mission for the schedule window that holds the present moment. It returns nothing
// when the model's schedule is not configured or no such window exists, and adds nothing to the
// player's lists itself. `filters` are the tracks to keep open, null for a mission the player has
// not had.
std::optional<MissionInstance> NewInstance(Turn& turn, const MissionModel& model,
                                           const ActiveFilterList* filters) {
    auto schedule = turn.config.recurrentDataConfig.recurrentDataModels.find(model.recurrentData);
    if (schedule == turn.config.recurrentDataConfig.recurrentDataModels.end() || !schedule->second)
        return std::nullopt;
    const std::optional<Recurrence::Window> window = Recurrence::At(*schedule->second, turn.now);
    if (!window || !window->Contains(turn.now)) return std::nullopt;
    MissionInstance mission;
    mission.instanceId = turn.NewId("mi-");
    // The instance gets its own copy of the model, so the handlers judge it by this copy and not
    // by the configuration.
    mission.model = std::make_shared<MissionModel>(model);
    mission.save = std::make_shared<MissionSave>();
    mission.save->id = model.id;
    // Each task starts with a save at 0 and unclaimed, so progress and claims find an entry by
    // task number.
    for (const auto& [number, task] : model.taskDictionary)
        mission.save->taskSaveList.push_back(TaskSave{task.number, 0, false});
    mission.recurrentData = std::make_shared<RecurrentDataInstance>();
    mission.recurrentData->model = std::make_shared<RecurrentDataModel>(*schedule->second);
    mission.recurrentData->currentStartTime = window->start;
    mission.recurrentData->currentEndTime = window->end;
    if (filters) mission.activeFilters = *filters;
    return mission;
}

// The end is exclusive: a mission is closed from the very moment of its end time. One without
// recurrent data does not close.
bool Closed(const Turn& turn, const MissionInstance& mission) {
    return mission.recurrentData &&
           turn.now >= engine::DateTime::SpecifyKind(mission.recurrentData->currentEndTime,
                                                     engine::DateTimeKind::Utc);
}

// Works in a fixed order: closed missions move out, their successors are added, configured
// missions the player lacks are started, and outdated old ones are dropped. The answer is the
// mission profile alone, not the whole player profile.
ApiReply RefreshMissions(Turn& turn) {
    MissionProfile& missions = turn.player.game().missionsProfile;
    const MissionConfig* config = turn.config.missionConfig.get();
    // Successors wait here until the loop is done. Adding them to the active list at once could
    // move its storage and leave the `mission` reference dangling.
    std::vector<MissionInstance> renewed;
    for (std::size_t i = 0; i < missions.activeMissionsList.size();) {
        MissionInstance& mission = missions.activeMissionsList[i];
        if (!Closed(turn, mission)) {
            ++i;
            continue;
        }
        // Whether it repeats is read from the instance's own model, while the successor is built
        // from the configured one, which must still exist and be active.
        if (config && mission.model && mission.model->repeatable) {
            auto model = config->missionModels.find(mission.model->id);
            if (model != config->missionModels.end() && model->second.active) {
                if (auto next = NewInstance(turn, model->second, &mission.activeFilters))
                    renewed.push_back(std::move(*next));
            }
        }
        // The successor has to be built before this move, as it copies the old mission's open
        // tracks. The index stays put after the erase: when entry 1 of 3 goes, the former entry 2
        // is the next one at index 1.
        missions.oldMissionsList.push_back(std::move(mission));
        missions.activeMissionsList.erase(missions.activeMissionsList.begin() +
                                          static_cast<std::ptrdiff_t>(i));
    }
    for (MissionInstance& mission : renewed) missions.activeMissionsList.push_back(std::move(mission));
    if (config) {
        for (const auto& [id, model] : config->missionModels) {
            auto had = [&](const std::vector<MissionInstance>& list) {
                return std::any_of(list.begin(), list.end(),
                                   [&](const MissionInstance& m) { return m.model && m.model->id == id; });
            };
            // Runs after the successors were added, so a renewed mission is not started twice. A
            // mission in the old list counts as had for as long as it is kept there.
            if (!model.active || had(missions.activeMissionsList) || had(missions.oldMissionsList)) continue;
            if (auto mission = NewInstance(turn, model, nullptr))
                missions.activeMissionsList.push_back(std::move(*mission));
        }
    }
    // With 7 days to keep and a turn on the 20th, missions whose window ended before the same time
    // on the 13th are dropped. The age counts from the window's end, not from the day the mission
    // was retired.
    const engine::DateTime keepFrom =
        turn.now.AddDays(-turn.config.generalConfig.DaysToKeepCompletedMissions);
    // An old mission without recurrent data has no end time to judge by and is kept.
    std::erase_if(missions.oldMissionsList, [&](const MissionInstance& mission) {
        return mission.recurrentData && mission.recurrentData->currentEndTime < keepFrom;
    });
    return Reply(missions);
}

}  // namespace

// The handlers hold the server by reference, so it must outlive them. Each opens a turn through
// WithPlayer, which passes the parsed body to the function that does the work.
void RegisterMissions(Server& server) {
    server.Handle("POST", "/game/claim-mission-task", [&server](const ApiRequest& request) {
        return WithPlayer<ClaimTaskRequest>(server, request, ClaimTask);
    });
    server.Handle("POST", "/game/claim-mission-reward", [&server](const ApiRequest& request) {
        return WithPlayer<ClaimMissionRewardRequest>(server, request, ClaimMissionReward);
    });
    server.Handle("POST", "/game/remove-active-mission", [&server](const ApiRequest& request) {
        return WithPlayer<RemoveMissionRequest>(server, request, [](Turn& turn, RemoveMissionRequest& body) {
            MissionInstance* mission = FindMission(turn, body.missionId);
            if (!mission) return Refuse(CustomResultCode::InvalidMissionId, "No active mission has that id");
            // The request may have named the mission by its mission id, so the instance id is
            // taken from the mission found. No reward is granted on this path.
            Retire(turn, mission->instanceId);
            return Reply(turn.player.profile);
        });
    });
    server.Handle("POST", "/game/claim-remove-one-reward-mission", [&server](const ApiRequest& request) {
        return WithPlayer<RemoveMissionRequest>(server, request, ClaimRemoveOneReward);
    });
    server.Handle("POST", "/game/refresh-mission-profile", [&server](const ApiRequest& request) {
        return WithPlayer<EmptyRequest>(server, request,
                                        [](Turn& turn, EmptyRequest&) { return RefreshMissions(turn); });
    });
}

}  // namespace standin::routes
