/*
 * Picks at most one badge for a pass's button and switches the three badge objects to match.
 * Refresh fetches the latest mission of the button's group, lets BadgeOf decide, and fills in the
 * count only for the claim badge. It runs on enabling and then on each RefreshNeeded until the
 * component is disabled.
 */
#include "menus/battlepass/BattlePassNotification.h"

#include <memory>
#include <string>

#include "menus/battlepass/BattlePassMenu.h"
#include "menus/missions/MissionDetailsBehaviour.h"
#include "meta/progress/MissionManager.h"

// The checks are in order of priority: a new pass with 3 rewards waiting shows EnterEvent, not the
// count.
BattlePassNotification::Badge BattlePassNotification::BadgeOf(
    const Online::Server::Models::MissionInstance* mission) {
    if (mission == nullptr) return Badge::None;
    if (mission->isNew) return Badge::EnterEvent;
    if (!mission->GetNotClaimedRewards().empty()) return Badge::ClaimReward;
    std::size_t rewards = 0;
    if (mission->model)
        for (const auto& [track, list] : mission->model->rewardLists) rewards += list.size();
    // Claims are compared with the rewards of all tracks together: two tracks of 10 need 20
    // claimed entries to count as finished.
    const std::size_t claimed = mission->save ? mission->save->claimedRewardList.size() : 0;
    return claimed == rewards ? Badge::Finished : Badge::None;
}

void BattlePassNotification::Refresh() {
    const auto show = [](const engine::Ref<engine::GameObject>& go, bool shown) {
        if (engine::GameObject* object = go.Get()) object->SetActive(shown);
    };
    MissionManager* missions = MissionDetailsBehaviour::Missions();
    const EventSubMenuButton* button = eventSubMenuButton.Get();
    const auto mission =
        missions && button
            ? missions->GetLastMissionByGroupId(static_cast<std::int32_t>(button->missionGroup))
            : nullptr;
    const Badge badge = BadgeOf(mission.get());
    show(enterEvent, badge == Badge::EnterEvent);
    show(claimReward, badge == Badge::ClaimReward);
    show(finished, badge == Badge::Finished);
    if (badge == Badge::ClaimReward)
        if (engine::Label* label = nRewards.Get())
            label->SetText(std::to_string(mission->GetNotClaimedRewards().size()));
}

void BattlePassNotification::OnEnable() {
    // The badge isn't registered while disabled, so this catches up on what changed in the
    // meantime.
    Refresh();
    BattlePassMenu::RefreshNeeded.Register<&BattlePassNotification::Refresh>(this);
}

void BattlePassNotification::OnDisable() {
    BattlePassMenu::RefreshNeeded.Unregister<&BattlePassNotification::Refresh>(this);
}
