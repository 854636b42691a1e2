/*
 * Indexes the configured items by id when enabled, for lookups of their sprite and template.
 */
#include "frame/ui/GearItemRefs.h"

void GearItemRefs::OnEnable() {
    // Replaces an earlier map with an empty one, so enabling again rebuilds it.
    itemSprites.emplace();
    itemUIPrefabs.emplace();
    for (const ItemRef& ref : itemRefs) {
        // With a repeated id the first entry stays.
        itemSprites->emplace(ref.itemId, ref.sprite);
        itemUIPrefabs->emplace(ref.itemId, ref.uiPrefab);
    }
}

engine::Sprite GearItemRefs::GetSprite(const std::string& itemId) const {
    if (!itemSprites) return {};
    auto it = itemSprites->find(itemId);
    return it == itemSprites->end() ? engine::Sprite{} : it->second;
}

std::string GearItemRefs::GetItemUIPrefab(const std::string& itemId) const {
    if (!itemUIPrefabs) return {};
    auto it = itemUIPrefabs->find(itemId);
    return it == itemUIPrefabs->end() ? std::string{} : it->second;
}
