/*
 * Tells the player what a purchase was short of. Init reads the shop item from the options and
 * switches on either the label naming the currency or the general one.
 */
#include "menus/shop/NotEnoughCurrencyPopup.h"

#include "frame/localization/LocalizationManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"

// Gems and gold have their own texts; other ids take their display name from the reward data, or
// stay as the raw id without it.
std::string NotEnoughCurrencyPopup::CurrencyName(const std::string& currencyId) {
    if (currencyId == "Currency_Gems") return LocalizationManager::Text("SHOP_GEMS");
    if (currencyId == "Currency_Gold") return LocalizationManager::Text("SHOP_GOLD");
    const IRewardDataSource* data = IRewardDataSource::Instance();
    return data ? data->GetCurrencyDetails(currencyId).displayName : currencyId;
}

void NotEnoughCurrencyPopup::Init(UIPanelOptionsPtr options) {
    // Options of another type, or none, give null here and lead to the general message.
    myOptions = std::dynamic_pointer_cast<NotEnoughCurrencyPopupOptions>(options);
    const auto& item = myOptions ? myOptions->shopItem : nullptr;
    const bool custom = item && item->inGameCostBundle && !item->inGameCostBundle->items.empty();
    if (engine::Label* label = customMessage.Get()) {
        label->gameObject()->SetActive(custom);
        if (custom) {
            // Only the first entry of the price is named.
            const std::string name = CurrencyName(item->inGameCostBundle->items.front().referenceId);
            const LocalizationManager* texts = LocalizationManager::instance();
            label->SetText(texts ? texts->GetStringF("NOT_ENOUGH_CURRENCY_CUSTOM", name) : name);
        }
    }
    if (engine::Label* label = genericMessage.Get()) label->gameObject()->SetActive(!custom);
}
