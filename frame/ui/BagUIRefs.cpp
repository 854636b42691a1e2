#include "frame/ui/BagUIRefs.h"

void BagUIRefs::OnEnable() {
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
