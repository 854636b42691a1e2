/*
 * Shows one mission task as a card with description, reward and progress, and passes a claim on to
 * the missions page. LocalInit reads the task model, takes the matching save from the page and
 * then derives the bar, the text and the completed state from the same progress value. Claim
 * compares progress with the goal again before it calls the page.
 */
#include "menus/missions/ActiveTaskInstanceBehaviour.h"

#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "menus/missions/MissionDetailsBehaviour.h"

using Missions::TaskTypeEnum;

namespace {

// The search resumes after the inserted text, so a replacement that contains the token itself is
// not expanded again and the loop ends. The token must not be empty, as an empty one would be
// found without end.
void ReplaceAll(std::string& text, const std::string& token, const std::string& with) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
        text.replace(at, token.size(), with);
}

// For these types the parameter is shown as given, with markup escaped; for the others it is a key
// to look up in the localization.
bool ParameterShownAsItIs(TaskTypeEnum type) {
    switch (type) {
        case TaskTypeEnum::TaskType_Win_X_Matches_With_Y_Character:
        case TaskTypeEnum::TaskType_Win_X_Matches_Against_Y_Character:
        case TaskTypeEnum::TaskType_Score_X_Goals_With_Y_Character:
        case TaskTypeEnum::TaskType_Upgrade_X_Characters_Of_Y_Type:
        case TaskTypeEnum::TaskType_Equip_X_Characters_Of_Y_Type:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string ActiveTaskInstanceBehaviour::DescriptionOf(const TaskModel& task) {
    if (!task.prototype) return {};
    // A goal of exactly 1 selects both the singular text and its own parameter; 0 takes the plural
    // pair.
    const bool single = task.value1 == 1;
    std::string text = LocalizationManager::Text(single ? task.prototype->textSingle : task.prototype->text);
    const std::string& parameter = single ? task.textSingleParam2 : task.textParam2;
    // Stays empty when there is no parameter, which removes {1} from the text.
    std::string shown;
    if (!parameter.empty())
        shown = ParameterShownAsItIs(task.prototype->id) ? engine::RichText::Escape(parameter)
                                                         : LocalizationManager::Text(parameter);
    // With a goal of 3 and the parameter Bo, "Win {0} with {1}" becomes "Win 3 with Bo". Because
    // {0} is replaced first, a {0} inside the parameter stays as written.
    ReplaceAll(text, "{0}", std::to_string(task.value1));
    ReplaceAll(text, "{1}", shown);
    return text;
}

void ActiveTaskInstanceBehaviour::LocalInit() {
    if (!taskModel) return;
    const TaskModel& task = *taskModel;
    if (engine::Label* label = description.Get()) label->SetText(DescriptionOf(task));
    if (BundleRewardLayout* layout = rewardLayout.Get(); layout && !task.rewardBundle.empty())
        layout->LoadBundle(task.rewardBundle, task.rewardXp);
    // Cleared first, so a card reused for a task without a save does not keep the previous task's.
    taskSave.reset();
    if (MissionDetailsBehaviour* page = missionDetails.Get())
        if (const TaskSave* save = page->CurrentSaveOf(task.number)) taskSave = *save;
    const std::int32_t progress = Progress();
    // A goal of 0 or less shows a full bar and avoids dividing by zero; otherwise 3 of 4 fills
    // 0.75.
    if (engine::Image* bar = progressBar.Get())
        bar->SetFillAmount(task.value1 <= 0 ? 1.0f
                                            : static_cast<float>(progress) / static_cast<float>(task.value1));
    if (engine::Label* label = progressText.Get())
        label->SetText(std::to_string(progress) + " / " + std::to_string(task.value1));
    // The two conditions are opposites, so one container shows at a time, and reaching the goal
    // exactly counts as completed.
    if (engine::GameObject* go = progressContainer.Get()) go->SetActive(progress < task.value1);
    if (engine::GameObject* go = completedContainer.Get()) go->SetActive(progress >= task.value1);
}

void ActiveTaskInstanceBehaviour::Claim() {
    if (!taskModel) return;
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance())
        if (BundleRewardLayout* layout = rewardLayout.Get())
            animations->SetAnimationSource(layout->transform()->position());
    // An unfinished task ends here without reaching the page.
    if (Progress() < taskModel->value1) return;
    if (MissionDetailsBehaviour* page = missionDetails.Get()) page->ClaimTask(*taskModel);
}
