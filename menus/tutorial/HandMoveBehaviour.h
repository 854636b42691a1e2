#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// A pointing hand that slides from where it was made to the target, again and again, in whole units.
class HandMoveBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> transformHand;
    engine::Ref<engine::Transform> target;
    float duration = 1.0f;
    engine::Vector3 initialPosition;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool captured_ = false;
};
