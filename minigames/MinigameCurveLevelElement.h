#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "minigames/CurveShotElement.h"

// One tier's level of the curve minigame: its shots in order, repeated from the first when the player has
// more shots than the level.
class MinigameCurveLevelElement : public engine::Behaviour {
public:
    std::vector<engine::Ref<CurveShotElement>> curveShotElementsList;

    void EnableElements();
    // Shows shot shotIndex (modulo the count) alone, sets its goal variant and returns its kick spot.
    engine::Vector3 ActivateShotAndGetKickPosition(int shotIndex);
};
