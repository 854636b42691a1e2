#include "scenes/ArenaScenes.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace scenes {
namespace {

// A placeholder environment until the stadium art exists: one root with an empty object per part the
// bundle's scene data lists.
void BuildStadium(engine::Scene scene) {
    const nlohmann::json data = engine::AssetCatalogue::Current().SceneData(scene);
    engine::GameObject* root = engine::GameObject::Create("Arena_Stadium_01");
    const auto objects = data.find("objects");
    if (data.is_object() && objects != data.end() && objects->is_array()) {
        for (const nlohmann::json& name : *objects)
            if (name.is_string()) engine::GameObject::Create(name.get<std::string>(), root->transform());
    }
}

}  // namespace

void RegisterArenaScenes() {
    engine::SceneManager::RegisterScene("Arena_Stadium_01", BuildStadium);
}

}  // namespace scenes
