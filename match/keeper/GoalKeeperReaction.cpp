/*
 * Gives the reach centre's stored distance, looked up on the first call and kept for later ones.
 */
#include "match/keeper/GoalKeeperReaction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "match/keeper/DistanceFromTransform.h"

float GoalKeeperReaction::distanceFromReactionArea() const {
    if (!lookedUp_) {
        // Set before the search, so a failed lookup is remembered too: later calls return 0
        // without searching or warning again.
        lookedUp_ = true;
        if (engine::Transform* centre = PointRelativeToKeeper.Get())
            _distanceFromParent = centre->gameObject()->GetComponent<DistanceFromTransform>();
        if (!_distanceFromParent)
            engine::Log::Warning("GoalKeeperReaction: a reach centre has no stored distance; it ranks as 0");
    }
    const DistanceFromTransform* distance = _distanceFromParent.Get();
    return distance != nullptr ? distance->distanceFromTransform : 0.0f;
}
