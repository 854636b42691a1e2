#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

// The rarity icon of a reward item.
class CurrencyRarityUI : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Image> image;
    engine::Color darkerColor{0.735f, 0.735f, 0.735f, 1.0f};

    // The registry's rarity sprite of that name (its default icon for an empty or unlisted name), keeping
    // its aspect ratio.
    void SelectRarityIcon(const std::string& iconName);
    // Darkens the icon (darkerColor) or shows it plain (white).
    void SetOverlay(bool on);
};
