#pragma once

#include <memory>

#include "match/model/GameModeData.h"
#include "online/models/DailyChallengeRecords.h"

// One daily-challenge minigame: a number of shots, points the mode's controller adds, and an optional target
// score that wins it. The menu slot sets the allowed shots and the target from the challenge.
class MinigameGameModeData : public GameModeData {
public:
    using MinigameTier = Online::Server::Models::MinigameTier;

    // Ten shots, no target (-1).
    MinigameGameModeData(GameModeType gameMode, MinigameTier minigameTier);

    int totalAllowedShotCount = 10;
    int currentShotCount = 0;
    int score = 0;
    int targetScore = -1;  // 0 or less: no target, the minigame is never won
    MinigameTier minigameTier;

    // 1-based number of the next shot.
    int currentRound() const { return currentShotCount + 1; }
    // Counts the shot; the points are the controller's.
    void RegisterResult(const ShotResultData& shot) override;
    // Every shot taken, or the target reached.
    bool IsGameFinished() const override;
    bool IsMinigameWon() const { return targetScore > 0 && score >= targetScore; }
    // The controllers play with a participant of their own.
    void LoadFakePlayer(std::shared_ptr<PlayerData> player) { localPlayer = std::move(player); }
};

// The modes' models add nothing; the mode's kick controller tells them apart.
class MinigamePowerShotData : public MinigameGameModeData {
public:
    explicit MinigamePowerShotData(MinigameTier minigameTier)
        : MinigameGameModeData(GameModeType::Minigame_Power, minigameTier) {}
};

class MinigameCurveShotData : public MinigameGameModeData {
public:
    explicit MinigameCurveShotData(MinigameTier minigameTier)
        : MinigameGameModeData(GameModeType::Minigame_GoalSize, minigameTier) {}
};

class MinigameTargetsData : public MinigameGameModeData {
public:
    explicit MinigameTargetsData(MinigameTier minigameTier)
        : MinigameGameModeData(GameModeType::Minigame_Targets, minigameTier) {}
};

class MinigameJustShootingData : public MinigameGameModeData {
public:
    explicit MinigameJustShootingData(MinigameTier minigameTier)
        : MinigameGameModeData(GameModeType::Minigame_JustShooting, minigameTier) {}
};
