#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"

// A score box of the power minigame: broken by a fast enough shot (1 point), or it throws a slow one back.
class PowerScoreBox : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    float explodeAnimTime = 0.35f;
    engine::Ref<engine::Collider> hitCollider;

    engine::Collider* HitCollider() const { return hitCollider.Get(); }
    // Explodes and is destroyed after its animation; worth 1.
    int Score();
    void Repel();

protected:
    // The idle animation starts at a random phase (the minigame's seeded effects stream).
    void Awake() override;

private:
    engine::RandomSource fallbackPhase_{0u};
    bool scored_ = false;
};
