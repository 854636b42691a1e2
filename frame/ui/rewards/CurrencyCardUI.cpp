/*
 * Shows a currency reward as a pile prefab, chosen by both the id and the amount, under a grey
 * frame that the options can hide. Without a prefab registry the title and frame are still set.
 */
#include "frame/ui/rewards/CurrencyCardUI.h"

#include "frame/ui/UIPrefabsReferenceManager.h"

void CurrencyCardUI::LoadCurrencyValue(const CurrencyValue& currencyValue,
                                       const std::optional<Options>& options) {
    const Options settings = options.value_or(Options{});
    if (CurrencyAndIconUI* label = title.Get()) label->SetText(currencyValue);
    SelectFrame(FrameColor::Grey, false, settings.showFrame);
    if (const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance())
        SpawnContent(registry->GetCurrencyIconPrefab(currencyValue.id, currencyValue.value));
}
