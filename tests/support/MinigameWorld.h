#pragma once

// A whole minigame scene as the game builds it, headless, with its own camera standing where the scene puts
// it: for the minigame tests, the play-test simulation and its benchmark (no test framework here).

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "frame/boot/SceneTransitionManager.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/model/MatchRandom.h"
#include "match/model/MinigameGameModeData.h"
#include "match/shot/InputManager.h"
#include "minigames/MinigamePanelOptions.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "minigames/ui/MinigameUIPanel.h"
#include "minigames/ui/MinigamesEndGameUIPanel.h"
#include "scenes/minigames/MinigameScenes.h"
#include "support/FakeOnlineSession.h"
#include "support/UiBuild.h"

namespace test_support {

// A model of the mode's own type for a tier, without a player.
inline std::shared_ptr<MinigameGameModeData> MinigameModelOf(scenes::MinigameScenes::Mode mode,
                                                             Online::Server::Models::MinigameTier tier) {
    using Mode = scenes::MinigameScenes::Mode;
    switch (mode) {
        case Mode::Curve:
            return std::make_shared<MinigameCurveShotData>(tier);
        case Mode::Power:
            return std::make_shared<MinigamePowerShotData>(tier);
        case Mode::Targets:
            return std::make_shared<MinigameTargetsData>(tier);
        case Mode::JustShooting:
            break;
    }
    return std::make_shared<MinigameJustShootingData>(tier);
}

// The model and verdict the container's end screen shows, once it is open.
inline std::shared_ptr<MinigamesEndGameUiPanelOptions> EndScreenOf(MinigameTargetsUIContainer* panels) {
    auto* panel =
        panels ? dynamic_cast<MinigamesEndGameUIPanel*>(panels->GetPanel(UIPanel::EndGame)) : nullptr;
    if (panel == nullptr || !panel->isShowing) return nullptr;
    auto shown = std::make_shared<MinigamesEndGameUiPanelOptions>();
    shown->gameModeData = panel->gameModeData;
    shown->isWin = panel->isWin;
    return shown;
}

// The scene in a harness of one physics step per frame (0.02 s), on a 1080 x 1920 screen, with a logged-in
// player whose profile says whether the mode's tutorial was seen.
struct MinigameWorld {
    using Mode = scenes::MinigameScenes::Mode;
    static constexpr float kStep = 0.02f;

    explicit MinigameWorld(Mode sceneMode, std::uint32_t seed = 4321u, bool tutorialSeen = true)
        : mode(sceneMode) {
        engine::Device::SetScreenSize(1080, 1920);
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(seed));
        MatchLayers::RegisterLayerNames();
        auto profile = session.LogIn();
        if (tutorialSeen)
            profile->gameProfile->ftueProfile.minigames.push_back(scenes::MinigameScenes::GameModeOf(mode));
        test_support::BuildScope scope;
        // The boot scene's, which the initialiser waits for.
        engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        built = scenes::MinigameScenes::Build(mode);
    }
    ~MinigameWorld() {
        engine::Templates::ClearForTesting();
        MatchRandom::SetSeedSource(nullptr);
        engine::Device::ResetForTesting();
    }
    MinigameWorld(const MinigameWorld&) = delete;
    MinigameWorld& operator=(const MinigameWorld&) = delete;

    // Hands the model over and steps until the first turn takes strokes.
    bool Start(std::shared_ptr<GameModeData> handed) {
        model = std::dynamic_pointer_cast<MinigameGameModeData>(handed);
        built.initialiser->SetGameModeDataOwnership(std::move(handed));
        return harness.StepUntil([this] { return Ready(); }, 300);
    }
    bool Ready() const {
        return built.controller->kickEventData != nullptr && built.input->processDrag &&
               !built.controller->IsKicking();
    }

    engine::Vector2 Screen(engine::Vector3 world) const {
        const engine::Vector3 p = built.camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Vector2 BallOnScreen() const {
        return Screen(built.ball->PhysicsController()->BallTransform()->position());
    }

    // One drawn line from the ball to a point of the goal, seen through the scene's camera; false when it
    // started no shot. Then steps until that shot is registered and the next turn takes strokes, or the end
    // screen opens.
    bool Shoot(engine::Vector3 goalPoint, int steps = 20) {
        const int before = model ? model->currentShotCount : 0;
        harness.StepFrames(5);  // the ball settles on its spot
        input.Drag(BallOnScreen(), Screen(goalPoint), steps);
        if (!built.controller->IsKicking()) return false;
        return harness.StepUntil(
            [this, before] {
                return model->currentShotCount > before && (Ready() || EndScreen() != nullptr);
            },
            2000);
    }

    // What the end screen was opened with, once it has opened.
    std::shared_ptr<MinigamesEndGameUiPanelOptions> EndScreen() const { return EndScreenOf(built.panels); }
    MinigameUIPanel* Hud() const {
        return dynamic_cast<MinigameUIPanel*>(built.panels->GetPanel(UIPanel::InGame));
    }

    engine::testing::Harness harness{kStep};
    engine::testing::InputScript input{harness};
    test_support::FakeOnlineSession session;
    Mode mode;
    scenes::MinigameScenes::Built built;
    std::shared_ptr<MinigameGameModeData> model;
};

}  // namespace test_support
