#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class GameModeData;
class MinigameGameModeData;
class MinigameTargetsData;
class MinigameCurveShotData;
class MinigamePowerShotData;

// A developer component of the menu scene that starts a minigame without the daily-challenge flow: no
// server start, no payment, no reboot. Its button handlers are inert in this build; only StartMinigame runs
// the loading screen's scene switch. A minigame started this way has no play on the server, so its end
// screen cannot report it and ends in the restart popup.
class MinigameUiLauncher : public engine::Behaviour {
public:
    static inline int dummyTierInt = 0;

    void Launch_MinigameTargets(std::shared_ptr<MinigameTargetsData>) {}
    void Launch_MinigameGoalSize(std::shared_ptr<MinigameCurveShotData>) {}
    void Launch_MinigamePower(std::shared_ptr<MinigamePowerShotData>) {}
    void Dummy_Launch_Minigame(int) {}
    void Launch_MinigameJustShooting() {}

    void StartMinigame(std::shared_ptr<MinigameGameModeData> gameData);

private:
    engine::Routine StartMinigameRoutine(std::shared_ptr<GameModeData> minigameData);
};
