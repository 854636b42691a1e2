/*
 * Reads kick spots, the force field's speed threshold and the score box count from the level's
 * objects and configuration on each call, caching nothing.
 */
#include "minigames/MinigamePowerLevelElement.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "minigames/PowerScoreBox.h"

std::vector<engine::Transform*> MinigamePowerLevelElement::KickPositions() const {
    std::vector<engine::Transform*> spots;
    if (const engine::Transform* parent = kickPositionsParent.Get())
        for (engine::Transform* child : parent->children())
            if (child->gameObject()->activeInHierarchy()) spots.push_back(child);
    return spots;
}

// Interpolates linearly: a range of 60 to 120 with threshold 65 gives 60 + 60 * 0.65 = 99. Without
// configKick the range is zero and so is the result.
float MinigamePowerLevelElement::ForceFieldSpeedThresholdKmH() const {
    const engine::Vector2 range = configKick ? configKick->SpeedRange() : engine::Vector2{};
    return range.x +
           (range.y - range.x) * engine::Mathf::Clamp01(static_cast<float>(forceFieldPowerThreshold) * 0.01f);
}

// Boxes already marked for destruction can still be children, so they are left out.
int MinigamePowerLevelElement::ScoreBoxRemainingCount() const {
    int count = 0;
    if (const engine::Transform* parent = scoreBoxesParent.Get())
        for (engine::Transform* child : parent->children())
            if (child->gameObject()->GetComponent<PowerScoreBox>() != nullptr &&
                !child->gameObject()->IsDestroying())
                ++count;
    return count;
}
