/*
 * Runs the shop screen from opening to closing. Init starts listening and begins a visit; once the
 * opening animation is over, the content is built from cached shop data, or a refresh is requested
 * first. A finished refresh raises an event, and that event starts the same build. The shopLoading
 * flag keeps those events from starting a second build during the first. Reset clears the screen
 * for its next opening, while OnDestroy only drops the listeners and ends a visit still open.
 */
#include "menus/economy/ShopUIPanel.h"

#include <memory>
#include <utility>

#include "engine/core/Templates.h"
#include "engine/crypto/Guid.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/tracking/ShopVisit.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "menus/economy/ShopUIPanelLargeItem.h"
#include "menus/economy/ShopUIPanelTab.h"
#include "meta/economy/PurchaseManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/GameplayManagerHost.h"

using Online::Server::Models::SectionDisplayMode;

ShopManager* ShopUIPanel::Shop() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->ShopManager() : nullptr;
}

void ShopUIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    // Listening starts before any load, since a load that asks for a refresh depends on the
    // finished event to build the content.
    StartRoutine(ListenRoutine());
    // Each opening gets its own id, which pairs the visit's Begin here with the End in Reset or
    // OnDestroy.
    currentShopMenuId = engine::Guid::NewGuid().ToString();
    // Without shop options the last place stays.
    if (auto shop = std::dynamic_pointer_cast<ShopUIPanelOptions>(options)) openLocation = shop->openLocation;
    ShopVisit::Begin(*currentShopMenuId);
    GlobalCallbacks::OnShopOpened.NotifyAction();
}

engine::Routine ShopUIPanel::ListenRoutine() {
    co_await engine::WaitUntil{[] { return Shop() != nullptr; }};
    // Drops the registrations of an earlier Init, so that one event does not call the panel twice.
    Unsubscribe();
    ShopManager* shop = Shop();
    // Remembers the manager that was subscribed to, since Unsubscribe must reach that one even if
    // Shop() later returns another or none. The handle has to be locked before use, so it does not
    // keep the manager alive.
    subscribedShop_ = std::static_pointer_cast<ShopManager>(shop->shared_from_this());
    shop->OnShopRefreshStarted.Register(
        EmptyVoidDelegate::Callback::Keyed(this, [this] { OnShopRefreshStarted(); }));
    shop->OnShopRefreshFinished.Register(
        EmptyVoidDelegate::Callback::Keyed(this, [this] { OnShopRefreshFinished(); }));
    GlobalCallbacks::OnCurrencyPurchaseFinished.Register(
        EmptyVoidDelegate::Callback::Keyed(this, [this] { OnCurrencyPurchaseFinished(); }));
    purchaseSubscribed_ = true;
}

void ShopUIPanel::Unsubscribe() {
    if (auto shop = subscribedShop_.lock()) {
        // The callback is matched by its key, this panel, so an empty body is enough to remove it.
        shop->OnShopRefreshStarted.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
        shop->OnShopRefreshFinished.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    }
    subscribedShop_.reset();
    // Has its own flag because the global callback does not depend on the shop manager and must be
    // removed even when that has gone.
    if (purchaseSubscribed_)
        GlobalCallbacks::OnCurrencyPurchaseFinished.Unregister(
            EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    purchaseSubscribed_ = false;
}

void ShopUIPanel::InAnimationFinished() {
    StartRoutine(LoadRoutine());
    if (BaseUIContainer* container = BaseUIContainer::instance()) {
        container->ShowPanel(UIPanel::BottomBar);
        container->ShowPanel(UIPanel::TopBar);
        container->ClosePanel(UIPanel::MainMenuBagsPanel);
    }
}

engine::Routine ShopUIPanel::LoadRoutine() {
    co_await engine::WaitUntil{[] { return Shop() != nullptr; }};
    ShopManager* shop = Shop();
    // Data exactly as old as the limit still counts as fresh; only older data is refreshed before
    // building.
    if (TimerUtility::CurrentTime() - shop->LastRefreshDt() > refreshRequiredTimespan) {
        ShowLoader(true);
        engine::Task<> refresh = shop->RefreshShopAsync();
        co_await refresh;
        // The content comes with the end-of-refresh event.
        co_return;
    }
    co_await LoadShopItemsFromDataCache();
}

engine::Routine ShopUIPanel::LoadShopItemsFromDataCache() {
    // Set before the first wait. Until it is cleared, the refresh handlers leave the loader alone
    // and start no second build.
    shopLoading = true;
    ShowLoader(true);
    if (engine::GameObject* go = shopContainer.Get()) go->SetActive(false);
    if (engine::GameObject* go = notAvailableContainer.Get()) go->SetActive(false);
    ClearContent();
    // Building waits for the purchase manager as well as the shop. Nothing after this wait
    // suspends, so the cache is read, the tiles are made and the flag is cleared in one go.
    co_await engine::WaitUntil{[] {
        const PurchaseManager* purchases = PurchaseManager::instance();
        return Shop() != nullptr && purchases != nullptr && purchases->IsLoaded();
    }};
    const auto cache = Shop()->GetShopDataCache();
    if (cache && cache->HasData()) LoadTabs();
    // Judged by the tiles really made: a cache whose sections were all skipped shows the
    // not-available container just as an empty one does.
    const bool built = !singleItems.empty() || !tabs.empty();
    if (engine::GameObject* go = shopContainer.Get()) go->SetActive(built);
    if (engine::GameObject* go = notAvailableContainer.Get()) go->SetActive(!built);
    ShowLoader(false);
    shopLoading = false;
}

// Walks the sections in the cache's order, which becomes their order on screen. A Single section
// gives one large tile per item and a Tile section one tab for the whole list; another mode, or a
// category that is missing or empty, adds nothing.
void ShopUIPanel::LoadTabs() {
    const auto cache = Shop()->GetShopDataCache();
    engine::Transform* parent = shopItemsContainer.Get();
    if (!cache || parent == nullptr) return;
    for (const auto& section : cache->shopSectionModeslList) {
        auto list = cache->categories.find(section.sectionId);
        if (list == cache->categories.end() || list->second.empty()) continue;
        if (section.displayMode == SectionDisplayMode::Single) {
            for (const auto& item : list->second) {
                engine::GameObject* go = engine::Templates::Instantiate(shopSingleItemPrefab, parent);
                auto* tile = go ? go->GetComponent<ShopUIPanelLargeItem>() : nullptr;
                if (tile == nullptr) continue;
                go->SetName(item->id);
                auto timer = cache->individualItemsTimers.find(item->id);
                // An item without a timer of its own is loaded with a null one.
                tile->LoadItem(item, timer == cache->individualItemsTimers.end() ? nullptr : timer->second);
                singleItems.emplace_back(tile);
            }
        } else if (section.displayMode == SectionDisplayMode::Tile) {
            engine::GameObject* go = engine::Templates::Instantiate(shopTabPrefab, parent);
            auto* tab = go ? go->GetComponent<ShopUIPanelTab>() : nullptr;
            if (tab == nullptr) continue;
            go->SetName(section.sectionId + "_Tab");
            tab->LoadSection(section, *cache);
            tabs.emplace_back(tab);
        }
    }
    // Added last so that it ends up below the content. It is in neither list, so it does not make
    // an empty shop look built.
    engine::Templates::Instantiate(shopBottomFillerPrefab, parent);
}

void ShopUIPanel::ClearContent() {
    // Clears through the parent rather than the lists, which also removes the bottom filler.
    if (engine::Transform* parent = shopItemsContainer.Get())
        for (int i = parent->childCount() - 1; i >= 0; --i)
            engine::Destroy(parent->GetChild(i)->gameObject());
    singleItems.clear();
    tabs.clear();
}

void ShopUIPanel::ShowLoader(bool shown) {
    if (engine::GameObject* go = loaderContainer.Get()) go->SetActive(shown);
}

void ShopUIPanel::OnShopRefreshStarted() {
    if (!shopLoading) ShowLoader(true);
}

void ShopUIPanel::OnShopRefreshFinished() {
    if (!shopLoading) StartRoutine(LoadShopItemsFromDataCache());
}

// A purchase changes only the counts, so the tiles are updated in place and not rebuilt.
void ShopUIPanel::OnCurrencyPurchaseFinished() {
    UpdateItemsState();
}

void ShopUIPanel::UpdateItemsState() {
    // The lists hold handles, and a tile destroyed in the meantime yields null and is skipped.
    for (const auto& item : singleItems)
        if (ShopUIPanelLargeItem* tile = item.Get()) tile->UpdateState();
    for (const auto& tab : tabs)
        if (ShopUIPanelTab* t = tab.Get()) t->UpdateState();
}

void ShopUIPanel::Reset() {
    ShowLoader(false);
    // The next opening shows nothing until its own load has built the content.
    if (engine::GameObject* go = shopContainer.Get()) go->SetActive(false);
    // Ends a pending wait for the manager as well as a half-finished build. Stopped before
    // Unsubscribe, the listening routine cannot register again afterwards.
    StopAllRoutines();
    Unsubscribe();
    ClearContent();
    // A build stopped above never reaches its own reset of the flag, and a flag left set would
    // make the next opening ignore finished refreshes.
    shopLoading = false;
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance())
        animations->SetAnimationSource(std::nullopt);
    GlobalCallbacks::OnShopClosed.NotifyAction();
    if (currentShopMenuId) ShopVisit::End(*currentShopMenuId);
    currentShopMenuId.reset();
}

void ShopUIPanel::OnDestroy() {
    Unsubscribe();
    // The id is still set only if the panel is destroyed without a Reset, so a visit is not ended
    // twice.
    if (currentShopMenuId) ShopVisit::End(*currentShopMenuId);
    BaseUIPanel::OnDestroy();
}
