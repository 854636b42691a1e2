#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

// On the goal net's trigger: the ball entering it tells the ball (with the net's push factor) and the
// in-match sound.
class NetCollision : public engine::Behaviour {
public:
    float RBForce = 1.0f;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
