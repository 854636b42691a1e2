#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "frame/ui/BaseUIPanel.h"
#include "minigames/ui/MinigamesSoloScorePanel.h"

class GameModeData;
class KickEventData;
class PlayerData;
struct ShotResultData;

// The minigame HUD (panel InGame): the score block, opened by the minigame's kick controller with the model
// and its shot count.
class MinigameUIPanel : public BaseUIPanel {
public:
    // How long input stays blocked when the game-finished event closes the HUD.
    static constexpr float FinishedInputBlockSeconds = 2.0f;

    // Scene data.
    engine::Ref<MinigamesSoloScorePanel> scorePanel;
    engine::Ref<engine::Canvas> canvas;

    std::shared_ptr<GameModeData> gameModeData;

    void Init(UIPanelOptionsPtr options) override;
    void InAnimationFinished() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameFinished();
    void OnTrajectoryCreated(std::shared_ptr<KickEventData>) {}
    void OnBallMovementStarted(std::shared_ptr<KickEventData>) {}
    void OnReadyToStartFreeKick(std::shared_ptr<PlayerData>) {}
    void OnShotResult(const ShotResultData&) {}
    engine::Routine CloseAfterFinish();

    engine::RoutineHandle finishing_;
};
