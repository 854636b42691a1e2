/*
 * Loads the local player into the given model, then runs one routine that loads the environment
 * scene first and the minigame scene second. It borrows the loading panel's static helpers for
 * this, so no instance of that panel is needed.
 */
#include "minigames/ui/MinigameUiLauncher.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "match/model/MinigameGameModeData.h"
#include "minigames/MinigameMetaLinks.h"
#include "minigames/ui/MinigamesLoadingGameUIPanel.h"

void MinigameUiLauncher::StartMinigame(std::shared_ptr<MinigameGameModeData> gameData) {
    if (!gameData) return;
    gameData->LoadLocalPlayer();
    StartRoutine(StartMinigameRoutine(std::move(gameData)));
}

engine::Routine MinigameUiLauncher::StartMinigameRoutine(std::shared_ptr<GameModeData> minigameData) {
    engine::Log::Error("DO NOT USE THIS CODE OUTSIDE CHEATS");
    // Taken before any loading, so that load time counts towards the minimum display time in
    // ActivateMinigameScene.
    const double startSeconds = engine::Time::unscaledTimeAsDouble();
    engine::RoutineHandle loading = MinigameMetaLinks::Current().StartGameModeAndLoadEnviromentScene(
        minigameData, [minigameData] { MinigamesLoadingGameUIPanel::PassToMinigameScene(minigameData); },
        0.0f);
    co_await loading;
    co_await MinigamesLoadingGameUIPanel::ActivateMinigameScene(std::move(minigameData), startSeconds);
}
