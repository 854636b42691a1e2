#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/ui/rewards/CurrencyRarityUI.h"
#include "online/models/ArenaRecords.h"
#include "online/models/BagRecords.h"

// One reward slot of the career ladder: Locked (best career points below its points), Claimable or Claimed,
// each state with its own containers and copy of the reward's visual. One claim at a time: the slot cannot
// be claimed while its claim runs and becomes claimable again when the claim fails.
class CareerUIPanelArenaReward : public engine::Behaviour {
public:
    using CareerReward = Online::Server::Models::CareerReward;
    using BundleModel = Online::Server::Models::BundleModel;

    enum class State { Locked, Claimable, Claimed };

    // Scene data.
    engine::Ref<engine::GameObject> lockedContainer;
    engine::Ref<engine::GameObject> lockedLineContainer;
    engine::Ref<engine::Transform> lockedCharOrGearSlot;
    engine::Ref<engine::GameObject> claimContainer;
    engine::Ref<engine::GameObject> claimLineContainer;
    engine::Ref<engine::Transform> claimCharOrGearSlot;
    engine::Ref<engine::GameObject> claimedContainer;
    engine::Ref<engine::GameObject> claimedLineContainer;
    engine::Ref<engine::Transform> claimedCharOrGearSlot;
    engine::Ref<engine::Label> ratingLabel;
    std::vector<engine::Ref<CurrencyRarityUI>> rarityUI;
    std::vector<engine::Ref<engine::Label>> rewardLabels;
    // The currency piles of each state, one object per currency id below each pile ("Currency_Gold", ...).
    std::vector<engine::Ref<engine::GameObject>> currencyUI;

    // Runtime.
    bool canClaim = false;
    CareerReward myReward;

    State state() const { return state_; }
    bool IsClaimRunning() const { return claimRunning_; }

    void LoadReward(const CareerReward& reward, float y);
    void LoadRewardState();
    void ClaimReward();

private:
    void LoadBundle(const CareerReward& reward, engine::Transform* slot);
    void SetLabels(const std::string& text);
    void ShowRarityIcons(bool shown, const std::string& icon = "");
    void ShowPiles(const std::string& currencyId);
    engine::Routine ClaimRoutine();

    State state_ = State::Locked;
    bool claimRunning_ = false;
    std::vector<engine::Ref<engine::GameObject>> spawnedCards_;
};
