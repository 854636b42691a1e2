/*
 * Indexes the scene's list of currency icons by id when the component wakes, then answers lookups
 * from that index, falling back to the default currency.
 */
#include "frame/ui/currency/CurrencyAnimationIcons.h"

#include "engine/core/Log.h"

void CurrencyAnimationIcons::Awake() {
    currencyIconPrefabDict.clear();
    for (const CurrencyIconRef& ref : iconPrefabs) {
        // emplace leaves an existing entry untouched and reports false, which is how a repeated id
        // is noticed.
        if (!currencyIconPrefabDict.emplace(ref.currencyId, ref.iconPrefab).second)
            engine::Log::Warning("CurrencyAnimationIcons: '" + ref.currencyId +
                                 "' is listed twice; the first is kept");
    }
}

std::string CurrencyAnimationIcons::GetIconPrefab(const std::string& currencyId) const {
    if (!currencyId.empty()) {
        if (auto it = currencyIconPrefabDict.find(currencyId); it != currencyIconPrefabDict.end())
            return it->second;
    }
    if (auto it = currencyIconPrefabDict.find(defaultCurrencyId); it != currencyIconPrefabDict.end())
        return it->second;
    return {};
}
