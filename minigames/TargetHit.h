#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

// A scene piece of the targets scene that plays its "Hit" animation when the ball enters its trigger.
class TargetHit : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
