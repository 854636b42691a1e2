/*
 * Ends a minigame on the shot count or the target score, whichever comes first; the score is only
 * read here.
 */
#include "match/model/MinigameGameModeData.h"

MinigameGameModeData::MinigameGameModeData(GameModeType gameMode, MinigameTier minigameTier)
    : GameModeData(gameMode), minigameTier(minigameTier) {}

void MinigameGameModeData::RegisterResult(const ShotResultData& shot) {
    (void)shot;
    ++currentShotCount;
}

bool MinigameGameModeData::IsGameFinished() const {
    return currentShotCount >= totalAllowedShotCount || IsMinigameWon();
}
