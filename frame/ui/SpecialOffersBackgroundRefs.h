#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

// Configuration asset: special-offer background id -> sprite.
class SpecialOffersBackgroundRefs {
public:
    struct ItemRef {
        std::string id;
        engine::Sprite sprite;
    };

    std::vector<ItemRef> itemRefs;
    std::optional<std::unordered_map<std::string, engine::Sprite>> spriteRefDict;  // filled when enabled

    void OnEnable();
    // None when the map is absent or the id unlisted.
    engine::Sprite GetSpecialOfferBackground(const std::string& backgroundId) const;
};
