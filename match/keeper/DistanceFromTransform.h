#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// On a reach centre: how far it lies from the keeper's centre. The distance is stored with the scene (the
// editor measured it between this object and the target); the keeper prefers the nearest reactions.
class DistanceFromTransform : public engine::Behaviour {
public:
    float distanceFromTransform = 0.0f;
    engine::Ref<engine::Transform> targetObject;

    float DistanceFromTransformProperty() const { return distanceFromTransform; }
};
