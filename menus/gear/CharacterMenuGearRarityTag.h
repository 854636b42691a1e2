#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The rarity tag of an item's details: one frame per group of rarity ids.
class CharacterMenuGearRarityTag : public engine::Behaviour {
public:
    struct RarityFrame {
        std::vector<std::string> rarity;
        engine::Ref<engine::GameObject> container;
    };

    // Scene data.
    std::vector<RarityFrame> frames;

    // Shows exactly the frames listing the id (none for an unknown id).
    void LoadRarity(const std::string& rarityId);
};
