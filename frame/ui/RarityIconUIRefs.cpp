/*
 * Looks up sprites in a map that OnEnable fills; among entries with the same name, emplace keeps
 * the first.
 */
#include "frame/ui/RarityIconUIRefs.h"

void RarityIconUIRefs::OnEnable() {
    for (const ItemRef& ref : itemRefs) itemsDict.emplace(ref.name, ref.sprite);
}

engine::Sprite RarityIconUIRefs::GetSprite(const std::string& iconName) const {
    if (iconName.empty()) return defaultIcon;
    auto it = itemsDict.find(iconName);
    return it == itemsDict.end() ? defaultIcon : it->second;
}
