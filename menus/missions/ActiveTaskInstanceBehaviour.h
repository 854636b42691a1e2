#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "menus/battlepass/BundleRewardLayout.h"
#include "menus/missions/TaskInstanceBehaviour.h"

// A task not claimed yet: its description, progress and reward; claimable once its target is reached.
class ActiveTaskInstanceBehaviour : public TaskInstanceBehaviour {
public:
    using TaskSave = Online::Server::Models::TaskSave;

    // Scene data.
    engine::Ref<engine::Label> description;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Label> progressText;
    engine::Ref<engine::GameObject> progressContainer;
    engine::Ref<engine::GameObject> completedContainer;
    engine::Ref<BundleRewardLayout> rewardLayout;

    std::optional<TaskSave> taskSave;

    // Bound to the row's claim button.
    void Claim();

    // The description of a task: the singular text for a target of 1, "{0}" the target, "{1}" the
    // parameter (localised, except for the types naming a character or a character type, which are
    // escaped as they are); no parameter removes "{1}".
    static std::string DescriptionOf(const TaskModel& task);

protected:
    void LocalInit() override;

private:
    std::int32_t Progress() const { return taskSave ? taskSave->progressValue : 0; }
};
