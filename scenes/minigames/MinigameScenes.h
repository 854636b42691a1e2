#pragma once

#include <memory>
#include <string>

#include "minigames/KickControllerMinigameBase.h"
#include "online/models/GameModeType.h"

class BallController;
class GatesController;
class Initialiser;
class InputManager;
class KickTimerMinigame;
class MinigameFeedbackContainer;
class MinigameFtueContainer;
class MinigameShotTimerUI;
class MinigameTargetsUIContainer;
class ShotResultMessageContainer;
namespace engine {
class Camera;
}

namespace scenes {

// The four minigame scenes ("Minigame_Curve", "Minigame_Power", "Minigame_Targets",
// "Minigame_JustShooting"): goal, ball, the shot pipeline, the local player's attacker, the mode's kick
// controller with its levels (content/minigames/), the tutorial and feedback banners, the HUD and the end
// screen.
class MinigameScenes {
public:
    enum class Mode { Curve, Power, Targets, JustShooting };

    struct Built {
        KickControllerMinigameBase* controller = nullptr;
        Initialiser* initialiser = nullptr;
        InputManager* input = nullptr;
        engine::Camera* camera = nullptr;
        BallController* ball = nullptr;
        GatesController* gates = nullptr;
        MinigameTargetsUIContainer* panels = nullptr;
        MinigameFtueContainer* ftue = nullptr;
        MinigameFeedbackContainer* feedback = nullptr;
        KickTimerMinigame* timer = nullptr;        // targets only
        MinigameShotTimerUI* shotTimer = nullptr;  // targets only: the HUD's countdown
    };

    static const char* SceneName(Mode mode);
    // The game mode of the scene's minigame.
    static Online::Server::Models::GameModeType GameModeOf(Mode mode);
    // Builds the mode's scene into the scene being built; false parts are logged.
    static Built Build(Mode mode);
    static void Register();

    // The template of the tutorial's one panel (its close button ends the step).
    static constexpr const char* IntroPanelTemplate = "MinigameFtuePanel_Intro";
};

}  // namespace scenes
