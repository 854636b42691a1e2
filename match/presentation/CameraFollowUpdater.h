#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "frame/spine/SceneSingleton.h"
#include "match/ball/BallPhysicsController.h"

// The views' follow target: stays on the ball while it waits at its spot, and at the spot while it flies.
class CameraFollowUpdater : public SceneSingleton<CameraFollowUpdater> {
public:
    engine::Vector3 _ballPosition{};
    engine::Quaternion _ballRotation = engine::Quaternion::Identity();
    engine::Ref<BallPhysicsController> ballPhysicsController;

    void SetBallActive(BallPhysicsController* ball);

protected:
    void OnAwake() override {}
    void Update() override;
};
