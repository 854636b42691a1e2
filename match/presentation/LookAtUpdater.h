#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "frame/spine/SceneSingleton.h"
#include "match/ball/BallPhysicsController.h"
class KickEventData;

// Slides the shooter's look-at point sideways with the ball's angle to the goal, so a spot off to one side
// turns the view towards the middle.
class LookAtUpdater : public SceneSingleton<LookAtUpdater> {
public:
    engine::Vector3 _ballPosition{};
    engine::Ref<BallPhysicsController> ballPhysicsController;

    void SetBallActive(BallPhysicsController* ball);

    // World x of the look-at point for a ball at `ball` before a goal centre at `centre` facing `forward`.
    static float SidewaysX(engine::Vector3 ball, engine::Vector3 centre, engine::Vector3 forward);

protected:
    void OnAwake() override {}
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnPositionSelected(std::shared_ptr<KickEventData> kickEventData);
};
