/*
 * Draws one shop tile and starts the purchase of its item. LoadItem keeps the item and fills the
 * price, layout, tag and purchase cap; UpdateState later redraws just the cap. OnClick either buys
 * at once or opens one of three confirmation popups, picked by what the bundle holds. The popup's
 * answer ends in StartPurchase or in a cancel, and neither uses the tile. Bundles and purchase
 * counts are looked up when needed rather than stored here.
 */
#include "menus/economy/ShopUIBaseItem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/UiRefs.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "menus/economy/ConfirmBagPurchaseUIPanel.h"
#include "menus/economy/ConfirmCoinPurchaseUIPanel.h"
#include "menus/economy/ConfirmSingleItemPurchaseUIPanel.h"
#include "menus/economy/ShopItemLayout.h"
#include "meta/economy/PurchaseManager.h"

using Online::Server::Models::BundleItemType;
using Online::Server::Models::BundleModel;
using Online::Server::Models::CappedShopItemModel;
using Online::Server::Models::RarityType;
using PurchaseType = Online::Server::Models::BaseShopItemModel::PurchaseType;

namespace {

std::string Upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The result is a plain pointer with no hold on the config, so callers use it at once; OnClick
// keeps it out of its callback.
const BundleModel* FindBundle(const std::string& bundleId) {
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto config = data ? data->GameConfig() : nullptr;
    return RewardConfigLookup::FindBundle(config.get(), bundleId);
}

}  // namespace

// Empty text tells LoadTag to hide the tag. Only "4xValue" has a translation; another tag is shown
// in capitals as it stands, so "new" becomes "NEW".
std::string ShopUIBaseItem::TagText(const std::string& tag) {
    if (tag.empty()) return std::string();
    if (tag == "4xValue") return LocalizationManager::Text("SHOP_TAG_4X_VALUE");
    return Upper(tag);
}

void ShopUIBaseItem::LoadTag(const BaseShopItemModel& item) {
    const std::string text = TagText(item.description ? item.description->tag : std::string());
    ui_refs::SetActive(tagContainer, !text.empty());
    if (engine::Label* label = tagText.Get(); label && !text.empty()) label->SetText(text);
}

void ShopUIBaseItem::LoadItem(ItemPtr item, std::shared_ptr<Online::Timer> itemTimer) {
    (void)itemTimer;
    myItem = std::move(item);
    if (!myItem) return;
    if (CurrencyAndIconUI* price = cost.Get()) {
        // The desktop build has no real-money store: such items say so and cannot be bought.
        if (myItem->purchaseType == PurchaseType::Iap)
            price->SetTextId("SHOP_NOT_AVAILABLE");
        else
            price->LoadItemCost(myItem.get());
    }
    LoadLayout(myItem->bundleId);
    LoadTag(*myItem);
    LoadPurchaseCap(*myItem);
    // The cap code above never enables the button, but this still comes last so that a real-money
    // item ends up disabled whatever its cap says.
    if (myItem->purchaseType == PurchaseType::Iap) {
        if (engine::Button* button = buyButton.Get()) button->SetInteractable(false);
        ui_refs::SetActive(buyButtonOverlay, true);
    }
}

// Rereads the purchase count after a purchase; the price, layout and tag do not depend on it and
// stay as they are.
void ShopUIBaseItem::UpdateState() {
    if (myItem) LoadPurchaseCap(*myItem);
}

void ShopUIBaseItem::ShowLayout(const std::string& templateName, const BundleModel& bundle) {
    engine::Transform* parent = layoutContainer.Get();
    if (templateName.empty() || parent == nullptr) return;
    engine::GameObject* go = engine::Templates::Instantiate(templateName, parent);
    if (go == nullptr) return;
    // A template without a ShopItemLayout still appears, only unfilled.
    if (auto* layout = go->GetComponent<ShopItemLayout>()) layout->LoadBundleItems(bundle);
}

void ShopUIBaseItem::LoadLayout(const std::string& bundleId) {
    const BundleModel* bundle = FindBundle(bundleId);
    if (bundle == nullptr) return;
    // The tile's own template wins and the registry's is the fallback. With neither, the name
    // stays empty and ShowLayout does nothing.
    std::string name = layoutTemplate;
    if (name.empty())
        if (const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance())
            name = registry->GetTabItemLayout();
    ShowLayout(name, *bundle);
}

// Looks in the shop-wide saves first, then in each recurrent section, and returns the first match
// without adding counts together. No profile or no save means 0, so the full cap is still open.
std::int32_t ShopUIBaseItem::PurchasesMade(const std::string& itemId) {
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto profile = data ? data->GetGameProfile() : nullptr;
    if (!profile) return 0;
    const auto& shop = profile->shopProfile;
    if (auto it = shop.shopItemsSaveDict.find(itemId); it != shop.shopItemsSaveDict.end())
        return it->second.purchaseCount;
    for (const auto& [sectionId, section] : shop.recurrentShopSectionSavesDict) {
        (void)sectionId;
        if (auto it = section.shopItemsSaveDict.find(itemId); it != section.shopItemsSaveDict.end())
            return it->second.purchaseCount;
    }
    return 0;
}

void ShopUIBaseItem::LoadPurchaseCap(const BaseShopItemModel& item) {
    const auto* capped = dynamic_cast<const CappedShopItemModel*>(&item);
    if (capped == nullptr) {
        ui_refs::SetActive(purchaseCapContainer, false);
        return;
    }
    // A cap of one shows a fixed text in place of the counter, so the count is not looked up.
    if (capped->purchaseCap == 1) {
        ui_refs::SetActive(singlePurchaseText, true);
        if (engine::Label* label = purchaseCapText.Get()) label->gameObject()->SetActive(false);
    } else {
        // With a cap of 5 and 3 purchases, 2 are left and the button is untouched. With 5
        // purchases 0 are left and it goes off, as it does if the saved count exceeds the cap.
        const std::int32_t purchases = PurchasesMade(item.id);
        SetPurchaseCap(purchases, capped->purchaseCap);
        ui_refs::SetActive(singlePurchaseText, false);
        if (engine::Label* label = purchaseCapText.Get()) label->gameObject()->SetActive(true);
        // Never turned back on: a used-up cap stays off until the shop is rebuilt.
        if (capped->purchaseCap - purchases <= 0) {
            if (engine::Button* button = buyButton.Get()) button->SetInteractable(false);
            ui_refs::SetActive(buyButtonOverlay, true);
        }
    }
    ui_refs::SetActive(purchaseCapContainer, true);
}

// Shows what is left, not what was bought: 3 of 5 gives "2/5". A localized text receives the same
// two numbers, left first and cap second.
void ShopUIBaseItem::SetPurchaseCap(std::int32_t purchased, std::int32_t cap) {
    engine::Label* label = purchaseCapText.Get();
    if (label == nullptr) return;
    const std::int32_t left = cap - purchased;
    const LocalizationManager* texts = LocalizationManager::instance();
    if (purchaseCapTextId.empty() || texts == nullptr)
        label->SetText(std::to_string(left) + "/" + std::to_string(cap));
    else
        label->SetText(texts->GetStringF(purchaseCapTextId, std::to_string(left), std::to_string(cap)));
}

// Called from the popup's callback without a tile, so it may use nothing but its arguments.
void ShopUIBaseItem::StartPurchase(const ItemPtr& item, const engine::Ref<engine::Transform>& flyInSource) {
    if (!item) return;
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance()) {
        // The source is set before the purchase starts. If its transform has gone, the position is
        // cleared, so one left by an earlier purchase is not reused.
        if (const engine::Transform* source = flyInSource.Get())
            animations->SetAnimationSource(source->position());
        else
            animations->SetAnimationSource(std::nullopt);
    }
    if (PurchaseManager* purchases = PurchaseManager::instance()) purchases->StartPurchase(item);
}

void ShopUIBaseItem::OnClick() {
    // The type is tested as well as the button, because the button reference may be absent and
    // then could not block the click.
    if (!myItem || myItem->purchaseType == PurchaseType::Iap) return;
    if (const engine::Button* button = buyButton.Get(); button && !button->interactable()) return;
    // The answer may come after a refresh has rebuilt the shop: it keeps the item and a weak handle of the
    // fly-in source, so the purchase goes through without this tile.
    const ItemPtr item = myItem;
    const engine::Ref<engine::Transform> source = layoutContainer;
    // Only in-game currency purchases ask for confirmation; the other types that get this far
    // start directly.
    if (item->purchaseType != PurchaseType::Ingame) {
        StartPurchase(item, source);
        return;
    }
    const BundleModel* bundle = FindBundle(item->bundleId);
    // With no bundle to describe or no container to show a popup, the click ends here, so nothing
    // is bought unconfirmed.
    if (bundle == nullptr) return;
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) return;
    auto answer = [item, source](bool confirmed) {
        if (confirmed)
            StartPurchase(item, source);
        else if (PurchaseManager* purchases = PurchaseManager::instance())
            purchases->CancelPurchase(item);  // reported as a purchase the player called off
    };
    // Picks the popup. A single gold entry gets the coin popup, and a single currency entry that
    // stands for gear or a character gets the item popup. Everything else falls through to the bag
    // popup, including bundles of several entries and single currencies of another kind.
    if (bundle->items.size() == 1 && bundle->items.front().type == BundleItemType::Currency) {
        const auto& entry = bundle->items.front();
        if (entry.referenceId == "Currency_Gold") {
            auto options = std::make_shared<ConfirmCoinPurchaseUIPanelOptions>();
            options->amount = ShopItemLayout::AsInt(entry);
            options->shopItem = item;
            options->callback = answer;
            container->ShowPanel(UIPanel::ConfirmCoinPurchasePopup, options);
            return;
        }
        const IRewardDataSource* data = IRewardDataSource::Instance();
        if (data != nullptr) {
            const CurrencyDetails details = data->GetCurrencyDetails(entry.referenceId);
            // ConfirmSingleItemPurchaseUIPanel accepts these two types and no other, so a type
            // added here must be added there too.
            if (details.rarityType == RarityType::Gear || details.rarityType == RarityType::Character) {
                auto options = std::make_shared<ConfirmSingleItemPurchaseUIPanelOptions>();
                options->itemId = details.itemId;
                options->itemType = details.rarityType;
                options->shopItem = item;
                options->callback = answer;
                container->ShowPanel(UIPanel::ConfirmItemPurchasePopup, options);
                return;
            }
        }
    }
    auto options = std::make_shared<ConfirmBagPurchaseUIPanelOptions>();
    options->shopItem = item;
    options->callback = answer;
    container->ShowPanel(UIPanel::ConfirmBagPurchasePopup, options);
}
