#include "scenes/match/ArenaScenes.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace scenes {
namespace {

// A placeholder environment until the stadium art exists: one root named after the arena with an empty
// object per part the bundle's scene data lists.
void BuildArena(engine::Scene scene, const std::string& rootName) {
    const nlohmann::json data = engine::AssetCatalogue::Current().SceneData(scene);
    engine::GameObject* root = engine::GameObject::Create(rootName);
    const auto objects = data.is_object() ? data.find("objects") : data.end();
    if (data.is_object() && objects != data.end() && objects->is_array()) {
        for (const nlohmann::json& name : *objects)
            if (name.is_string()) engine::GameObject::Create(name.get<std::string>(), root->transform());
    }
}

void RegisterArena(const char* sceneName) {
    const std::string rootName = sceneName;
    engine::SceneManager::RegisterScene(sceneName,
                                        [rootName](engine::Scene scene) { BuildArena(scene, rootName); });
}

}  // namespace

void RegisterArenaScenes() {
    RegisterArena("Arena_Park_01");
    RegisterArena("Arena_Stadium_01");
    RegisterArena("Arena_Minigame_Training_01");
}

}  // namespace scenes
