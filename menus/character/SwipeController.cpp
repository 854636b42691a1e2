/*
 * Turns sideways drag distance into a spin that runs down by itself. Each drag event replaces
 * currentRotation, and Update shrinks it every frame and passes the rest to the camera controller.
 */
#include "menus/character/SwipeController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/PointerEventData.h"
#include "menus/home/MainMenuCameraController.h"

void SwipeController::Start() {
    const int height = engine::Device::ScreenHeight();
    // A screen 960 pixels high gives 2, so a 10 pixel drag counts as 20. A height of zero keeps
    // the default and avoids a division by zero.
    if (height > 0) screenHeightMultiplier = 1920.0f / static_cast<float>(height);
}

void SwipeController::OnBeginDrag(engine::PointerEventData& /*eventData*/) {}

void SwipeController::OnEndDrag(engine::PointerEventData& /*eventData*/) {}

void SwipeController::OnDrag(engine::PointerEventData& eventData) {
    SwipeRotation(screenHeightMultiplier * -eventData.delta.x);
}

void SwipeController::SwipeRotation(float delta) {
    currentRotation = swipeRotationSpeed * delta * engine::Time::deltaTime();
    if (std::abs(currentRotation) > rotationLimit)
        currentRotation = std::copysign(rotationLimit, currentRotation);
}

void SwipeController::Update() {
    if (currentRotation == 0.0f || std::isnan(currentRotation)) return;
    const float step = accelerationSpeed * engine::Time::deltaTime();
    // Stopping at zero keeps the spin from overshooting and reversing. With a step of 0.02, 0.05
    // falls to 0.03, then 0.01, then 0.
    if (std::abs(currentRotation) <= step)
        currentRotation = 0.0f;
    else
        currentRotation -= std::copysign(step, currentRotation);
    if (MainMenuCameraController* camera = MainMenuCameraController::instance())
        camera->RotateCharacter({0.0f, 1.0f, 0.0f}, currentRotation);
}
