#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/localization/LocalizedText.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/UIPanelOptions.h"
#include "menus/gear/GearSelectorButton.h"
#include "online/models/DailyChallengeRecords.h"
#include "online/models/ProfileRecords.h"

class DailyChallengesSlot;

class DailyChallengeSingleOptions : public UIPanelOptions {};

// One daily challenge (panel DailyChallengeSingle): banner, title, countdown, attempts left and one row per
// tier, the challenge's tutorial chain, and the reveal of the rewards the last challenge game left pending.
// The challenge shown is the daily-challenges manager's current one.
class DailyChallengeSingleUIPanel : public BaseUIPanel {
public:
    using DailyChallengeInstance = Online::Server::Models::DailyChallengeInstance;
    using ChallengePlays = Online::Server::Models::ChallengePlays;
    using TierModel = Online::Server::Models::TierModel;
    using RecurrentDataInstance = Online::Server::Models::RecurrentDataInstance;
    using FtueStep = Online::Server::Models::FtueStep;
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;

    // The top bar's blink and the bottom bar's close wait this long.
    static constexpr float barDelaySeconds = 0.1f;

    // Scene data.
    engine::Ref<engine::GameObject> top;
    engine::Ref<engine::GameObject> middle;
    engine::Ref<engine::GameObject> bottom;
    engine::Ref<engine::Label> noChallenges;
    engine::Ref<LocalizedText> challengeTitle;
    engine::Ref<engine::Label> challengeTimeDetails;
    engine::Ref<engine::Label> objective;
    engine::Ref<engine::GameObject> accuracyBanner;
    engine::Ref<engine::GameObject> curveBanner;
    engine::Ref<engine::GameObject> powerBanner;
    engine::Ref<engine::Transform> listContainer;
    std::string slotPrefab;  // template of a tier row, with a DailyChallengesSlot
    engine::Ref<GearSelectorButton> gearSelector;

    const DailyChallengeInstance* challenge() const { return _dailyChallenge.get(); }

    // The attempts left of a tier: its three limits less the wins, never below 0.
    static int AttemptsLeft(const TierModel& tier, const ChallengePlays& plays);

    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;
    void InAnimationFinished() override;
    void OnPanelAboveClosed(BaseUIPanel* previousPanel) override;
    void OnCloseButtonClick() override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }

    // Bound to the info button: the rules of the challenge's type.
    void OnInfoButtonClick();
    // The loadout summary's click: the character screen for its target; other targets open their own.
    void OnGearSelectorButtonClick(UIPanel targetPanel);
    void SetupSlot(DailyChallengesSlot& row, const ChallengePlays& plays,
                   DailyChallenges::DailyChallengeType challengeType, const TierModel& tierModel,
                   const std::map<CharacterStatEnum, std::int32_t>& stats,
                   const RecurrentDataInstance* recurrentData);

protected:
    void OnDestroy() override;

private:
    void SetupChallenge(const std::string& challengeId);
    void OnHideFtueStep(FtueStep step);
    void ListenToFtue(bool listen);
    engine::Routine CloseBottomBarDelayed();
    engine::Routine ShowPendingRewards();

    std::shared_ptr<DailyChallengeInstance> _dailyChallenge;
    std::shared_ptr<DailyChallengeSingleOptions> _options;
    engine::RoutineHandle countdown_;
    bool listeningToFtue_ = false;
};
