#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "frame/ui/widgets/AssetReferenceSpriteLoader.h"

// A character view: the character's picture over its background.
class CharacterMenuCharacterPreviewCarouselSprites : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<AssetReferenceSpriteLoader> characterBG;
    engine::Ref<AssetReferenceSpriteLoader> characterPreview;

    // Switches the background object.
    void SetBackgroundEnabled(bool enabled);
};
