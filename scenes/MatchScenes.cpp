#include "scenes/MatchScenes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "frame/performance/FlagContainer.h"
#include "frame/ui/NotifyEnterGameScene.h"
#include "match/CameraController.h"
#include "match/Initialiser.h"
#include "scenes/CharacterStage.h"
#include "scenes/MinigameScenes.h"
#include "scenes/SceneBuildHelpers.h"

namespace scenes {
namespace {

void BuildMatchScene(const std::string& title, bool withFlags) {
    build::MainCamera();
    engine::GameObject::Create("CameraRig")->AddComponent<CameraController>();
    engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>();
    engine::GameObject::Create("GameSceneNotifier")->AddComponent<NotifyEnterGameScene>();
    if (withFlags) engine::GameObject::Create("Flags")->AddComponent<FlagContainer>();
    // The end-of-match screens show the players through it; no menu character here.
    BuildCharacterStage(false);
    engine::GameObject* canvas = build::ScreenCanvas("MatchUI");
    build::AddLabel(canvas->transform(), "Title", title, {900.0f, 160.0f}, {0.0f, 700.0f}, 72.0f);
}

void Register(const char* sceneName, const char* title, bool withFlags) {
    const std::string shown = title;
    engine::SceneManager::RegisterScene(
        sceneName, [shown, withFlags](engine::Scene) { BuildMatchScene(shown, withFlags); });
}

}  // namespace

void RegisterMatchScenes() {
    Register("Game", "Free kicks", true);
    MinigameScenes::Register();
}

}  // namespace scenes
