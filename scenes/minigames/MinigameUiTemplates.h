#pragma once

#include "online/models/GameModeType.h"

class MainMenuUIContainer;
class MinigameTargetsUIContainer;
class MinigameShotTimerUI;
namespace engine {
class GraphicRaycaster;
class Transform;
}  // namespace engine

namespace scenes {

// The minigame screens: the HUD, its round timer, the end screen and the pause menu of the minigame scenes,
// and the loading screen of the menu.
struct MinigameUiTemplates {
    static constexpr const char* ShotIndicatorTemplate = "MinigameShotIndicator";
    static constexpr const char* LoadingScreenTemplate = "MinigamesLoadingGameUIPanel";

    struct Built {
        MinigameTargetsUIContainer* container = nullptr;
        MinigameShotTimerUI* timer = nullptr;  // targets only
    };

    // The container with its panels under the scene canvas; the mode's score block, and the round timer for
    // the targets minigame.
    static Built BuildMinigamePanels(engine::Transform* canvas, engine::GraphicRaycaster* raycaster,
                                     Online::Server::Models::GameModeType mode);
    // Panel DailyChallengesLoadingGame of the menu, and the menu scene's developer launcher of minigames.
    static void BuildMinigameLoadingPanel(MainMenuUIContainer& container, engine::Transform* panels);
    static void Register();
};

}  // namespace scenes
