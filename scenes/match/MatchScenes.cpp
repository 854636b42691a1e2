/*
 * Registers the match scenes by name; "Game" is built through a callback that ignores the scene it
 * is given.
 */
#include "scenes/match/MatchScenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/match/GameScene.h"
#include "scenes/match/SimulationScene.h"
#include "scenes/minigames/MinigameScenes.h"

namespace scenes {

void RegisterMatchScenes() {
    engine::SceneManager::RegisterScene("Game", [](engine::Scene) { BuildGameScene(); });
    MinigameScenes::Register();
    SimulationScene::Register();
}

}  // namespace scenes
