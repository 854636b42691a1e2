#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "frame/ui/BaseUIPanel.h"

// Panel BattlePassRules: the pass's own rules page; its first button closes the popup.
class BattlePassRulesPopupBehaviour : public BaseUIPanel {
public:
    engine::Ref<engine::GameObject> newContents;
    engine::Ref<engine::Button> backButton;

    void Init(UIPanelOptionsPtr options) override;
    void EscapeButtonAction() override;
    // However the popup closes, its contents go with it.
    void Reset() override;
};
