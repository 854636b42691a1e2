#include "match/field/PositionPairHolder.h"

#include <algorithm>

#include "match/field/DistanceFromGoalReporter.h"

void PositionPairHolder::InsertNewPosition(const PositionPair& pair) {
    positions.push_back(pair);
}

void PositionPairHolder::ReloadAllPositionPairs() {
    std::erase_if(positions, [](const PositionPair& pair) { return !pair.IsComplete(); });
    for (DistanceFromGoalReporter* reporter : GetComponentsInChildren<DistanceFromGoalReporter>(true)) {
        const bool listed =
            std::any_of(positions.begin(), positions.end(), [reporter](const PositionPair& pair) {
                return pair.kickPosition == reporter->kickPositionTransform;
            });
        if (!listed) positions.push_back(PositionPair::CreatePositionPair(*reporter));
    }
}
