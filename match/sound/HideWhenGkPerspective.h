#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class PlayerData;

// Shows its object's direct children on the local player's turns and hides them on the opponent's, when
// the view is the goalkeeper's.
class HideWhenGkPerspective : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> allChildren;  // recorded when the component wakes

    void OnReadyToStartFreeKick(std::shared_ptr<PlayerData> attacker);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
