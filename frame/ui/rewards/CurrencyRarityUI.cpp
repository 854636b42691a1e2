/*
 * Sets a rarity icon's sprite by name and tints it through the image colour, where white leaves
 * the sprite unchanged.
 */
#include "frame/ui/rewards/CurrencyRarityUI.h"

#include "frame/ui/UIPrefabsReferenceManager.h"

void CurrencyRarityUI::SelectRarityIcon(const std::string& iconName) {
    engine::Image* target = image.Get();
    if (target == nullptr) return;
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    // Without a registry an empty sprite replaces the earlier icon.
    target->SetSprite(registry ? registry->GetRaritySprite(iconName) : engine::Sprite{});
    target->SetPreserveAspect(true);
}

void CurrencyRarityUI::SetOverlay(bool on) {
    if (engine::Image* target = image.Get())
        target->SetColor(on ? darkerColor : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}
