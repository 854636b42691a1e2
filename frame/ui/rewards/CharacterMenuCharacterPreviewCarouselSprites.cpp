/*
 * Switches a character view's background object on or off; without a background it does nothing.
 */
#include "frame/ui/rewards/CharacterMenuCharacterPreviewCarouselSprites.h"

void CharacterMenuCharacterPreviewCarouselSprites::SetBackgroundEnabled(bool enabled) {
    if (AssetReferenceSpriteLoader* background = characterBG.Get())
        background->gameObject()->SetActive(enabled);
}
