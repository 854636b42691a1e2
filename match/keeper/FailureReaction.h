#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "match/keeper/GoalKeeperReaction.h"

// The keeper's move when no save is possible: a dive towards where the shot goes that misses it. Which one
// plays depends on where the shot's destination lies in the keeper model's own frame (x sideways, y
// height). Scene data.
class FailureReaction {
public:
    bool IsActive = true;
    engine::Vector2 heightRange;  // lower, upper
    engine::Vector2 leftRange;    // upper, lower
    engine::Vector2 rightRange;   // lower, upper
    float waitForShotNormalTime = 0.2f;
    float OppositeDirection = 0.0f;
    int OppositeAnimationParam = 0;
    ReactionResult Reaction;
    bool playGruntSound = false;

    // The height lies within heightRange and the sideways offset within the left or the right range (both
    // ends included). Activity is not tested here.
    bool IsPositionWithinRange(engine::Vector3 position) const {
        const bool height = heightRange.x <= position.y && position.y <= heightRange.y;
        const bool left = leftRange.y <= position.x && position.x <= leftRange.x;
        const bool right = rightRange.x <= position.x && position.x <= rightRange.y;
        return height && (left || right);
    }
};
