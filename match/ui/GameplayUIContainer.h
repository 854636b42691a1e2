#pragma once

#include "engine/core/Object.h"
#include "frame/ui/BaseUIContainer.h"

class InGameUIPanel;

// The game scene's panel container. Its main panel is the match HUD (InGame); the later match screens add
// their ids here as they come.
class GameplayUIContainer : public BaseUIContainer {
public:
    // Scene data.
    engine::Ref<InGameUIPanel> topBar;
    // The pause menu and the end screens.
    engine::Ref<BaseUIPanel> endGamePanel;
    engine::Ref<BaseUIPanel> pauseGamePanel;
    engine::Ref<BaseUIPanel> tournamentEndGamePanel;

    BaseUIPanel* GetPanel(UIPanel panel) override;
};
