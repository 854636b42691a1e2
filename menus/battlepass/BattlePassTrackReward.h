#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "online/models/MissionRecords.h"

class BattlePassRewardUiBehaviour;

// One reward cell of a battle-pass tier row: one track's reward, its lock and progress looks, and the tap
// that claims it or tells why it cannot be claimed.
class BattlePassTrackReward : public engine::Behaviour {
public:
    using MissionInstance = Online::Server::Models::MissionInstance;
    using MissionRewardModel = Online::Server::Models::MissionRewardModel;
    using MissionRewardFilterEnum = Missions::MissionRewardFilterEnum;

    enum class BattlePassRewardState {
        Locked_NotEnough = 0,
        Locked_Enough = 1,
        Unlocked_NotEnough = 2,
        Unlocked_Enough_CanClaim = 3,
        Claimed = 4,
    };

    // Scene data; each may be absent.
    engine::Ref<engine::GameObject> blockedBackground;
    engine::Ref<engine::GameObject> lockedContainer;
    std::vector<engine::Ref<engine::GameObject>> NotEnoughAndlockedContainers;
    std::vector<engine::Ref<engine::GameObject>> EnoughButLockedContainers;
    std::vector<engine::Ref<engine::GameObject>> InProgressContainers;
    std::vector<engine::Ref<engine::GameObject>> EnoughToClaimContainers;
    std::vector<engine::Ref<engine::GameObject>> ClaimedContainers;
    engine::Ref<RankingRewardDetailsUI> rewardLayout;

    // Runtime.
    engine::Ref<BattlePassRewardUiBehaviour> rewardParent;
    std::string bundleId;
    MissionRewardFilterEnum myTrack = MissionRewardFilterEnum::Filter_None;
    BattlePassRewardState state = BattlePassRewardState::Locked_NotEnough;
    std::shared_ptr<MissionInstance> missionInstance;
    bool loadedBundle = false;
    bool rewardIsBag = false;

    void Init(BattlePassRewardUiBehaviour* parent, MissionRewardFilterEnum track,
              std::shared_ptr<MissionInstance> mission, const MissionRewardModel& rewardModel);
    // Bound to the cell's button.
    void OnClaimClick();
    void Unlock();
    void SetState(BattlePassRewardState newState);

    // The state of a reward of that track for the mission as it stands.
    static BattlePassRewardState StateOf(const MissionInstance& mission, MissionRewardFilterEnum track,
                                         const MissionRewardModel& reward);

private:
    void LoadRewardWidget();
    void Refresh();
};
