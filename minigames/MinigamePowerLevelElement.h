#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/config/ConfigBallKick.h"

// One tier's level of the power minigame: its kick spots, its score boxes and where the force field's
// speed threshold lies in the shot speed range.
class MinigamePowerLevelElement : public engine::Behaviour {
public:
    std::shared_ptr<const ConfigBallKick> configKick;
    engine::Ref<engine::Transform> kickPositionsParent;
    engine::Ref<engine::Transform> scoreBoxesParent;
    int forceFieldPowerThreshold = 65;  // percent of the speed range, 1..100

    // The active direct children of the kick spots' parent, in child order.
    std::vector<engine::Transform*> KickPositions() const;
    float ForceFieldSpeedThresholdKmH() const;
    int ScoreBoxRemainingCount() const;
};
