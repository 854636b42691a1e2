/*
 * Keeps the list of kick spots and rebuilds it from the reporters in the scene, while intact pairs
 * keep their place at the front.
 */
#include "match/field/PositionPairHolder.h"

#include <algorithm>

#include "match/field/DistanceFromGoalReporter.h"

void PositionPairHolder::InsertNewPosition(const PositionPair& pair) {
    positions.push_back(pair);
}

void PositionPairHolder::ReloadAllPositionPairs() {
    // Dropping broken pairs has to come first: one that still had its kick node would count as
    // listed below and block its complete replacement.
    std::erase_if(positions, [](const PositionPair& pair) { return !pair.IsComplete(); });
    for (DistanceFromGoalReporter* reporter : GetComponentsInChildren<DistanceFromGoalReporter>(true)) {
        const bool listed =
            std::any_of(positions.begin(), positions.end(), [reporter](const PositionPair& pair) {
                // The kick node alone identifies a spot, and the growing list is searched, so two
                // reporters sharing that node add one pair.
                return pair.kickPosition == reporter->kickPositionTransform;
            });
        // A reporter that lost a node of its own would bring the broken spot straight back.
        const PositionPair pair = PositionPair::CreatePositionPair(*reporter);
        if (!listed && pair.IsComplete()) positions.push_back(pair);
    }
}
