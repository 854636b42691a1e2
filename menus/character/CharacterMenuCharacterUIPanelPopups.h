#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"

// The shortage messages of the character panel: a self-hiding bubble for missing shards; missing coins open
// the coins-for-gems offer.
class CharacterMenuCharacterUIPanelPopups : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Transform> notEnoughShardsPopup;
    engine::Ref<engine::Label> notEnoughShardsLabel;
    engine::Ref<engine::Transform> notEnoughCoinsPopup;

    void HidePopups();
    void ShowNotEnoughShards(std::int32_t requiredShards);
    void ShowNotEnoughCoins(std::int32_t missingCoins);
    // "1 card", "3 cards" in the localised sentence.
    static std::string ShardsText(std::int32_t requiredShards);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ShowPopup(engine::Transform* bubble);
};
