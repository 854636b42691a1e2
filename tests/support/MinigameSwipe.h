#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "minigames/KickControllerMinigameBase.h"
#include "support/PlaytestPlayers.h"

namespace test_support {

// One shot drawn from the ball to the goal through the minigame scene's own input, seen through the scene's
// camera where the game puts it; false without a camera.
inline bool SwipeFromBallToGoal(engine::testing::Harness& harness, KickControllerMinigameBase& kick) {
    const engine::Camera* camera = kick.mainCamera.Get();
    if (camera == nullptr || !kick.kickEventData) return false;
    const auto onScreen = [camera](engine::Vector3 world) {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return engine::Vector2(p.x, p.y);
    };
    engine::testing::InputScript input{harness};
    input.Drag(onScreen(kick.kickEventData->kickPosition), onScreen({0.0f, 1.0f, 30.0f}), 20);
    return true;
}

// Puts a player into the running minigame scene who plays it to its end by swipes through the game's own
// camera, as the play-test simulation's players do: `winning` a skilled player, otherwise one who aims past
// the goal every shot (a play that is surely lost). It goes with the scene.
inline playtest::MinigamePlayer* AddMinigamePlayer(bool winning, std::uint32_t seed = 1) {
    engine::GameObject* holder = engine::GameObject::Create("MinigamePlayer");
    holder->SetActive(false);
    auto* player = holder->AddComponent<playtest::MinigamePlayer>();
    player->profile = playtest::ProfileNamed(winning ? "skilled" : "average");
    player->seed = seed;
    player->aimOff = !winning;
    holder->SetActive(true);
    return player;
}

}  // namespace test_support
