#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/battlepass/BundleRewardLayout.h"
#include "online/models/MissionRecords.h"

// The header of a mission page: the XP gathered from claimed tasks against the free track's first step,
// the mission's reward, and its claim once the bar is full.
class MissionInstanceBehaviour : public engine::Behaviour {
public:
    using MissionInstance = Online::Server::Models::MissionInstance;
    using MissionModel = Online::Server::Models::MissionModel;
    using MissionSave = Online::Server::Models::MissionSave;

    // Scene data.
    engine::Ref<engine::Image> progressBar;
    engine::Ref<BundleRewardLayout> rewardLayout;
    engine::Ref<engine::GameObject> progressContainer;
    engine::Ref<engine::GameObject> toClaimContainer;
    engine::Ref<engine::GameObject> nonClaimedContainer;
    engine::Ref<engine::GameObject> claimedContainer;
    engine::Ref<engine::Label> xpText;
    float fillDuration = 0.5f;

    std::shared_ptr<MissionModel> model;
    std::shared_ptr<MissionSave> save;
    bool isClaimed = false;

    void Init(const MissionInstance& mission);
    // Bound to the header's claim button.
    void ClaimMissionRewward();

    // The free track's first step, or 0 without one.
    std::int32_t MaxXp() const;
    // The XP of the tasks whose save is claimed.
    std::int32_t CurrentXp() const;
    // Whether the mission has a reward to claim: an active track and a free track.
    bool HasReward() const;
    bool IsClaiming() const { return claim_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMissionProgressChanged();
    // The mission's XP icons fly to this header's bar.
    void TakeXpIcons();
    void Refresh();
    engine::Routine FillTo(float target);
    engine::Routine ClaimRoutine();

    engine::RoutineHandle fill_;
    engine::RoutineHandle claim_;
    bool hasActiveFilter_ = false;
};
