#pragma once

#include "minigames/KickControllerMinigameBase.h"

class KickPositionController;

// Shot after shot from the kick position controller's spots, no points, no level: the verdict is always won.
class KickControllerJustShooting : public KickControllerMinigameBase {
public:
    engine::Ref<KickPositionController> kickPositionController;

    void OnStartCompleted() override;
    void Init(std::shared_ptr<GameModeData> gameModeData) override;
    void AssignPositionsInKickData() override;
    void RegisterResult(ShotResult result) override;

protected:
    GameModeType MinigameMode() const override { return GameModeType::Minigame_JustShooting; }
    int NextTurnRound() const override { return 0; }
    bool IsWinAtEnd() const override { return true; }
};
