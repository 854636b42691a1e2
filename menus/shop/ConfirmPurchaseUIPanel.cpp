/*
 * Takes a purchase confirmation from opening to answer. Init stores the accepted options and has
 * the derived panel load itself. From then on, set options mean that an answer is still owed, and
 * both confirming and closing empty them before calling back.
 */
#include "menus/shop/ConfirmPurchaseUIPanel.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "frame/spine/GlobalCallbacks.h"

void ConfirmPurchaseUIPanel::Init(UIPanelOptionsPtr options) {
    myOptions = Accept(options);
    if (!myOptions || !myOptions->shopItem) {
        // Reported and closed; no callback is called.
        engine::Log::Error(std::string("Invalid options passed to ") + Name());
        myOptions.reset();
        BaseUIPanel::OnCloseButtonClick();
        return;
    }
    GlobalCallbacks::OnShopItemOpened.NotifyAction(myOptions->shopItem.get());
    if (CurrencyAndIconUI* price = cost.Get()) price->LoadItemCost(myOptions->shopItem.get());
    Load();
}

void ConfirmPurchaseUIPanel::Reset() {
    myOptions.reset();
}

void ConfirmPurchaseUIPanel::OnPurchaseClick() {
    if (!myOptions) return;
    std::function<void(bool)> callback = std::move(myOptions->callback);
    // The options must go before the close below, which answers false for as long as it finds
    // them.
    myOptions.reset();
    OnCloseButtonClick();
    if (callback) callback(true);
}

void ConfirmPurchaseUIPanel::OnCloseButtonClick() {
    BaseUIPanel::OnCloseButtonClick();
    if (!myOptions) return;
    std::function<void(bool)> callback = std::move(myOptions->callback);
    // Emptied before the callback runs, so that a callback which opens this panel again doesn't
    // lose its new options.
    myOptions.reset();
    if (callback) callback(false);
}
