#pragma once

#include "frame/ui/rewards/BaseCardUI.h"

// A currency amount as its pile, with the amount as the title.
class CurrencyCardUI : public BaseCardUI {
public:
    void AnimateValue(float duration) override { (void)duration; }
    void LoadCurrencyValue(const CurrencyValue& currencyValue,
                           const std::optional<Options>& options = std::nullopt) override;
    void SetPreviewIcon(const std::string& iconName) override { (void)iconName; }
};
