#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "online/models/MissionRecords.h"

class MissionDetailsBehaviour;

// One task row of a mission page: its title, and what its variant shows.
class TaskInstanceBehaviour : public engine::Behaviour {
public:
    using MissionModel = Online::Server::Models::MissionModel;
    using TaskModel = Online::Server::Models::TaskModel;

    // Scene data.
    engine::Ref<engine::Label> title;

    std::shared_ptr<MissionModel> missionModel;
    std::shared_ptr<TaskModel> taskModel;
    engine::Ref<MissionDetailsBehaviour> missionDetails;

    void Init(std::shared_ptr<MissionModel> mission, std::shared_ptr<TaskModel> task,
              MissionDetailsBehaviour* details);

protected:
    virtual void LocalInit() = 0;
};
