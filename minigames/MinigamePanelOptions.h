#pragma once

#include <memory>

#include "frame/ui/UIPanelOptions.h"
#include "match/model/MinigameGameModeData.h"

// What the minigame HUD (panel InGame) is opened with: the model it shows and the shots it counts down.
class MinigameUIPanelOptions : public UIPanelOptions {
public:
    std::shared_ptr<MinigameGameModeData> gameModeData;
    int minigameShotCount = 0;
};

// What the minigame end screen (panel EndGame) is opened with: the model and the verdict.
class MinigamesEndGameUiPanelOptions : public UIPanelOptions {
public:
    std::shared_ptr<MinigameGameModeData> gameModeData;
    bool isWin = false;
};
