#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Scene-building aid: either reports an object's distance and angle from the goal, or places the object at
// a distance and angle from it. There is no editor to run it on every edit, so the scene builders call
// Refresh once the values are set.
class DistanceFromGoalSimple : public engine::Behaviour {
public:
    enum class DistanceConfigurationOption { UseTransformCoordinates = 0, UsePolarCoordinates = 1 };

    DistanceConfigurationOption configurationOption = DistanceConfigurationOption::UseTransformCoordinates;
    engine::Ref<engine::Transform> goalCenter;
    float distance = 0.0f;
    float angle = 0.0f;  // degrees; positive toward +x

    // UseTransformCoordinates: writes the distance from the goal node and the unsigned angle between the
    // goal's forward and the object-to-goal vector. UsePolarCoordinates: moves the object to
    // (distance x sin(angle), its own height, goal z - distance x cos(angle)). Nothing without a goal node.
    void Refresh();
};
