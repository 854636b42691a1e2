#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "frame/ui/effects/UiEffect.h"

// Gives four groups of ray images their sprites once, at start: every image of imagesK shows sprites[K].
class RayBackground : public UiEffect {
public:
    // Scene data; four sprites are needed.
    std::vector<engine::Sprite> sprites;
    std::vector<engine::Ref<engine::Image>> images0;
    std::vector<engine::Ref<engine::Image>> images1;
    std::vector<engine::Ref<engine::Image>> images2;
    std::vector<engine::Ref<engine::Image>> images3;

protected:
    // With fewer than four sprites, the groups before the first one without a sprite keep theirs and the
    // rest stay as they are (logged).
    void Start() override;
};
