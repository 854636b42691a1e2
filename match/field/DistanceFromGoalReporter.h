#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class PositionPair;

// Scene-building aid on a spot object: links the spot's four nodes and shows how far and at which angle
// the spot lies from the goal. Nothing in a match reads it.
class DistanceFromGoalReporter : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> goalCenter;
    float distance = 0.0f;
    float angle = 0.0f;
    engine::Ref<engine::Transform> kickPositionTransform;
    engine::Ref<engine::Transform> goalkeeperNoWallPosition;
    engine::Ref<engine::Transform> wallPosition;
    engine::Ref<engine::Transform> wallManualPosition;
    engine::Ref<engine::Transform> goalkeeperWallPosition;
    float wallOffsetX = 3.5f;
    float wallMaxAngle = 60.0f;
    float goalkeeperNoWallShortCurnerPositioningScale = 1.5f;

    // Takes the pair's nodes and measures the spot against the goal.
    void LoadFromPositionPair(engine::Transform* goal, const PositionPair& pair);
};
