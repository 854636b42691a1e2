/*
 * Builds the id-to-sprite map on enable and answers lookups from it.
 */
#include "frame/ui/SpecialOffersBackgroundRefs.h"

void SpecialOffersBackgroundRefs::OnEnable() {
    spriteRefDict.emplace();
    // The map starts empty on each enable, and emplace keeps the first sprite listed for a
    // duplicate id.
    for (const ItemRef& ref : itemRefs) spriteRefDict->emplace(ref.id, ref.sprite);
}

engine::Sprite SpecialOffersBackgroundRefs::GetSpecialOfferBackground(const std::string& backgroundId) const {
    if (!spriteRefDict) return {};
    auto it = spriteRefDict->find(backgroundId);
    return it == spriteRefDict->end() ? engine::Sprite{} : it->second;
}
