#pragma once

#include "frame/ui/rewards/BaseCardUI.h"
#include "frame/ui/rewards/CurrencyRarityUI.h"

// A rarity token: its icon and the count, without a title.
class RarityCardUI : public BaseCardUI {
public:
    // Scene data.
    engine::Ref<CurrencyRarityUI> rarityUI;

    void AnimateValue(float duration) override { (void)duration; }
    void LoadCurrencyValue(const CurrencyValue& currencyValue,
                           const std::optional<Options>& options = std::nullopt) override;
    void SetPreviewIcon(const std::string& iconName) override;
};
