/*
 * Shows a bare count in a grey frame; LoadCurrencyValue ignores its options and leaves the icon to
 * a separate SetPreviewIcon call.
 */
#include "frame/ui/rewards/RarityCardUI.h"

void RarityCardUI::LoadCurrencyValue(const CurrencyValue& currencyValue,
                                     const std::optional<Options>& options) {
    (void)options;
    SetTitleVisible(false);
    SelectFrame(FrameColor::Grey, true, true);
    ShowAmount(currencyValue.value);
}

void RarityCardUI::SetPreviewIcon(const std::string& iconName) {
    if (CurrencyRarityUI* rarity = rarityUI.Get()) rarity->SelectRarityIcon(iconName);
}
