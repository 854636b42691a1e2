#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "minigames/TargetType.h"

// A spawn spot of one kind of target, with an optional closed path its target goes round.
class TargetAnchor : public engine::Behaviour {
public:
    TargetType type = TargetType::Common;
    float speed = 1.0f;  // scene units per second
    std::vector<engine::Ref<engine::Transform>> movementPoints;

    // The path sampled about five times per unit of length (at least once per segment); the anchor's own
    // position alone with fewer than two points.
    std::vector<engine::Vector3> GetTrajectory() const;
    // The path's corners that are still there.
    std::vector<engine::Vector3> MovementPositions() const;
};
