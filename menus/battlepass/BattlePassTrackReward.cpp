/*
 * Works out which of five states a reward cell is in, shows the objects that belong to it and
 * answers taps accordingly. Init takes the state from the mission through StateOf, loads the
 * bundle and then refreshes the looks; Unlock and SetState change the state later without asking
 * the mission again. Only a claimable cell passes a tap on to its row; the other states open a bag
 * preview or show a short message.
 */
#include "menus/battlepass/BattlePassTrackReward.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "menus/battlepass/BattlePassRewardUiBehaviour.h"

using State = BattlePassTrackReward::BattlePassRewardState;

// Combines two questions: is the track among the active filters, and has the XP reached
// requiredXp. With requiredXp 500, an active track at 499 XP gives Unlocked_NotEnough; at 500 it
// gives Unlocked_Enough_CanClaim, or Claimed once the reward's id is in the save.
BattlePassTrackReward::BattlePassRewardState BattlePassTrackReward::StateOf(
    const MissionInstance& mission, MissionRewardFilterEnum track, const MissionRewardModel& reward) {
    const bool active = std::find(mission.activeFilters.begin(), mission.activeFilters.end(), track) !=
                        mission.activeFilters.end();
    // The XP test comes first, so a claimed id counts only when the XP is reached. Claimed itself
    // does not depend on the track being active.
    if (mission.GetCurrentXp() < reward.requiredXp)
        return active ? State::Unlocked_NotEnough : State::Locked_NotEnough;
    // A mission without a save has nothing claimed yet.
    if (mission.save) {
        const std::vector<std::int32_t>& claimed = mission.save->claimedRewardList;
        if (std::find(claimed.begin(), claimed.end(), reward.id) != claimed.end()) return State::Claimed;
    }
    return active ? State::Unlocked_Enough_CanClaim : State::Locked_Enough;
}

void BattlePassTrackReward::Init(BattlePassRewardUiBehaviour* parent, MissionRewardFilterEnum track,
                                 std::shared_ptr<MissionInstance> mission,
                                 const MissionRewardModel& rewardModel) {
    rewardParent = parent;
    myTrack = track;
    missionInstance = std::move(mission);
    bundleId = rewardModel.bundleId;
    // Reads the member because the parameter has been moved from. Without a mission the cell takes
    // a state in which a tap cannot claim.
    state = missionInstance ? StateOf(*missionInstance, track, rewardModel) : State::Locked_NotEnough;
    LoadRewardWidget();
    Refresh();
}

void BattlePassTrackReward::LoadRewardWidget() {
    // The flag is set before the lookup, so a missing bundle is logged once and not searched for
    // again. An empty id leaves the flag clear, and a later Init can still load.
    if (loadedBundle || bundleId.empty()) return;
    loadedBundle = true;
    const auto config = IRewardDataSource::Config();
    const Online::Server::Models::BundleModel* bundle =
        RewardConfigLookup::FindBundle(config.get(), bundleId);
    if (bundle == nullptr) {
        engine::Log::Warning("BattlePassTrackReward: no bundle " + bundleId);
        return;
    }
    using Online::Server::Models::BundleItemType;
    // Two plain items make a bag, and so does a single item that is itself a bundle. One plain
    // item, or none, is shown explicitly.
    rewardIsBag = bundle->items.size() > 1 ||
                  std::any_of(bundle->items.begin(), bundle->items.end(),
                              [](const auto& item) { return item.type == BundleItemType::Bundle; });
    if (RankingRewardDetailsUI* layout = rewardLayout.Get())
        layout->LoadBundle(bundle, rewardIsBag ? RankingRewardDetailsUI::DisplayMode::Bag
                                               : RankingRewardDetailsUI::DisplayMode::ExplicitItems);
}

void BattlePassTrackReward::Refresh() {
    const auto show = [](const engine::Ref<engine::GameObject>& go, bool shown) {
        if (engine::GameObject* object = go.Get()) object->SetActive(shown);
    };
    const auto showAll = [&](const std::vector<engine::Ref<engine::GameObject>>& list, State only) {
        for (const auto& go : list) show(go, state == only);
    };
    // The blocked background follows the XP alone and the lock follows the track alone, so
    // Locked_NotEnough shows both and Locked_Enough only the lock.
    show(blockedBackground, state == State::Locked_NotEnough || state == State::Unlocked_NotEnough);
    show(lockedContainer, state == State::Locked_NotEnough || state == State::Locked_Enough);
    showAll(NotEnoughAndlockedContainers, State::Locked_NotEnough);
    showAll(EnoughButLockedContainers, State::Locked_Enough);
    showAll(InProgressContainers, State::Unlocked_NotEnough);
    showAll(EnoughToClaimContainers, State::Unlocked_Enough_CanClaim);
    showAll(ClaimedContainers, State::Claimed);
    if (RankingRewardDetailsUI* layout = rewardLayout.Get()) {
        // Active also covers Locked_Enough: the XP is there, and the lock container alone tells
        // that the track is closed.
        RewardVisualStateEnum look = RewardVisualStateEnum::Active;
        if (state == State::Locked_NotEnough || state == State::Unlocked_NotEnough)
            look = RewardVisualStateEnum::Preview;
        if (state == State::Claimed) look = RewardVisualStateEnum::Claimed;
        layout->SetRewardVisualState(look);
    }
}

void BattlePassTrackReward::OnClaimClick() {
    PopupFactory* popups = PopupFactory::instance();
    const auto tell = [popups](const char* id) {
        if (popups != nullptr) popups->ShowSimpleTemporaryPopup(LocalizationManager::Text(id));
    };
    const auto preview = [this] {
        if (RankingRewardDetailsUI* layout = rewardLayout.Get()) layout->Action_OnBagClickForPreview();
    };
    switch (state) {
        case State::Unlocked_Enough_CanClaim:
            // Set before the claim goes out, so the position is in place for an animation that the
            // claim may lead to.
            if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance())
                if (RankingRewardDetailsUI* layout = rewardLayout.Get())
                    animations->SetAnimationSource(layout->transform()->position());
            if (BattlePassRewardUiBehaviour* row = rewardParent.Get()) row->Claim(myTrack);
            break;
        case State::Claimed:
            tell("STRING_BATTLEPASS_REWARD_CLAIMED");
            break;
        case State::Locked_Enough:
            // A bag hides its contents, so the tap opens them; for a single item the tap tells
            // what is still needed.
            if (rewardIsBag)
                preview();
            else
                tell("STRING_BATTLEPASS_BUY_PREMIUM");
            break;
        case State::Locked_NotEnough:
        case State::Unlocked_NotEnough:
            if (rewardIsBag)
                preview();
            else
                tell("STRING_BATTLEPASS_REWARD_NOT_ENOUGH");
            break;
    }
}

void BattlePassTrackReward::Unlock() {
    // Opens the lock and keeps the XP half of the state. The two tests cannot chain, because the
    // first ends in a state that the second does not match; a claimed cell stays claimed.
    if (state == State::Locked_NotEnough) state = State::Unlocked_NotEnough;
    if (state == State::Locked_Enough) state = State::Unlocked_Enough_CanClaim;
    Refresh();
}

void BattlePassTrackReward::SetState(BattlePassRewardState newState) {
    state = newState;
    Refresh();
}
