#pragma once

#include "frame/ui/rewards/BaseCardUI.h"

// A bag (its bundle from the configuration) as its tile, with its name and, for several bags, the count.
class BagCardUI : public BaseCardUI {
public:
    void AnimateValue(float duration) override { (void)duration; }
    // A bundle the configuration lacks (or one without details) is shown as the default bag without a
    // name, and logged.
    void LoadCurrencyValue(const CurrencyValue& currencyValue,
                           const std::optional<Options>& options = std::nullopt) override;
};
