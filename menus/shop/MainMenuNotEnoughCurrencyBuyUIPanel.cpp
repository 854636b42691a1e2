/*
 * Offers missing gold for gems. BareInit starts a routine that asks the server for the gem price,
 * builds a shop item from the answer and only then opens the popup. Buying closes the popup and
 * hands that item to the common shop purchase code.
 */
#include "menus/shop/MainMenuNotEnoughCurrencyBuyUIPanel.h"

#include <optional>
#include <string>

#include "frame/ui/BaseUIContainer.h"
#include "menus/shop/ShopUIBaseItem.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::BundleItemAmount;
using Online::Server::Models::BundleItemType;
using Online::Server::Models::BundleModel;
using Online::Server::Models::CoinsGemsConversionItemModel;
using Online::Server::Models::ValueRange;

// The item is put together here and not taken from the shop cache. It carries the gold as coins
// and the gem price as an in-game cost bundle with one currency entry.
std::shared_ptr<CoinsGemsConversionItemModel> MainMenuNotEnoughCurrencyBuyUIPanel::ConversionItem(int coins,
                                                                                                  int gems) {
    auto item = std::make_shared<CoinsGemsConversionItemModel>();
    item->id = conversionItemId;
    item->bundleId = conversionItemId;
    item->coins = coins;
    item->purchaseType = CoinsGemsConversionItemModel::PurchaseType::CoinsGemsConversion;
    item->numberOfAdsCost = 0;
    auto bundle = std::make_shared<BundleModel>();
    bundle->id = conversionItemId;
    BundleItemAmount price;
    price.type = BundleItemType::Currency;
    price.referenceId = "Currency_Gems";
    // Both ends of the range are equal, so the price is exact: 40 gems give the range 40 to 40.
    price.amount = std::make_shared<ValueRange>(ValueRange{gems, gems});
    bundle->items.push_back(price);
    item->inGameCostBundle = bundle;
    return item;
}

void MainMenuNotEnoughCurrencyBuyUIPanel::BareInit(int amountNeeded) {
    if (setUp_.IsRunning()) StopRoutine(setUp_);
    // The flag stays false until a quote has been turned into an item, so it also stays false
    // after a failed call.
    _shouldShowPanel = false;
    amountNeeded_ = amountNeeded;
    setUp_ = StartRoutine(SetUp(amountNeeded));
}

engine::Routine MainMenuNotEnoughCurrencyBuyUIPanel::SetUp(int amountNeeded) {
    AzureOnlineManager* session = AzureOnlineManager::instance();
    if (session == nullptr) co_return;
    // The answers land in this record, which outlives the panel if need be.
    struct Quote {
        std::optional<int> gems;
        bool failed = false;
    };
    auto quote = std::make_shared<Quote>();
    engine::Task<> call = session->GetCoinsGemsConversionAsync(
        amountNeeded, [quote](std::int32_t gems) { quote->gems = gems; },
        [quote](const AzureOnlineManager::EndpointError&) { quote->failed = true; });
    co_await call;
    // The call can end with neither callback having set anything, so an empty price is tested as
    // well as the failure flag. The test is for presence: a price of 0 would pass.
    if (quote->failed || !quote->gems) co_return;
    _amountToBuy = *quote->gems;
    if (engine::Label* label = coinsAmount.Get()) label->SetText(std::to_string(amountNeeded));
    _itemToBuy = ConversionItem(amountNeeded, _amountToBuy);
    if (CurrencyAndIconUI* price = cost.Get()) price->LoadItemCost(_itemToBuy.get());
    // Set only after the labels and the item are ready, so the popup opens with its content in
    // place.
    _shouldShowPanel = true;
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ShowPanel(UIPanel::NotEnoughCurrencyBuyPopup);
}

void MainMenuNotEnoughCurrencyBuyUIPanel::OnBuyClick() {
    if (!_itemToBuy) return;
    // This copy shares ownership, so the item stays alive through the close and into the purchase,
    // whatever happens to the member.
    const auto item = _itemToBuy;
    Close();
    ShopUIBaseItem::StartPurchase(item, layoutContainer);
}

void MainMenuNotEnoughCurrencyBuyUIPanel::Close() {
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ClosePanel(UIPanel::NotEnoughCurrencyBuyPopup);
}
