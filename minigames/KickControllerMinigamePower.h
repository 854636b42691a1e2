#pragma once

#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Label.h"
#include "minigames/ForcefieldPowerRepeler.h"
#include "minigames/KickControllerMinigameBase.h"
#include "minigames/MinigamePowerLevelElement.h"

// The power minigame: a shot at least as fast as the level's threshold breaks every score box on its
// predicted path, one point each; a slower one is thrown back by the first box it reaches. The kick spot
// changes at random between shots.
class KickControllerMinigamePower : public KickControllerMinigameBase {
public:
    using MinigamePowerLevelData = MinigameLevelData<MinigamePowerLevelElement>;

    // A contact prediction this close in time to the repel is the contact.
    static constexpr float ContactPredictionWindow = 0.01f;

    std::vector<MinigamePowerLevelData> allLevels;
    engine::Ref<MinigamePowerLevelElement> activeLevel;
    engine::Ref<engine::Label> speedRequirementField;
    engine::Ref<ForcefieldPowerRepeler> forceField;  // given the level's threshold at Init
    int roundScore = 0;
    engine::Vector3 lastSelectedPos = engine::Vector3::Zero();

    void ShowSpeedRequirement();

    void OnStartCompleted() override;
    void Init(std::shared_ptr<GameModeData> gameModeData) override;
    void AssignPositionsInKickData() override;
    void PreCheckWorldCollisions() override;
    engine::Routine BallMovementResolver() override;
    void RegisterResult(ShotResult result) override;
    void OnKickComplete() override;

    bool IsCheckingBoxes() const { return boxCheck_.IsRunning(); }

protected:
    void RegisterResultNow(ShotResult result) override;
    GameModeType MinigameMode() const override { return GameModeType::Minigame_Power; }

private:
    engine::Routine CheckPowerScoreBoxesAndNotifyPoints(std::shared_ptr<KickEventData> kick, bool isRepel);

    engine::RoutineHandle boxCheck_;
    engine::RandomSource fallbackSpots_{0u};
};
