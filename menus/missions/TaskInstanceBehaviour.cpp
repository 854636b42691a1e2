/*
 * Fills what all task rows share, the models, the page and the upper-case title, then leaves the
 * rest to the subclass.
 */
#include "menus/missions/TaskInstanceBehaviour.h"

#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"
#include "menus/missions/MissionDetailsBehaviour.h"

void TaskInstanceBehaviour::Init(std::shared_ptr<MissionModel> mission, std::shared_ptr<TaskModel> task,
                                 MissionDetailsBehaviour* details) {
    missionModel = std::move(mission);
    taskModel = std::move(task);
    missionDetails = details;
    if (engine::Label* label = title.Get(); label && taskModel && taskModel->prototype)
        label->SetText(ToDisplayUpper(LocalizationManager::Text(taskModel->prototype->title)));
    // Must stay last: the subclass's LocalInit can then rely on the models and the page being set.
    LocalInit();
}
