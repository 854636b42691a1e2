#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

// Configuration asset: the icon and UI template of every gear item. Templates are registered template
// names; an empty name is none.
class GearItemRefs {
public:
    struct ItemRef {
        std::string itemId;
        engine::Sprite sprite;
        std::string uiPrefab;
    };

    std::vector<ItemRef> itemRefs;
    // Filled from itemRefs when the asset is enabled; absent before.
    std::optional<std::unordered_map<std::string, engine::Sprite>> itemSprites;
    std::optional<std::unordered_map<std::string, std::string>> itemUIPrefabs;

    void OnEnable();
    // None when the maps are absent or the id has no entry.
    engine::Sprite GetSprite(const std::string& itemId) const;
    std::string GetItemUIPrefab(const std::string& itemId) const;
};
