/*
 * Ties the name "Game" to that scene's builder and has the minigame and simulation scenes register
 * their own.
 */
#include "scenes/MatchScenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/GameScene.h"
#include "scenes/MinigameScenes.h"
#include "scenes/SimulationScene.h"

namespace scenes {

void RegisterMatchScenes() {
    engine::SceneManager::RegisterScene("Game", [](engine::Scene) { BuildGameScene(); });
    MinigameScenes::Register();
    SimulationScene::Register();
}

}  // namespace scenes
