#pragma once

#include "engine/input/InputScript.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "minigames/KickControllerMinigameBase.h"

namespace test_support {

// One shot drawn from the ball to the goal through the minigame scene's own input, with the camera put
// behind the ball (the minigame camera does not follow the spot yet); false without a camera.
inline bool SwipeFromBallToGoal(engine::testing::Harness& harness, KickControllerMinigameBase& kick) {
    engine::Camera* camera = kick.mainCamera.Get();
    if (camera == nullptr || !kick.kickEventData) return false;
    const engine::Vector3 ball = kick.kickEventData->kickPosition;
    const engine::Vector3 goal(0.0f, 1.2f, 30.0f);
    engine::Vector3 back = ball - goal;
    back.y = 0.0f;
    camera->transform()->SetPosition(ball + engine::Vector3::Normalize(back) * 8.0f +
                                     engine::Vector3(0.0f, 3.0f, 0.0f));
    camera->transform()->LookAt(goal);
    const auto onScreen = [camera](engine::Vector3 world) {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return engine::Vector2(p.x, p.y);
    };
    engine::testing::InputScript input{harness};
    input.Drag(onScreen(ball), onScreen({0.0f, 1.0f, 30.0f}), 20);
    return true;
}

}  // namespace test_support
