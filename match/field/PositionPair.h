#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class DistanceFromGoalReporter;

// One kick spot: where the ball lies, where the goalkeeper stands with and without a wall, and where the
// wall stands. The nodes are scene objects; the pair only links them.
class PositionPair {
public:
    engine::Ref<engine::Transform> kickPosition;
    engine::Ref<engine::Transform> keeperPosition;
    engine::Ref<engine::Transform> wallPosition;
    engine::Ref<engine::Transform> keeperPositionWallMode;

    engine::Transform* KickPosition() const { return kickPosition.Get(); }
    engine::Transform* KeeperPosition() const { return keeperPosition.Get(); }
    engine::Transform* WallPosition() const { return wallPosition.Get(); }
    engine::Transform* KeeperPositionWallMode() const { return keeperPositionWallMode.Get(); }

    // Every node is still in the scene.
    bool IsComplete() const;

    // Straight-line distance from the ball node to the goal node; 0 without either.
    float GetDistanceFromGoal(const engine::Transform* goalCenter) const;
    // Degrees between the goal's forward and the ball-to-goal vector (0..180), negative when the ball lies
    // at negative x; 0 (with that sign) when either vector has no length or a node is missing.
    float GetAngleFromGoal(const engine::Transform* goalCenter) const;

    // The same measure between any two points: the angle between `forward` and `from` -> `to`, unsigned.
    static float UnsignedAngle(engine::Vector3 forward, engine::Vector3 from, engine::Vector3 to);

    // The pair of a reporter's nodes (kick, wall, keeper without and with a wall).
    static PositionPair CreatePositionPair(const DistanceFromGoalReporter& reporter);
    // Four new child nodes under `parentObject`: "kick_pos" at world height 0.12, "wall_pos" at the world
    // origin, "gk_simple_pos" and "gk_wall_pos" at world height 0.02, all at world x and z 0; the parent gets
    // a reporter loaded from the new pair.
    static PositionPair CreatePositionPair(engine::GameObject* parentObject, engine::Transform* goalCenter);

    friend bool operator==(const PositionPair&, const PositionPair&) = default;
};
