/*
 * Switches each rarity frame on or off by whether its id list holds the item's rarity, passing
 * over frames without a container.
 */
#include "menus/gear/CharacterMenuGearRarityTag.h"

#include <algorithm>

void CharacterMenuGearRarityTag::LoadRarity(const std::string& rarityId) {
    for (const RarityFrame& frame : frames)
        if (engine::GameObject* container = frame.container.Get())
            container->SetActive(std::find(frame.rarity.begin(), frame.rarity.end(), rarityId) !=
                                 frame.rarity.end());
}
