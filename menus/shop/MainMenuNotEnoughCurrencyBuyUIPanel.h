#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/ui/NotEnoughCurrencyBuyUIPanel.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "online/models/ShopRecords.h"

// The menu's missing-gold offer: asks the server what the missing gold costs in gems and opens itself with
// that price; buying turns the gems into the gold through the purchase manager. A new start stops the one
// that runs, so a late quote never replaces a newer offer; a failed quote shows nothing.
class MainMenuNotEnoughCurrencyBuyUIPanel : public NotEnoughCurrencyBuyUIPanel {
public:
    static constexpr const char* conversionItemId = "system_dynamic_coins";

    // Scene data.
    engine::Ref<engine::Transform> layoutContainer;
    engine::Ref<engine::Label> coinsAmount;
    engine::Ref<CurrencyAndIconUI> cost;

    MainMenuNotEnoughCurrencyBuyUIPanel() {
        isMainScreenPanel = false;
        overlayOptions.showUIContainerOverlay = true;
    }

    void BareInit(int amountNeeded) override;
    // Bound to the buttons.
    void OnBuyClick();
    void Close();
    void EscapeButtonAction() override { Close(); }

    // The conversion item for the missing gold at the gem price.
    static std::shared_ptr<Online::Server::Models::CoinsGemsConversionItemModel> ConversionItem(int coins,
                                                                                                int gems);

    const std::shared_ptr<Online::Server::Models::CoinsGemsConversionItemModel>& ItemToBuy() const {
        return _itemToBuy;
    }
    bool ShouldShowPanel() const { return _shouldShowPanel; }

private:
    engine::Routine SetUp(int amountNeeded);

    int _amountToBuy = 0;
    std::shared_ptr<Online::Server::Models::CoinsGemsConversionItemModel> _itemToBuy;
    bool _shouldShowPanel = false;
    engine::RoutineHandle setUp_;
};
