#include "scenes/MatchHudBuilder.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "match/config/ConfigMain.h"
#include "match/keeper/GoalkeeperMinigame.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGameUIPanel.h"
#include "scenes/GoalKeeperBuilder.h"
#include "scenes/SceneBuildHelpers.h"

namespace scenes {

GameplayUIContainer* MatchHudBuilder::Build(std::shared_ptr<const ConfigMain> config,
                                            engine::GameObject* canvasObject) {
    using engine::GameObject;
    engine::Transform* canvas = canvasObject->transform();
    auto* uiObject = GameObject::Create("GameplayUIContainer", canvas);
    uiObject->SetActive(false);
    auto* ui = uiObject->AddComponent<GameplayUIContainer>();
    ui->canvasScaler = canvasObject->GetComponent<engine::CanvasScaler>();
    ui->inputBlocker = build::InputBlocker(canvas, canvasObject->GetComponent<engine::GraphicRaycaster>());
    GameObject* panelObject = build::Stretched("InGameUIPanel", canvas);
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<InGameUIPanel>();
    panel->myPanelType = UIPanel::InGame;
    panel->config = std::move(config);
    panel->canvas = canvasObject->GetComponent<engine::Canvas>();
    GameObject* panelRoot = build::Stretched("Container", panelObject->transform());
    panel->container = panelRoot;
    std::string error;
    if (auto widget = GoalKeeperBuilder::LoadShippedMinigame(error))
        panel->goalkeeperMinigame = GoalKeeperBuilder::BuildMinigame(*widget, panelRoot->transform());
    else
        engine::Log::Error("Game scene: the save minigame cannot be read: " + error);
    ui->topBar = panel;
    panelObject->SetActive(true);
    uiObject->SetActive(true);
    return ui;
}

}  // namespace scenes
