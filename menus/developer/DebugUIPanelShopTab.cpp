/*
 * Refreshes the shop from the server, lists its items by category and starts a purchase from an
 * item's button. LoadInfo clears the rows and starts RefreshAndList, which waits for the refresh
 * and then calls List. List reads the shop manager's cache and joins each item with the player's
 * save of it to describe its time left and purchase count.
 */
#include "menus/developer/DebugUIPanelShopTab.h"

#include <cctype>
#include <memory>

#include "engine/text/CompositeFormat.h"
#include "engine/ui/RichText.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "menus/developer/DebugUIPanelRow.h"
#include "meta/economy/PurchaseManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/ProfileHelpers/ShopItemModelExtensions.h"
#include "online/session/AzureOnlineManager.h"

namespace DebugUI {

namespace {

ShopManager* Shop() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->ShopManager() : nullptr;
}

using namespace Online::Server::Models;

// The player's save of the item: its own, else the one of a rotating section.
const ShopItemSave* SaveOf(const GameProfile* profile, const std::string& itemId) {
    if (profile == nullptr) return nullptr;
    const ShopProfile& shop = profile->shopProfile;
    // The result points into the profile's own dictionaries, so the caller has to hold the profile
    // for as long as it uses the save.
    if (auto it = shop.shopItemsSaveDict.find(itemId); it != shop.shopItemsSaveDict.end()) return &it->second;
    for (const auto& [section, saves] : shop.recurrentShopSectionSavesDict)
        if (auto it = saves.shopItemsSaveDict.find(itemId); it != saves.shopItemsSaveDict.end())
            return &it->second;
    return nullptr;
}

}  // namespace

// The text depends on the item's model type. A triggered item takes its time from the player's
// save, so without a save, an activation date or at least one second left it reads "Ends in --".
std::string DebugUIPanelShopTab::ExpiresInText(const BaseShopItemModel& item, const ShopItemSave* save) {
    if (dynamic_cast<const ShopTriggeredItemModel*>(&item) != nullptr) {
        if (save != nullptr && save->activationDate && save->endsInSeconds >= 1)
            return "Ends in " + TimerUtility::FormatSeconds(save->endsInSeconds, false);
        return "Ends in --";
    }
    // A scheduled item carries its time in the model and shows plain seconds: 90 gives "Ends in
    // 90".
    if (const auto* scheduled = dynamic_cast<const ShopScheduledItemModel*>(&item))
        return "Ends in " + std::to_string(scheduled->endsInSeconds);
    if (dynamic_cast<const ShopRecurrentItemModel*>(&item) != nullptr) return "Ends in 100";
    return "Ends in --";
}

// With a cap of 5, no save gives "Purchased 0/5" and a save with two purchases "Purchased 2/5".
// Items without a cap show dashes, even if there is a save.
std::string DebugUIPanelShopTab::PurchaseCountText(const BaseShopItemModel& item, const ShopItemSave* save) {
    const auto* capped = dynamic_cast<const CappedShopItemModel*>(&item);
    if (capped == nullptr) return "Purchased -/-";
    if (save == nullptr) return engine::Format("Purchased 0/{0}", capped->purchaseCap);
    return engine::Format("Purchased {0}/{1}", save->purchaseCount, capped->purchaseCap);
}

void DebugUIPanelShopTab::LoadInfo() {
    // Cleared at once, so the old rows do not stay on screen during the refresh.
    DebugUIPanelRow::Clear(rowContainer.Get());
    engine::Ref<DebugUIPanelShopTab> self(this);
    StartWhenShown([self] { return self.Get()->RefreshAndList(); });
}

engine::Routine DebugUIPanelShopTab::RefreshAndList() {
    if (ShopManager* shop = Shop()) {
        ServerCallSpinner spinner(true);
        engine::Task<> refresh = shop->RefreshShopAsync();
        // Waits for the end of the refresh without asking whether it succeeded; List then shows
        // what the cache holds.
        co_await engine::WaitUntil{[&refresh] { return refresh.IsCompleted(); }};
    }
    List();
}

void DebugUIPanelShopTab::List() {
    engine::Transform* parent = rowContainer.Get();
    // Cleared again because a second LoadInfo may have filled the list while this refresh was
    // waiting; without this the items would appear twice.
    DebugUIPanelRow::Clear(parent);
    ShopManager* shop = Shop();
    const auto cache = shop ? shop->GetShopDataCache() : nullptr;
    if (!cache) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto config = online ? online->GameConfig() : nullptr;
    const auto profile = online ? online->GameProfile() : nullptr;
    for (const auto& [category, items] : cache->categories) {
        std::string header = category;
        // The cast to unsigned char matters: toupper is undefined for negative values other than
        // EOF, which a plain char can hold for non-ASCII bytes.
        for (char& c : header) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, parent))
            row->Load(engine::RichText::Escape(header), "", nullptr);
        for (const auto& item : items) {
            DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, parent);
            if (row == nullptr || !item) continue;
            // May be null for an item the player has no save of; both text helpers accept that.
            const ShopItemSave* save = SaveOf(profile.get(), item->id);
            const std::string text = engine::RichText::Escape("ID: " + item->id) + "\n" +
                                     engine::RichText::Escape("BID: " + item->bundleId) + "\n" +
                                     ExpiresInText(*item, save) + "  " + PurchaseCountText(*item, save);
            // The tap comes after List has returned, so the callback holds the row through a Ref
            // it can check, and shares ownership of the item so that a replaced cache does not
            // take it away.
            engine::Ref<DebugUIPanelRow> rowRef(row);
            std::shared_ptr<Online::Server::Models::BaseShopItemModel> bought = item;
            row->Load(
                text,
                engine::RichText::Escape(
                    ShopItemModelExtensions::GetDebugBuyButtonLabel(item.get(), config.get())),
                [rowRef, bought] {
                    DebugUIPanelRow* source = rowRef.Get();
                    // The animation source is set before the purchase starts, so it is in place
                    // for whatever the purchase sets off. If the row, its label or the animations
                    // manager is absent, this is skipped and the purchase still goes ahead.
                    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance();
                        animations && source && source->buttonLabel)
                        animations->SetAnimationSource(source->buttonLabel.Get()->transform()->position());
                    if (PurchaseManager* purchases = PurchaseManager::instance())
                        purchases->StartPurchase(bought);
                });
        }
    }
}

}  // namespace DebugUI
