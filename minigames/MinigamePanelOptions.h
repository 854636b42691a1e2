#pragma once

#include <memory>

#include "frame/ui/UIPanelOptions.h"
#include "match/model/MinigameGameModeData.h"

// How the player pays for a daily-challenge play, or why none can start.
enum class ChallengePlayMode {
    Play = 0,
    PlayRv = 1,
    PlayGems = 2,
    LimitReached = 3,
    Complete = 4,
    NotOpen = 5
};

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

// What the daily-challenge screen opens the minigame loading screen (panel DailyChallengesLoadingGame) with.
// The model already holds the shot count and the target, so the screen reads neither AllowedShots nor
// TargetScore.
class MinigamesLoadingGameUiPanelOptions : public UIPanelOptions {
public:
    using MinigameTier = Online::Server::Models::MinigameTier;

    std::shared_ptr<GameModeData> gameModeData;
    int RequirementNeed = 0;
    int RequirementHave = 0;
    MinigameTier Tier = MinigameTier::Tier1;
    int AllowedShots = 0;
    int TargetScore = 0;
    ChallengePlayMode PlayMode = ChallengePlayMode::Play;
};
