#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

// The bag tile: a bag's picture.
class BagShopUi : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Image> imageRef;

    // Shows the icon when the tile has its image and the icon differs from the one shown.
    void AssignIcon(const engine::Sprite& icon);
};
