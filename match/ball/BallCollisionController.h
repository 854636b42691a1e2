#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class BallPhysicsController;

// On the ball's collider: every contact goes to the ball's state, to the in-match sound and, for the posts
// and the crossbar (tags containing "Gates"), to OnBallHitTheCrossbar.
class BallCollisionController : public engine::Behaviour {
public:
    engine::Ref<::BallPhysicsController> ballPhysicsController;

    ::BallPhysicsController* BallPhysicsController() const { return ballPhysicsController.Get(); }

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
