#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "minigames/ui/MinigameShotIndicator.h"
#include "online/models/GameModeType.h"

class GameModeData;
struct ShotResultData;

// The minigame HUD's score block: the points against the target (flashing on every point gained) and one
// mark per allowed shot, marked when the shot's result arrives. Points gained during a shot decide the mark
// of the targets and power minigames; the curve minigame marks goals.
class MinigamesSoloScorePanel : public engine::Behaviour {
public:
    using GameModeType = Online::Server::Models::GameModeType;

    // The flash colour of the score overlay.
    static constexpr engine::Color FlashColor{255.0f / 255.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

    // Scene data.
    GameModeType gameModeType = GameModeType::Minigame_Targets;
    engine::Ref<engine::Label> playerName;
    engine::Ref<engine::Label> playerScore;
    engine::Ref<engine::Label> playerScoreExtra;  // the flash overlay of the score
    engine::Ref<engine::GameObject> portraitContainer;
    engine::Ref<engine::Image> playerPortrait;
    engine::Ref<engine::Transform> shotIndicatorContainer;
    std::string shotIndicatorPrefab;  // template holding a MinigameShotIndicator

    std::vector<engine::Ref<MinigameShotIndicator>> shotIndicators;
    std::shared_ptr<GameModeData> gameModeData;
    int roundScore = 0;

    void Init(std::shared_ptr<GameModeData> model, int shotCount);
    void SetInitialScore(int newScore);
    void OnScoreIncremented(int points);
    void OnShotResult(const ShotResultData& data);
    void SetShotResult(int index, bool success);
    // "score/target" of the model; empty without a minigame model.
    std::string ScoreText() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitShotIndicators(int shotCount);
    engine::Routine ScoreFlash();
};
