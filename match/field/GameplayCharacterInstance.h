#pragma once

#include <string>

#include "engine/core/Object.h"

class AttackerBehaviourBase;
class AttackerContainer;
class CharatcerSkinController;

// One attacker of the match: the side's behaviour, the container that places it and its loaded model. The
// kick controller makes one per (character id, skin id) once the container has loaded the model.
struct GameplayCharacterInstance {
    std::string charId;
    std::string skinId;
    engine::Ref<AttackerBehaviourBase> attackerBehaviour;
    // Empty when the model could not be loaded: the attacker still kicks, unseen.
    engine::Ref<CharatcerSkinController> characterSkinController;
    engine::Ref<AttackerContainer> worldContainer;
};
