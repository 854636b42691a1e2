/*
 * Lists the cached shop items by category, each with a button that starts its purchase. Loading
 * clears the rows and starts a routine that refreshes the shop and then lists the cache. If the
 * tab is still inactive, the load is only noted and OnEnable starts it.
 */
#include "menus/shell/DebugUIPanelShopTab.h"

#include <cctype>
#include <memory>

#include "engine/ui/RichText.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "menus/shell/DebugUIPanelRow.h"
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

}  // namespace

void DebugUIPanelShopTab::LoadInfo() {
    DebugUIPanelRow::Clear(rowContainer.Get());
    // A refresh still under way is stopped, so that two routines don't both end in List.
    if (loading_.IsRunning()) StopRoutine(loading_);
    pending_ = !isActiveAndEnabled();
    if (!pending_) loading_ = StartRoutine(RefreshAndList());
}

void DebugUIPanelShopTab::OnEnable() {
    if (!pending_) return;
    pending_ = false;
    loading_ = StartRoutine(RefreshAndList());
}

engine::Routine DebugUIPanelShopTab::RefreshAndList() {
    if (ShopManager* shop = Shop()) {
        // The spinner object lives until the end of this block, so it spans the wait but not the
        // listing.
        ServerCallSpinner spinner(true);
        engine::Task<> refresh = shop->RefreshShopAsync();
        // The lambda may hold refresh by reference because the task is a local of this suspended
        // routine and stays in place until the wait ends.
        co_await engine::WaitUntil{[&refresh] { return refresh.IsCompleted(); }};
    }
    List();
}

void DebugUIPanelShopTab::List() {
    engine::Transform* parent = rowContainer.Get();
    DebugUIPanelRow::Clear(parent);
    ShopManager* shop = Shop();
    const auto cache = shop ? shop->GetShopDataCache() : nullptr;
    if (!cache) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto config = online ? online->GameConfig() : nullptr;
    for (const auto& [category, items] : cache->categories) {
        std::string header = category;
        // The cast to unsigned char matters because toupper is undefined for negative char values,
        // which non-ASCII bytes can be. A key "gems" becomes "GEMS".
        for (char& c : header) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, parent))
            row->Load(engine::RichText::Escape(header), "", nullptr);
        for (const auto& item : items) {
            DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, parent);
            if (row == nullptr || !item) continue;
            const std::string text = engine::RichText::Escape("ID: " + item->id + "  BID: " + item->bundleId);
            // A tap can come long after this loop, so the action keeps an engine reference that it
            // tests again, not the raw row pointer. It also shares ownership of the item, which
            // therefore survives a replaced cache.
            engine::Ref<DebugUIPanelRow> rowRef(row);
            std::shared_ptr<Online::Server::Models::BaseShopItemModel> bought = item;
            row->Load(
                text,
                engine::RichText::Escape(
                    ShopItemModelExtensions::GetDebugBuyButtonLabel(item.get(), config.get())),
                [rowRef, bought] {
                    DebugUIPanelRow* source = rowRef.Get();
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
