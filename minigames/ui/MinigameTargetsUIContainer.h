#pragma once

#include "engine/core/Object.h"
#include "frame/ui/BaseUIContainer.h"

class MinigameUIPanel;

// The panel container of every minigame scene: the HUD (InGame), the end screen (EndGame) and the pause
// menu (PauseMenu). The HUD closes once the end screen has opened.
class MinigameTargetsUIContainer : public BaseUIContainer {
public:
    using BaseUIContainer::GetPanel;

    // Scene data.
    engine::Ref<MinigameUIPanel> masterUiPanel;
    engine::Ref<BaseUIPanel> endGame;
    engine::Ref<BaseUIPanel> pauseGame;
    engine::Ref<BaseUIPanel> pauseGameDebug;  // held; no id leads to it

    BaseUIPanel* GetPanel(UIPanel panel) override;
    void OnShowEndGamePanel();
    // Bound to the side-step buttons: the scene's goalkeeper steps aside.
    void SideStepLeft();
    void SideStepRight();
    void AfterShowPanel(UIPanel panel) override;
};
