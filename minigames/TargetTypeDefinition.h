#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "minigames/TargetAnchor.h"
#include "minigames/TargetType.h"

// One kind of target of a level: its points, template, caps and respawn pause.
struct TargetTypeDefinition {
    TargetType type = TargetType::Common;
    int score = 1;
    std::string elementPrefab;  // the registered template of its target (a TargetElement at its root)
    std::string name;           // localisation id of the kind's name
    int maxTargetsOfType = 1;
    int maxTotalTargets = 6;
    int waitTimeAfterDespawnInMs = 500;
};

// The spawn anchors of one kind: every active anchor on the container and below it.
struct TargetAnchorSet {
    TargetType type = TargetType::Common;
    engine::Ref<engine::Transform> spawnAnchorContainer;

    std::vector<TargetAnchor*> SpawnAnchors() const;
};
