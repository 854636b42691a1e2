#pragma once

#include "engine/core/Object.h"
#include "frame/ui/BaseUIContainer.h"

class InGameUIPanel;

// The game scene's panel container: the match HUD (InGame) and the match's other screens and popups. The
// event and shop popups' slots stay empty until those screens come to the match; showing them does nothing.
class GameplayUIContainer : public BaseUIContainer {
public:
    // Scene data.
    engine::Ref<InGameUIPanel> topBar;
    // The pause menu and the end screens.
    engine::Ref<BaseUIPanel> endGamePanel;
    engine::Ref<BaseUIPanel> pauseGamePanel;
    engine::Ref<BaseUIPanel> tournamentEndGamePanel;
    engine::Ref<BaseUIPanel> eventChangeMatchPopup;
    engine::Ref<BaseUIPanel> eventInfoPopup;
    engine::Ref<BaseUIPanel> notEnoughCurrencyPopup;
    engine::Ref<BaseUIPanel> adNotAvailablePopup;
    engine::Ref<BaseUIPanel> notEnoughCurrencyBuyPopup;
    engine::Ref<BaseUIPanel> notEnoughGemsBuyPopup;

    using BaseUIContainer::GetPanel;
    BaseUIPanel* GetPanel(UIPanel panel) override;

    // May be bound to a control: closes the HUD, animated.
    void OnShowEndGamePanel();
    // Bound to the on-screen side-step buttons: the scene's goalkeeper steps aside.
    void SideStepLeft();
    void SideStepRight();

protected:
    // An end screen covers the match: the HUD goes (it has normally closed itself already).
    void AfterShowPanel(UIPanel panel) override;
};
