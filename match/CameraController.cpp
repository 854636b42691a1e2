/*
 * Moves the camera to the far side of the ball from the goal when a kick position is selected,
 * listening for that event between OnEnable and OnDisable. The offset is worked out on the ground
 * plane and the heights are added last.
 */
#include "match/CameraController.h"

#include "engine/core/GameObject.h"
#include "match/field/GatesController.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"

void CameraController::OnEnable() {
    GameplayCallbacks::OnPositionSelected.Register<&CameraController::OnPositionSelected>(this);
}

void CameraController::OnDisable() {
    GameplayCallbacks::OnPositionSelected.Unregister<&CameraController::OnPositionSelected>(this);
}

void CameraController::OnPositionSelected(std::shared_ptr<KickEventData> kick) {
    if (kick) PlaceBehindBall(*kick);
}

void CameraController::PlaceBehindBall(const KickEventData& kick) {
    engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) camera = engine::Camera::main();
    if (camera == nullptr) return;
    const GatesController* gates = GatesController::instance();
    const engine::Vector3 goal = gates != nullptr && gates->Center() != nullptr ? gates->Center()->position()
                                                                                : engine::Vector3::Zero();
    engine::Vector3 away = kick.kickPosition - goal;
    away.y = 0.0f;
    // A ball right on the goal's spot gives no direction, so the camera falls back to the negative
    // z side.
    away = away.magnitude() > 0.0f ? away.normalized() : engine::Vector3(0.0f, 0.0f, -1.0f);
    const engine::Vector3 ball(kick.kickPosition.x, 0.0f, kick.kickPosition.z);
    // With the goal at the origin, the ball at z = -20 and the default distances, the camera lands
    // at (0, 2, -26).
    camera->transform()->SetPosition(ball + away * distanceBehindBall + engine::Vector3(0.0f, height, 0.0f));
    camera->transform()->LookAt(goal + engine::Vector3(0.0f, lookAtHeight, 0.0f));
}
