#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/UIPanelOptions.h"
#include "online/models/DailyChallengeRecords.h"

class NotEnoughStatsPopupOptions : public UIPanelOptions {
public:
    using MinigameTier = Online::Server::Models::MinigameTier;
    using DailyChallengeType = DailyChallenges::DailyChallengeType;

    MinigameTier Tier = MinigameTier::Tier1;
    DailyChallengeType ChallengeType = DailyChallengeType::Accuracy;
    int RequirementNeed = 0;
    int RequirementHave = 0;
    std::function<void()> yesCallback;
};

// The warning before a daily-challenge play whose loadout falls short of the tier's stat (panel
// NotEnoughStatsPopup); yes plays anyway, the other button closes it.
class NotEnoughStatsUIPanel : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::GameObject> tierBg[5];  // tierBg1 to tierBg5
    engine::Ref<engine::Label> tierText;
    engine::Ref<engine::Label> requirementText;
    engine::Ref<engine::Image> requirementAccuracyIcon;
    engine::Ref<engine::Image> requirementCurveIcon;
    engine::Ref<engine::Image> requirementPowerIcon;
    engine::Ref<engine::Label> requirementCountText;

    void Init(UIPanelOptionsPtr options) override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }
    // Bound to the yes button: the play goes on before the popup closes.
    void OnYesButtonClick();

private:
    std::shared_ptr<NotEnoughStatsPopupOptions> _options;
};
