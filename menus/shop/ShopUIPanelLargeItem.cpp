/*
 * Fills a stand-alone offer tile with an upper-cased title, a countdown and a layout picked from
 * the contents of its bundle. LoadItem moves the tile's timer subscription from the old timer to
 * the new one, then hands the item to the base class with a null timer, so the countdown is driven
 * from here. Timer updates run WriteTimer, and OnDisable drops the subscription on disable, on
 * destroy and before a new item's timer is taken.
 */
#include "menus/shop/ShopUIPanelLargeItem.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"

using Online::Server::Models::BundleItemType;
using Online::Server::Models::CurrencyType;
using Online::Server::Models::RarityType;

// A null item leaves the title, the timer and the subscription as they were, yet is still passed
// on to the base class.
void ShopUIPanelLargeItem::LoadItem(ItemPtr item, std::shared_ptr<Online::Timer> itemTimer) {
    if (item) {
        if (engine::Label* label = title.Get()) {
            const std::string id = item->description && !item->description->titleId.empty()
                                       ? item->description->titleId
                                       : std::string("SHOP_SPECIAL_OFFER");
            std::string text = LocalizationManager::Text(id);
            // toupper is defined only for unsigned char values and EOF, so the lambda takes
            // unsigned char; a plain char above 127 could arrive negative.
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            label->SetText(text);
        }
        // Has to come before itemTimer_ is replaced, because it unregisters from the timer held at
        // that moment.
        OnDisable();
        itemTimer_ = std::move(itemTimer);
        if (engine::Label* label = timer.Get()) label->gameObject()->SetActive(itemTimer_ != nullptr);
        if (itemTimer_) {
            WriteTimer();
            itemTimer_->OnTimerUpdate.Register(
                Online::Timer::TimerUpdate::Callback::Keyed(this, [this](Online::Timer*) { WriteTimer(); }));
        }
    }
    ShopUIBaseItem::LoadItem(std::move(item), nullptr);
}

void ShopUIPanelLargeItem::WriteTimer() {
    if (engine::Label* label = timer.Get(); label && itemTimer_)
        label->SetText(itemTimer_->GetRemainingSecondsFormatted());
}

// The registered callback captures this, so it must leave the timer before the object goes.
// Removal goes by the key, which is why an empty lambda is enough here.
void ShopUIPanelLargeItem::OnDisable() {
    if (!itemTimer_) return;
    itemTimer_->OnTimerUpdate.Unregister(
        Online::Timer::TimerUpdate::Callback::Keyed(this, [](Online::Timer*) {}));
}

void ShopUIPanelLargeItem::LoadLayout(const std::string& bundleId) {
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto config = data ? data->GameConfig() : nullptr;
    const auto* bundle = RewardConfigLookup::FindBundle(config.get(), bundleId);
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    if (bundle == nullptr || registry == nullptr) return;
    // The size test keeps all_of from passing on an empty bundle, so exactly one entry is judged:
    // a shard currency of Character rarity. Such a bundle takes the special offer layout if the
    // registry names one; a bundle of three entries asks for GetShopItemLayout(3).
    const bool singleCharacter = bundle->items.size() == 1 &&
                                 std::all_of(bundle->items.begin(), bundle->items.end(), [&](const auto& e) {
                                     if (e.type != BundleItemType::Currency || data == nullptr) return false;
                                     const CurrencyDetails details = data->GetCurrencyDetails(e.referenceId);
                                     return details.currencyType == CurrencyType::ShardCurrency &&
                                            details.rarityType == RarityType::Character;
                                 });
    const std::string name = singleCharacter && !registry->GetCharacterSpecialOfferLayout().empty()
                                 ? registry->GetCharacterSpecialOfferLayout()
                                 : registry->GetShopItemLayout(static_cast<int>(bundle->items.size()));
    ShowLayout(name, *bundle);
}

// The localized text receives the cap first and the remainder second. The fallback has them the
// other way round: 2 purchased with a cap of 5 reads "3/5".
void ShopUIPanelLargeItem::SetPurchaseCap(std::int32_t purchased, std::int32_t cap) {
    engine::Label* label = purchaseCapText.Get();
    const LocalizationManager* texts = LocalizationManager::instance();
    if (label == nullptr) return;
    label->SetText(texts ? texts->GetStringF("SHOP_PURCHASE_CAP_REMAINING", std::to_string(cap),
                                             std::to_string(cap - purchased))
                         : std::to_string(cap - purchased) + "/" + std::to_string(cap));
}
