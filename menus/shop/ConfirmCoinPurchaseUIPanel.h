#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "frame/ui/BagRewardCurrencyPrefabs.h"
#include "menus/shop/ConfirmPurchaseUIPanel.h"

class ConfirmCoinPurchaseUIPanelOptions : public ConfirmPurchaseUIPanelOptions {
public:
    enum class BuyCurrencyType : std::int32_t { Gold = 0, Gems = 1 };

    std::int32_t amount = 0;
    BuyCurrencyType CurrencyType = BuyCurrencyType::Gold;
};

// Panel ConfirmCoinPurchasePopup: a pack of gold (or gems) with the amount and a pile picture by its size.
class ConfirmCoinPurchaseUIPanel : public ConfirmPurchaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::Label> coinsAmountLabel;
    engine::Ref<engine::Label> gemsAmountLabel;
    engine::Ref<engine::GameObject> coinIconsContainer;
    engine::Ref<engine::GameObject> gemIconsContainer;
    std::vector<engine::Ref<engine::GameObject>> coinIcons;  // smallest pile first
    std::vector<engine::Ref<engine::GameObject>> gemIcons;
    // The pile thresholds; the shipped table by default.
    BagRewardCurrencyPrefabs currencyPrefabs = DefaultPiles();

    static BagRewardCurrencyPrefabs DefaultPiles();
    // The pile index of an amount: its bracket, or the last pile when no bracket holds it.
    static int PileIndex(const std::vector<int>& thresholds, int amount);

protected:
    std::shared_ptr<ConfirmPurchaseUIPanelOptions> Accept(const UIPanelOptionsPtr& options) const override {
        return std::dynamic_pointer_cast<ConfirmCoinPurchaseUIPanelOptions>(options);
    }
    void Load() override;
    const char* Name() const override { return "ConfirmCoinPurchaseUIPanel"; }
};
