/*
 * Swaps a button's background by variant type, after reading the starting variant from the sprite
 * the button already has.
 */
#include "frame/ui/GenericButtonSpriteVariants.h"

void GenericButtonSpriteVariants::OnEnable() {
    // Stays Unknown when there is no background or its sprite belongs to no variant.
    activeVariant = GenericButtonVariantTypes::Unknown;
    engine::Image* background = backgroundRef.Get();
    if (background == nullptr) return;
    for (const ButtonVariants& variant : buttonVariants) {
        if (variant.spriteRef == background->sprite()) {
            activeVariant = variant.actionType;
            return;
        }
    }
}

void GenericButtonSpriteVariants::SetButtonVariant(GenericButtonVariantTypes variantType) {
    if (variantType == activeVariant) return;
    for (const ButtonVariants& variant : buttonVariants) {
        // The first entry of the type is used.
        if (variant.actionType != variantType) continue;
        if (engine::Image* background = backgroundRef.Get()) background->SetSprite(variant.spriteRef);
        activeVariant = variantType;
        return;
    }
}
