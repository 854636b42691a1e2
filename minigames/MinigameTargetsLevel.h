#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "minigames/TargetTypeDefinition.h"

class MinigameTargetsSpawner;

// One tier's level of the targets minigame: its kinds of target with their anchors, the miss text, the
// kick spots and the round time.
class MinigameTargetsLevel : public engine::Behaviour {
public:
    std::vector<TargetTypeDefinition> targetDefinitions;
    std::vector<TargetAnchorSet> spawnAnchorSets;
    std::string missedText;  // localisation id
    engine::Ref<MinigameTargetsSpawner> targetSpawner;
    engine::Ref<engine::Transform> kickPositionsParent;
    float roundDurationInSeconds = 5.0f;
    engine::Ref<engine::Transform> KickPosition;
    int kickIndex = -1;

    // The active direct children of the kick spots' parent, in child order.
    std::vector<engine::Transform*> KickPositions() const;
    // A new kick spot, never the same twice in a row when there is more than one (seeded draws).
    void UpdateKickPosition();
    // The first definition of a type, or null.
    const TargetTypeDefinition* DefinitionOf(TargetType type) const;

private:
    engine::RandomSource fallbackSpots_{0u};
};
