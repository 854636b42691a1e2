#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

class CharatcerSkinController;

// Holds and places one attacker's 3D model in the match scene: the model is loaded once, under modelRoot,
// and the container is put at the kick spot facing the goal for every turn. Main thread only.
class AttackerContainer : public engine::Behaviour {
public:
    // Scene data: the parent of the model and the node that carries the foot offsets.
    engine::Ref<engine::Transform> modelRoot;

    // Empty until LoadModel has finished with a model.
    engine::Ref<CharatcerSkinController> loadedModel;

    // The match model of the character in that skin, made under modelRoot; the first model loaded is
    // returned for any later call, whatever the ids (a call while the first load runs shares it). Empty
    // when the load fails or there is no character loader; loadedModel stays empty then.
    engine::Task<engine::Ref<CharatcerSkinController>> LoadModel(std::string characterId, std::string skinId);

    // Places the container at the spot's ground position (its own height kept) facing the goal in play,
    // and the model root at the foot offset.
    void SetPlayerPosition(engine::Vector3 kickPosition, engine::Vector3 positonOffset,
                           engine::Vector3 rotationOffset);

private:
    static engine::Task<engine::Ref<CharatcerSkinController>> Load(engine::Ref<AttackerContainer> self,
                                                                   std::string characterId,
                                                                   std::string skinId);

    std::optional<engine::Task<engine::Ref<CharatcerSkinController>>> loading_;
};
