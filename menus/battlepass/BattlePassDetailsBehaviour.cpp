/*
 * Fills the battle pass detail view for one mission: task progress, a reward row for each distinct
 * XP requirement and a countdown to the end time. Init is the way in: it looks up the mission, has
 * LoadRewards find the current task and build or reuse the rows, then restarts the countdown and
 * announces the refresh. The rows and current index stay in members because the scroll routine
 * reads them some frames later. Closing drops the rows, while enabling and disabling restart and
 * stop the countdown.
 */
#include "menus/battlepass/BattlePassDetailsBehaviour.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/PopupFactory.h"
#include "menus/battlepass/BattlePassMenu.h"
#include "menus/battlepass/BattlePassPopupOptions.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/missions/MissionDetailsBehaviour.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "meta/progress/MissionManager.h"

using Missions::MissionRewardFilterEnum;
using Online::Server::Models::MissionRewardModel;

// Walks the tasks by ascending number for as long as progress keeps rising. With targets 100, 200,
// 300 and progress 100, 150, 0, it settles on the second task at 150 of 200. A task with no save
// entry counts as zero progress.
BattlePassDetailsBehaviour::CurrentTask BattlePassDetailsBehaviour::FindCurrentTask(
    const MissionInstance& mission) {
    CurrentTask found;
    if (!mission.model) return found;
    std::vector<std::int32_t> numbers;
    for (const auto& [number, task] : mission.model->taskDictionary) numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end());
    for (std::int32_t number : numbers) {
        const std::int32_t target = mission.model->taskDictionary.find(number)->second.value1;
        std::int32_t progress = 0;
        if (mission.save)
            for (const auto& save : mission.save->taskSaveList)
                if (save.number == number) progress = save.progressValue;
        // Carried into each later result, so one unmet task met on the walk keeps allDone false.
        if (progress < target) found.allDone = false;
        if (progress > found.progress || found.current == -1) {
            found = {number, target, progress, found.allDone};
            continue;
        }
        // Equal progress on a task that is exactly complete moves on to the next: targets 100 and
        // 200 with progress 100 on both give the second task, at 100 of 200. The walk ends here
        // either way.
        if (progress == found.progress && found.progress == found.target)
            found = {number, target, progress, found.allDone};
        break;
    }
    return found;
}

// Maps a row index to a scroll position: 1 for the first two rows, 0 from the last row on, evenly
// spaced between. Ten rows and index 5 give 1 - 3.5 / 7 = 0.5.
float BattlePassDetailsBehaviour::ScrollTarget(int c, int rows) {
    if (c < 2) return 1.0f;
    if (c >= rows - 1) return 0.0f;
    // rows > 3 here: c is at least 2 and below rows - 1.
    return 1.0f - (static_cast<float>(c) - 1.5f) / static_cast<float>(rows - 3);
}

// Swaps the first {0} of the localized text for the coloured time; a text without that placeholder
// comes back unchanged.
std::string BattlePassDetailsBehaviour::EndsInText(std::int64_t secondsLeft) {
    std::string text = LocalizationManager::Text("STRING_GENERIC_ENDS_IN");
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, "<color=#FFFC92>" + TimerUtility::FormatSeconds(secondsLeft, true) + "</color>");
    return text;
}

// Can run again for a refresh, with justEntered false to leave the scroll position alone. If the
// mission or its rows cannot be had, it returns before the countdown restarts and before
// RefreshNeeded is raised.
void BattlePassDetailsBehaviour::Init(BattlePassMenu* menu, const std::string& id, bool justEntered) {
    battlePassMenu = menu;
    missionId = id;
    MissionManager* missions = MissionDetailsBehaviour::Missions();
    missionInstance = missions ? missions->GetMissionById(missionId) : nullptr;
    if (!missionInstance || !missionInstance->model) return;
    if (!LoadRewards(justEntered)) return;
    const auto& filters = missionInstance->activeFilters;
    const bool premium = std::find(filters.begin(), filters.end(),
                                   MissionRewardFilterEnum::Filter_Battle_Pass) != filters.end();
    if (engine::GameObject* buy = activatePremium.Get()) buy->SetActive(!premium);
    if (engine::GameObject* look = premiumPurchased.Get()) look->SetActive(premium);
    const engine::Label::Alignment alignment =
        premium ? engine::Label::Alignment::Center : engine::Label::Alignment::Left;
    if (engine::Label* label = titleText.Get()) label->SetAlignment(alignment);
    if (engine::Label* label = endsInText.Get()) label->SetAlignment(alignment);
    RestartEndsIn();
    BattlePassMenu::RefreshNeeded.NotifyAction();
}

bool BattlePassDetailsBehaviour::LoadRewards(bool justEntered) {
    const MissionInstance& mission = *missionInstance;
    // Merges the rewards of all tracks that need the same XP into one row; the map's ascending
    // keys also give the row order.
    std::map<std::int32_t, std::vector<MissionRewardModel>> byXp;
    for (const auto& [track, rewards] : mission.model->rewardLists)
        for (const MissionRewardModel& reward : rewards) byXp[reward.requiredXp].push_back(reward);

    const CurrentTask task = FindCurrentTask(mission);
    c_ = task.current + 1;
    if (engine::Label* label = nextIndexText.Get()) label->SetText(std::to_string(c_));
    if (engine::Label* label = prevIndexText.Get()) label->SetText(c_ >= 2 ? std::to_string(c_ - 1) : "");
    if (engine::GameObject* first = prevBall.Get()) first->SetActive(c_ < 2);
    // A target of zero or less shows a full bar and avoids dividing by zero.
    if (engine::Image* bar = progressBar.Get())
        bar->SetFillAmount(
            task.target <= 0 ? 1.0f : static_cast<float>(task.progress) / static_cast<float>(task.target));
    if (engine::Label* label = progressText.Get())
        label->SetText(std::to_string(task.progress) + " / " + std::to_string(task.target));

    // Rows are kept only for the same tiers: a row holds its tier's cells.
    bool reuse = rewardDictionaryByXp.size() == byXp.size();
    // Equal sizes are not enough: tiers 100, 200 against 100, 300 match in count, but 300 has no
    // row, so everything is rebuilt.
    for (const auto& [xp, rewards] : byXp) {
        auto row = rewardDictionaryByXp.find(xp);
        if (row == rewardDictionaryByXp.end() || row->second.Get() == nullptr) reuse = false;
    }
    if (!reuse) {
        DestroyRows();
        const BattlePassAssetManager* assets = BattlePassAssetManager::instance();
        const auto rowTemplate = assets ? assets->TryGetBattlePassReward(battlePassType) : std::nullopt;
        engine::Transform* container = rewardContainer.Get();
        for (const auto& [xp, rewards] : byXp) {
            engine::GameObject* go =
                rowTemplate && container ? engine::Templates::Instantiate(*rowTemplate, container) : nullptr;
            BattlePassRewardUiBehaviour* row =
                go ? go->GetComponentInChildren<BattlePassRewardUiBehaviour>(true) : nullptr;
            // One failed row abandons the whole set: the partial object and the rows already made
            // are destroyed, so no incomplete list stays behind.
            if (row == nullptr) {
                if (go != nullptr) engine::Destroy(go);
                DestroyRows();
                MissionDetailsBehaviour::ShowClaimRefused();
                return false;
            }
            rewardDictionaryByXp.insert_or_assign(xp, engine::Ref<BattlePassRewardUiBehaviour>(row));
        }
    }
    int index = 0;
    // Reused and new rows both pass through here. The lookup cannot miss, since each tier was
    // either checked or inserted above; once all tasks are done, no row is flagged as current.
    for (const auto& [xp, rewards] : byXp) {
        BattlePassRewardUiBehaviour* row = rewardDictionaryByXp.find(xp)->second.Get();
        row->Init(this, missionInstance, index, !task.allDone && index == c_);
        for (const MissionRewardModel& reward : rewards) row->AddTrack(reward);
        ++index;
    }
    if (justEntered && isActiveAndEnabled()) StartRoutine(ScrollToPosition());
    return true;
}

// Clearing the map also makes the next LoadRewards rebuild instead of reusing dead references.
void BattlePassDetailsBehaviour::DestroyRows() {
    for (const auto& [xp, row] : rewardDictionaryByXp) {
        if (BattlePassRewardUiBehaviour* r = row.Get()) {
            r->gameObject()->SetActive(false);
            engine::Destroy(r->gameObject());
        }
    }
    rewardDictionaryByXp.clear();
}

// Waits three frames before reading the start position, then eases to the current row. The scroll
// reference is fetched again after each wait, as the object may have gone meanwhile.
engine::Routine BattlePassDetailsBehaviour::ScrollToPosition() {
    for (int i = 0; i < 3; ++i) co_await engine::EndOfFrame{};
    engine::ScrollRect* scroll = scrollList.Get();
    if (scroll == nullptr) co_return;
    const float start = scroll->verticalNormalizedPosition();
    const float target = ScrollTarget(c_, static_cast<int>(rewardDictionaryByXp.size()));
    const float d = std::fabs(start - target);
    if (d > 0.001f) {
        // Duration and speed both grow with distance. At d = 0.5 the duration is 5 and the speed
        // lies midway between the two limits, so the scroll takes about 5 / speed seconds.
        const float duration = 10.0f * d;
        const float speed = minScrollSpeed + d * (maxScrollSpeed - minScrollSpeed);
        const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(CurveTemplates::BasicConvex);
        for (float t = 0.0f; t <= duration; t += engine::Time::deltaTime() * speed) {
            if ((scroll = scrollList.Get()) == nullptr) co_return;
            scroll->SetNormalizedPosition({0.0f, start + (target - start) * curve.Evaluate(t / duration)});
            co_await engine::EndOfFrame{};
        }
    }
    // The last step rarely falls exactly on the duration, so the target is set outright.
    if ((scroll = scrollList.Get()) != nullptr) scroll->SetNormalizedPosition({0.0f, target});
}

void BattlePassDetailsBehaviour::OnEnable() {
    // Before the first Init there is no mission to count down for.
    if (!missionId.empty()) RestartEndsIn();
}

void BattlePassDetailsBehaviour::OnDisable() {
    if (endsInCoroutine.IsRunning()) StopRoutine(endsInCoroutine);
    if (engine::Label* label = endsInText.Get()) label->gameObject()->SetActive(false);
}

// Stops the old routine first, so at most one countdown writes to the label. While inactive it
// starts none; OnEnable does so later.
void BattlePassDetailsBehaviour::RestartEndsIn() {
    if (endsInCoroutine.IsRunning()) StopRoutine(endsInCoroutine);
    if (isActiveAndEnabled()) endsInCoroutine = StartRoutine(EndsIn());
}

// Reads the mission afresh each second, so a replaced instance is picked up. It ends at once for a
// mission without recurrentData.
engine::Routine BattlePassDetailsBehaviour::EndsIn() {
    while (true) {
        MissionManager* missions = MissionDetailsBehaviour::Missions();
        engine::Label* label = endsInText.Get();
        if (!missionInstance || !missionInstance->recurrentData || label == nullptr) co_return;
        const std::int64_t end =
            TimerUtility::ConvertToTimestamp(missionInstance->recurrentData->currentEndTime);
        const std::int64_t now = TimerUtility::CurrentTs();
        // The end second itself counts as over, so zero is not shown. Returning after the request
        // keeps it from being repeated every second.
        if (now >= end) {
            label->gameObject()->SetActive(false);
            // The menu redraws when the manager reports the new missions.
            if (missions != nullptr) (void)missions->RequestRefreshMissionProfile();
            co_return;
        }
        label->gameObject()->SetActive(true);
        label->SetText(EndsInText(end - now));
        co_await engine::WaitSeconds{1.0f};
    }
}

void BattlePassDetailsBehaviour::OnCloseButtonClick() {
    DestroyRows();
    if (BattlePassMenu* menu = battlePassMenu.Get()) menu->CloseSubMenu();
}

void BattlePassDetailsBehaviour::OnRulesClick() {
    auto options = std::make_shared<BattlePassPopupOptions>();
    options->missionGroup = battlePassType;
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu())
        menu->ShowPanel(UIPanel::BattlePassRules, options);
}

void BattlePassDetailsBehaviour::OnPurchaseClick() {
    auto options = std::make_shared<BattlePassPopupOptions>();
    options->missionGroup = battlePassType;
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu())
        menu->ShowPanel(UIPanel::BattlePassPurchase, options);
}

// Hands the claim to the menu; without one, nothing happens.
void BattlePassDetailsBehaviour::ClaimReward(const std::string& id, std::int32_t rewardId) {
    if (BattlePassMenu* menu = battlePassMenu.Get()) menu->ClaimReward(id, rewardId);
}
