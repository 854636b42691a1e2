#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/UIPanelOptions.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "menus/dailychallenges/DailyChallengeLoadoutListener.h"
#include "minigames/MinigamePanelOptions.h"
#include "online/models/DailyChallengeRecords.h"

class GenericPopupBehavior;

// One tier of a daily challenge as its row shows it.
class DailyChallengesSlotOptions : public UIPanelOptions {
public:
    using GameModeType = Online::Server::Models::GameModeType;
    using MinigameTier = Online::Server::Models::MinigameTier;
    using DailyChallengeType = DailyChallenges::DailyChallengeType;

    GameModeType GameType{};
    MinigameTier Tier = MinigameTier::Tier1;
    int AllowedShots = 0;
    int TargetScore = 0;
    DailyChallengeType ChallengeType = DailyChallengeType::Accuracy;
    int RequirementNeed = 0;
    int RequirementHave = 0;
    std::string RewardId;
    ChallengePlayMode PlayMode = ChallengePlayMode::Play;
    int PlayFreeCurrentTimes = 0;
    int PlayFreeMaxTimes = 0;
    int PlayGemsCost = 0;
};

// A tier row of the single-challenge screen: tier, stat needed against stat owned, reward and the one play
// control the plays left allow. Play checks the stat (the not-enough-stats popup may still go on), collects
// the payment's consent (an ad, or a confirmation of the gems) and opens the minigame loading screen, whose
// start on the server spends the payment.
//
// One start at a time: a tap while an ad, a confirmation or the start's wait is pending does nothing.
class DailyChallengesSlot : public engine::Behaviour {
public:
    using ChallengePlays = Online::Server::Models::ChallengePlays;
    using TierModel = Online::Server::Models::TierModel;
    using RecurrentDataInstance = Online::Server::Models::RecurrentDataInstance;
    using DailyChallengeType = DailyChallenges::DailyChallengeType;
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;

    // How long the top bar counts the gems down to the balance after payment, and the wait before the
    // loading screen opens.
    static constexpr float gemsDisplaySeconds = 0.5f;

    // Scene data.
    engine::Ref<engine::GameObject> bgPattern[5];  // bgPattern1 to bgPattern5
    engine::Ref<engine::GameObject> tierBg[5];     // tierBg1 to tierBg5
    engine::Ref<engine::Label> tierText;
    engine::Ref<engine::Label> requirementText;
    engine::Ref<engine::Label> requirementCountText;
    engine::Ref<engine::Image> requirementAccuracyIcon;
    engine::Ref<engine::Image> requirementCurveIcon;
    engine::Ref<engine::Image> requirementPowerIcon;
    engine::Ref<RankingRewardDetailsUI> reward;  // may be absent
    engine::Ref<engine::Button> playButtonFree;
    engine::Ref<engine::Button> playButtonRv;
    engine::Ref<engine::Button> playButtonGems;
    engine::Ref<engine::Label> gemsPlayCostText;
    engine::Ref<engine::GameObject> limitReached;
    engine::Ref<engine::GameObject> complete;
    engine::Ref<engine::GameObject> notOpen;

    // The row's options from the tier, the plays and the loadout's stats.
    static std::shared_ptr<DailyChallengesSlotOptions> BuildOptions(
        const ChallengePlays& plays, DailyChallengeType challengeType, const TierModel& tierModel,
        const std::map<CharacterStatEnum, std::int32_t>& stats, const RecurrentDataInstance* recurrentData);
    // The first of the rules that holds; Complete is never chosen.
    static ChallengePlayMode ChoosePlayMode(const ChallengePlays& plays, const TierModel& tierModel,
                                            bool expired);

    const DailyChallengesSlotOptions* options() const { return _options.get(); }
    // An ad, a confirmation or the start's wait runs, or the loading screen of a start is open.
    bool IsStartPending() const;

    void Setup(std::shared_ptr<DailyChallengesSlotOptions> options);
    // Bound to the three play buttons.
    void OnPlayButtonClick();
    void RefreshNewStat(int newStatValue);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowPlayMode();
    void ShowTier();
    void ShowRequirement();
    void ShowReward();
    void Continue();
    void StartGameSequence();
    void OpenLoadingPanel(std::shared_ptr<GameModeData> data);
    engine::Routine GemsRoutine(std::shared_ptr<GameModeData> data);
    engine::Routine HoldWhileOpen(engine::Ref<GenericPopupBehavior> confirmation);
    void OnLoadoutChange();

    std::shared_ptr<DailyChallengesSlotOptions> _options;
    int pendingStarts_ = 0;
    DailyChallengeLoadoutListener loadoutListener_;
};
