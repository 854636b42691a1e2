/*
 * Copies the configured bag list into two maps by bag id and answers lookups from those maps, so a
 * change to itemRefs shows only after the next OnEnable.
 */
#include "frame/ui/BagUIRefs.h"

void BagUIRefs::OnEnable() {
    // Emplace keeps an existing key, so without this clear a second enable would keep old entries.
    // Within the list, the first entry of a repeated id wins.
    OnDisable();
    for (const ItemRef& ref : itemRefs) {
        item3DPrefabs.emplace(ref.bagId, ref.item3DPrefab);
        itemIcons.emplace(ref.bagId, ref.itemIcon);
    }
}

engine::Sprite BagUIRefs::GetBagIcon(const std::string& bagId) const {
    if (!bagId.empty())
        if (auto it = itemIcons.find(bagId); it != itemIcons.end() && !it->second.empty()) return it->second;
    auto fallback = itemIcons.find(defaultBagId);
    return fallback == itemIcons.end() ? engine::Sprite{} : fallback->second;
}

void BagUIRefs::OnDisable() {
    item3DPrefabs.clear();
    itemIcons.clear();
}

std::string BagUIRefs::GetBag3DPrefab(const std::string& bagId) const {
    if (!bagId.empty())
        if (auto it = item3DPrefabs.find(bagId); it != item3DPrefabs.end() && !it->second.empty())
            return it->second;
    auto fallback = item3DPrefabs.find(defaultBagId);
    return fallback == item3DPrefabs.end() ? std::string() : fallback->second;
}
