#include "scenes/SceneCatalogue.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "scenes/ArenaScenes.h"
#include "scenes/PanelsDemoScene.h"
#include "scenes/UiTemplates.h"

namespace scenes {

void RegisterAll() {
    engine::SceneManager::RegisterScene(kFirstScene, 0, [](engine::Scene) {
        // The core managers container; the persistent managers live under it.
        engine::GameObject* core = engine::GameObject::Create("CoreManagers");
        engine::DontDestroyOnLoad(core);
    });
    RegisterArenaScenes();
    RegisterUiTemplates();
    RegisterPanelsDemoScene();
}

}  // namespace scenes
