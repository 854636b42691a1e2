#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/UIPanelOptions.h"
#include "online/models/DailyChallengeRecords.h"

class DailyChallengesRulesPopupOptions : public UIPanelOptions {
public:
    DailyChallenges::DailyChallengeType dailyChallengeType = DailyChallenges::DailyChallengeType::Accuracy;
};

// The rules of one challenge type (panel DailyChallengesRules): the type's rules content, made for each
// opening; its first button closes the popup.
class DailyChallengesRulesPopupBehaviour : public BaseUIPanel {
public:
    void Init(UIPanelOptionsPtr options) override;
    void EscapeButtonAction() override;

    const engine::GameObject* contents() const { return _newContents.Get(); }

private:
    engine::Ref<engine::GameObject> _newContents;
    engine::Ref<engine::Button> _backButton;
};
