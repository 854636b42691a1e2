#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "menus/missions/MissionInstanceBehaviour.h"
#include "menus/missions/TaskInstanceBehaviour.h"
#include "online/models/MissionRecords.h"

class MissionManager;

// One mission's page of the missions screen: the header, the "ends in" countdown and a row per task,
// finished first, then in progress, then claimed. It claims a finished task's XP, one claim at a time.
class MissionDetailsBehaviour : public engine::Behaviour {
public:
    using MissionInstance = Online::Server::Models::MissionInstance;
    using TaskModel = Online::Server::Models::TaskModel;
    using TaskSave = Online::Server::Models::TaskSave;

    // Scene data.
    engine::Ref<engine::Transform> taskContainer;
    std::string activeTaskInstanceUiPrefab;   // template with an ActiveTaskInstanceBehaviour
    std::string claimedTaskInstanceUiPrefab;  // template with a ClaimedTaskInstanceBehaviour
    engine::Ref<MissionInstanceBehaviour> missionInstanceUi;
    engine::Ref<engine::Label> endsInText;

    std::string missionId;
    std::vector<engine::Ref<TaskInstanceBehaviour>> tasks;

    void Init(const std::string& id);
    // The saved progress of the mission's task of that number as the manager holds it now, or null.
    const TaskSave* CurrentSaveOf(std::int32_t taskNumber) const;
    // Starts the claim of the task's XP unless a claim of this page is still on its way.
    void ClaimTask(const TaskModel& task);
    bool IsClaiming() const { return claim_.IsRunning(); }

    // The order rows are made in: the indices of the saves finished and open, then in progress, then
    // claimed, each class keeping the save-list order. A save of a task the mission lacks counts as in
    // progress until its target is known.
    static std::vector<std::size_t> RowOrder(const MissionInstance& mission);

    static MissionManager* Missions();
    // What every mission claim does with the server's answer: a refusal shows the error popup, granted
    // currencies go to the rewards reveal.
    static void ShowClaimRefused();
    static void RevealRewards(const Online::Server::Models::ClaimMissionResult& result);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadTasks();
    void StartEndsIn();
    engine::Routine EndsIn();
    engine::Routine ClaimTaskRoutine(TaskModel task);

    engine::RoutineHandle endsIn_;
    engine::RoutineHandle claim_;
    // Kept for the XP icons and the event: the mission may be replaced while a claim is on its way.
    std::optional<Missions::MissionGroup> group_;
};
