#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

// Configuration asset: bag id -> its 3D template and icon, the default bag, and the bag tile template.
class BagUIRefs {
public:
    struct ItemRef {
        std::string bagId;
        std::string item3DPrefab;
        engine::Sprite itemIcon;
    };

    std::vector<ItemRef> itemRefs;
    std::unordered_map<std::string, std::string> item3DPrefabs;  // filled from itemRefs when enabled
    std::unordered_map<std::string, engine::Sprite> itemIcons;
    std::string defaultBagId;
    std::string bagUIPrefab;  // the bag tile template

    void OnEnable();
    void OnDisable();
    // The bag's icon; for an empty id or an id without an icon, the default bag's.
    engine::Sprite GetBagIcon(const std::string& bagId) const;
    // The bag's 3D template, with the same fallback to the default bag.
    std::string GetBag3DPrefab(const std::string& bagId) const;
    const std::string& GetBagUIPrefab() const { return bagUIPrefab; }
};
