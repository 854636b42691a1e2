#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/FollowBody.h"
#include "engine/render/VirtualCamera.h"
#include "match/ball/BallPhysicsController.h"
#include "match/presentation/AspectSetting.h"

// Sets a view's field of view and height by the screen's shape, and pulls the camera closer to the ball the
// nearer the spot is to the goal.
class CameraFovUpdater : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::VirtualCamera> vcam;
    AspectSetting fovAspectSetting;
    AspectSetting transposeYSetting;
    float followZDefault = -7.0f;
    float absoluteMinDistance = 16.0f;

    float lastCalculatedDistance = 0.0f;
    engine::Ref<BallPhysicsController> ballPhysicsController;

    static constexpr float DistanceTolerance = 0.1f;

    void SetActiveBall(BallPhysicsController* ball);
    // The follow distance for a spot `dist` metres from the goal centre.
    float FollowZFor(float dist) const {
        return dist < absoluteMinDistance ? followZDefault - (absoluteMinDistance - dist) : followZDefault;
    }

protected:
    void Start() override;
    void Update() override;

private:
    engine::FollowBody* Transposer();

    engine::Ref<engine::FollowBody> _transposer;
};
