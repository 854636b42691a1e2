#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class PlayerData;

// Swaps a renderer's material between the local player's view and the goalkeeper's view (the opponent's
// turns).
class ChangeMaterialBasedOnTurn : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> playerPerspectiveMat;
    std::shared_ptr<engine::Material> goalkeeperPerspectiveMat;
    engine::Ref<engine::Renderer> meshRenderer;

    void OnReadyToStartFreeKick(std::shared_ptr<PlayerData> attacker);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
