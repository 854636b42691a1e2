#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

// Configuration asset: rarity icon name -> sprite, with a default icon.
class RarityIconUIRefs {
public:
    struct ItemRef {
        std::string name;
        engine::Sprite sprite;
    };

    engine::Sprite defaultIcon;
    std::vector<ItemRef> itemRefs;
    std::unordered_map<std::string, engine::Sprite> itemsDict;  // filled from itemRefs when enabled

    void OnEnable();
    // The named sprite; defaultIcon for an empty or unlisted name.
    engine::Sprite GetSprite(const std::string& iconName) const;
};
