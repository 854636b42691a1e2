#include "scenes/MatchScenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/GameScene.h"
#include "scenes/MinigameScenes.h"

namespace scenes {

void RegisterMatchScenes() {
    engine::SceneManager::RegisterScene("Game", [](engine::Scene) { BuildGameScene(); });
    MinigameScenes::Register();
}

}  // namespace scenes
