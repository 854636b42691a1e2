#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/UIPanelOptions.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "online/models/ShopRecords.h"

// What every purchase confirmation is opened with: the item and the opener's answer callback.
class ConfirmPurchaseUIPanelOptions : public UIPanelOptions {
public:
    std::shared_ptr<Online::Server::Models::BaseShopItemModel> shopItem;
    std::function<void(bool)> callback;
};

// The common part of the purchase confirmations: shows the price, reports that the item was looked at, and
// answers the opener once, true on confirm and false on close. It buys nothing itself.
class ConfirmPurchaseUIPanel : public BaseUIPanel {
public:
    engine::Ref<CurrencyAndIconUI> cost;

    ConfirmPurchaseUIPanel() {
        isMainScreenPanel = false;
        overlayOptions.showUIContainerOverlay = true;
    }

    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }
    void OnCloseButtonClick() override;
    // Bound to the buy button; a second tap after the answer does nothing.
    void OnPurchaseClick();

    const std::shared_ptr<ConfirmPurchaseUIPanelOptions>& Options() const { return myOptions; }

protected:
    // The popup's own options type, or null.
    virtual std::shared_ptr<ConfirmPurchaseUIPanelOptions> Accept(const UIPanelOptionsPtr& options) const = 0;
    virtual void Load() = 0;
    virtual const char* Name() const = 0;

    std::shared_ptr<ConfirmPurchaseUIPanelOptions> myOptions;
};
