/*
 * Copies a spot's nodes from a position pair and stores its measurements; wallManualPosition is
 * left as it was.
 */
#include "match/field/DistanceFromGoalReporter.h"

#include <cmath>

#include "match/field/PositionPair.h"

void DistanceFromGoalReporter::LoadFromPositionPair(engine::Transform* goal, const PositionPair& pair) {
    goalCenter = goal;
    kickPositionTransform = pair.kickPosition;
    wallPosition = pair.wallPosition;
    goalkeeperNoWallPosition = pair.keeperPosition;
    goalkeeperWallPosition = pair.keeperPositionWallMode;
    distance = pair.GetDistanceFromGoal(goal);
    // Spots mirrored across the goal's axis show the same angle.
    angle = std::fabs(pair.GetAngleFromGoal(goal));
}
