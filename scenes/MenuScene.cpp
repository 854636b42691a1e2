#include "scenes/MenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/CharacterStage.h"
#include "scenes/SceneBuildHelpers.h"

namespace scenes {
namespace {

void BuildMenu(engine::Scene) {
    build::MainCamera();
    engine::GameObject* canvas = build::ScreenCanvas("MenuUI");
    build::Stretched("Backdrop", canvas->transform())
        ->AddComponent<engine::Image>()
        ->SetColor(engine::Color{0.1f, 0.12f, 0.3f, 1.0f});
    build::AddLabel(canvas->transform(), "Title", "Main menu", {900.0f, 160.0f}, {0.0f, 0.0f}, 80.0f);
    auto* container = canvas->AddComponent<MainMenuUIContainer>();
    container->canvasScaler = canvas->GetComponent<engine::CanvasScaler>();
    BuildCharacterStage(true);
}

}  // namespace

void RegisterMenuScene() {
    engine::SceneManager::RegisterScene(kMenuScene, BuildMenu);
}

}  // namespace scenes
