#pragma once

#include <vector>

#include "minigames/KickControllerMinigameBase.h"
#include "minigames/MinigameCurveLevelElement.h"

// The curve minigame: shots bent through score hoops around a wall. A goal earns the sum of the hoops its
// predicted path passed in flight (1 point through none); a shot that does not score earns nothing.
class KickControllerMinigameCurve : public KickControllerMinigameBase {
public:
    using MinigameCurveLevelData = MinigameLevelData<MinigameCurveLevelElement>;

    std::vector<MinigameCurveLevelData> allLevels;
    engine::Ref<MinigameCurveLevelElement> activeLevel;
    int currentShotScore = 0;

    void OnStartCompleted() override;
    void Init(std::shared_ptr<GameModeData> gameModeData) override;
    void AssignPositionsInKickData() override;
    void InitPositionData(int round) override;
    void PreCheckWorldCollisions() override;
    void RegisterResult(ShotResult result) override;

    // The hoop count of the shot in flight is still running.
    bool IsCountingHoops() const { return hoopCheck_.IsRunning(); }

protected:
    void RegisterResultNow(ShotResult result) override;
    GameModeType MinigameMode() const override { return GameModeType::Minigame_GoalSize; }

private:
    engine::Routine CheckMultiplierCollisions(std::shared_ptr<KickEventData> kick);

    engine::RoutineHandle hoopCheck_;
};
