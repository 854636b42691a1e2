/*
 * Builds a mission's page from what the mission manager holds at that moment. Init and OnEnable
 * both go through LoadTasks, which throws the old rows away, restarts the countdown and makes new
 * rows in the order RowOrder gives. The countdown looks the mission up by missionId on each pass
 * and, at the end, asks the manager to refresh. ClaimTask runs as a routine that outlives changes
 * to the page's mission, so it works on copies of the id, group and task. The static helpers for
 * refusals and rewards serve the mission header's claim as well.
 */
#include "menus/missions/MissionDetailsBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/TimerUtility.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/tracking/MissionEvents.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "frame/ui/rewards/BundleProvenience.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/MissionManager.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"
#include "online/models/RequestRecords.h"

using Missions::MissionGroup;

MissionManager* MissionDetailsBehaviour::Missions() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->MissionManager() : nullptr;
}

void MissionDetailsBehaviour::Init(const std::string& id) {
    missionId = id;
    // The rows come first and do not depend on the header, which is filled only if the manager
    // still knows the mission.
    LoadTasks();
    MissionManager* missions = Missions();
    if (MissionInstanceBehaviour* header = missionInstanceUi.Get(); header && missions)
        if (std::shared_ptr<MissionInstance> mission = missions->GetMissionById(missionId))
            header->Init(*mission);
}

void MissionDetailsBehaviour::OnEnable() {
    // The page can be enabled before Init has given it a mission; there is nothing to load then.
    if (missionId.empty()) return;
    LoadTasks();  // starts the countdown too
}

void MissionDetailsBehaviour::OnDisable() {
    if (endsIn_.IsRunning()) StopRoutine(endsIn_);
    // The label is hidden with the countdown, so a stale time does not show when the page is
    // enabled again before a new countdown has written its text.
    if (engine::Label* label = endsInText.Get()) label->gameObject()->SetActive(false);
}

// The pointer leads into the mission's own save list, so use it at once and do not keep it over a
// change of the missions.
const MissionDetailsBehaviour::TaskSave* MissionDetailsBehaviour::CurrentSaveOf(
    std::int32_t taskNumber) const {
    MissionManager* missions = Missions();
    if (missions == nullptr) return nullptr;
    for (const MissionInstance& mission : missions->ActiveMissions()) {
        if (!mission.model || mission.model->id != missionId || !mission.save) continue;
        for (const TaskSave& save : mission.save->taskSaveList)
            if (save.number == taskNumber) return &save;
        // The first active mission with this id and a save decides; if it has no save for the
        // task, the search ends here.
        return nullptr;
    }
    return nullptr;
}

// Sorts the indices into three lists and joins them. With save 0 claimed, save 1 at 2 of 5 and
// save 2 at 5 of 5, the lists are {2}, {1} and {0}, and the result is 2, 1, 0. A mission without a
// save gives an empty order.
std::vector<std::size_t> MissionDetailsBehaviour::RowOrder(const MissionInstance& mission) {
    std::vector<std::size_t> finished, inProgress, claimed;
    if (!mission.save) return {};
    const std::vector<TaskSave>& saves = mission.save->taskSaveList;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        const TaskSave& save = saves[i];
        // Tested before the progress, because a claimed task has usually reached its target too
        // and would otherwise be listed as finished.
        if (save.claimed) {
            claimed.push_back(i);
            continue;
        }
        const TaskModel* task = nullptr;
        if (mission.model) {
            auto it = mission.model->taskDictionary.find(save.number);
            if (it != mission.model->taskDictionary.end()) task = &it->second;
        }
        (task && save.progressValue >= task->value1 ? finished : inProgress).push_back(i);
    }
    finished.insert(finished.end(), inProgress.begin(), inProgress.end());
    finished.insert(finished.end(), claimed.begin(), claimed.end());
    return finished;
}

void MissionDetailsBehaviour::LoadTasks() {
    // Also after the countdown ended: the mission that replaced the ended one has a countdown of its own.
    if (endsIn_.IsRunning()) StopRoutine(endsIn_);
    StartEndsIn();
    // The old rows go before the checks below, so a page whose mission can't be found ends up
    // empty instead of showing tasks of an earlier one.
    for (const engine::Ref<TaskInstanceBehaviour>& row : tasks) {
        if (TaskInstanceBehaviour* r = row.Get()) {
            r->gameObject()->SetActive(false);
            engine::Destroy(r->gameObject());
        }
    }
    tasks.clear();
    MissionManager* missions = Missions();
    engine::Transform* container = taskContainer.Get();
    if (missions == nullptr || container == nullptr) return;
    const std::shared_ptr<MissionInstance> mission = missions->GetMissionById(missionId);
    if (!mission || !mission->model || !mission->save) return;
    // Set only when the mission was found with its model and save; a failed reload keeps the last
    // known group.
    group_ = mission->model->group;
    for (std::size_t index : RowOrder(*mission)) {
        const TaskSave& save = mission->save->taskSaveList[index];
        auto it = mission->model->taskDictionary.find(save.number);
        if (it == mission->model->taskDictionary.end()) continue;  // no model to show it with
        const std::string& prefab = save.claimed ? claimedTaskInstanceUiPrefab : activeTaskInstanceUiPrefab;
        engine::GameObject* go = engine::Templates::Instantiate(prefab, container);
        if (go == nullptr) continue;
        TaskInstanceBehaviour* row = go->GetComponentInChildren<TaskInstanceBehaviour>(true);
        if (row == nullptr) {
            engine::Destroy(go);
            continue;
        }
        tasks.emplace_back(row);
        // The row gets its own copy of the task model but shares the mission model, and it keeps a
        // plain pointer to this page.
        row->Init(mission->model, std::make_shared<TaskModel>(it->second), this);
    }
}

void MissionDetailsBehaviour::StartEndsIn() {
    // Init can reach a page that is inactive, such as the one of the hidden tab. No countdown
    // starts then; OnEnable loads the tasks again and starts it.
    if (!isActiveAndEnabled()) return;
    endsIn_ = StartRoutine(EndsIn());
}

engine::Routine MissionDetailsBehaviour::EndsIn() {
    while (true) {
        // Manager, mission and label are looked up again each second, since any of them may have
        // changed or gone during the wait.
        MissionManager* missions = Missions();
        const std::shared_ptr<MissionInstance> mission =
            missions ? missions->GetMissionById(missionId) : nullptr;
        engine::Label* label = endsInText.Get();
        if (!mission || !mission->recurrentData || label == nullptr) co_return;
        const std::int64_t end = TimerUtility::ConvertToTimestamp(mission->recurrentData->currentEndTime);
        const std::int64_t now = TimerUtility::CurrentTs();
        // With an end of 1000, a now of 940 leaves 60 to format, while a now of 1000 already
        // counts as ended. The routine finishes after asking for the refresh, so the request is
        // not repeated every second.
        if (now >= end) {
            label->gameObject()->SetActive(false);
            // Not awaited: the screen redraws when the manager reports the new missions.
            (void)missions->RequestRefreshMissionProfile();
            co_return;
        }
        label->gameObject()->SetActive(true);
        std::string text = LocalizationManager::Text("STRING_GENERIC_ENDS_IN");
        // The 3 below is the length of "{0}"; a text without the placeholder is shown unchanged.
        if (auto at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, TimerUtility::FormatSeconds(end - now, true));
        label->SetText(text);
        co_await engine::WaitSeconds{1.0f};
    }
}

void MissionDetailsBehaviour::ShowClaimRefused() {
    // The manager shows nothing for a refusal; the player must see the claim did not go through.
    if (PopupFactory* popups = PopupFactory::instance())
        popups->ShowSimpleErrorPopup(LocalizationManager::Text("ERROR_UNKNOWN"), nullptr);
}

void MissionDetailsBehaviour::RevealRewards(const MissionManager::ClaimMissionResult& result) {
    // A claim that granted no currencies opens no reveal.
    if (BagsProfileExtensions::Count(result.currencyRewards.get()) == 0) return;
    auto options = std::make_shared<BagRewardsPopupOptions>();
    options->multipleRewards = result.currencyRewards;
    options->provenience = BundleProvenience::Mission;
    IRewardsReveal::ShowRewards(options);
}

void MissionDetailsBehaviour::ClaimTask(const TaskModel& task) {
    // One claim at a time: a second tap while the first is on its way would claim nothing new.
    if (claim_.IsRunning() || missionId.empty()) return;
    claim_ = StartRoutine(ClaimTaskRoutine(task));
}

// The task is taken by value: the caller's reference may belong to a row that LoadTasks destroys
// while the claim is awaited.
engine::Routine MissionDetailsBehaviour::ClaimTaskRoutine(TaskModel task) {
    MissionManager* missions = Missions();
    if (missions == nullptr) co_return;
    // Id and group are copied before the wait, as Init can give the page another mission before
    // the answer arrives.
    const std::string id = missionId;
    const MissionGroup group = group_.value_or(MissionGroup::Group_None);
    std::shared_ptr<MissionManager::ClaimMissionResult> result;
    {
        // Hidden on every path, also when the routine is stopped with the page.
        ServerCallSpinner spinner(true);
        engine::Task<std::shared_ptr<MissionManager::ClaimMissionResult>> claim =
            missions->ClaimTask(id, task.number);
        co_await claim;
        // A failed request and a successful one without a result both end up as null, and so as a
        // refusal.
        result = claim.IsCompletedSuccessfully() ? claim.Result() : nullptr;
    }
    if (!result) {
        ShowClaimRefused();
        co_return;
    }
    RevealRewards(*result);
    // A group other than daily, or none at all, uses the weekly name. The division is between
    // integers: a reward of 52 XP gives 10, and one below 5 gives 0.
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance())
        animations->AnimateCurrency(
            {group == MissionGroup::Group_Daily ? "daily_xp" : "weekly_xp", task.rewardXp / 5});
    auto event = std::make_shared<ClaimTaskEvent>();
    event->missionId = id;
    event->taskNumber = task.number;
    ITrackingSink::Send(group == MissionGroup::Group_Daily ? "claim_daily_task" : "claim_weekly_task",
                        EventType::missions, event);
}
