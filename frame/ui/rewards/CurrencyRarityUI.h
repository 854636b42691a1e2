#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// The rarity icon of a reward item.
class CurrencyRarityUI : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Image> image;

    // The registry's rarity sprite of that name (its default icon for an empty or unlisted name), keeping
    // its aspect ratio.
    void SelectRarityIcon(const std::string& iconName);
};
