#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"
#include "frame/spine/CallbackGenerics.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/models/RequestRecords.h"
#include "online/models/ShopRecords.h"
#include "online/models/TimerRecords.h"

// The client's copy of the shop: the offered items by section, each list sorted for display, the sections in
// display order, the out-of-gems table, and countdowns for time-limited items and rotating sections. Any
// number of callers may ask for a refresh; they share one fetch of "/game/get-shop", and each gets its own
// started and finished events. A failed fetch keeps the lists it had (the error handler shows its popup); a
// finished countdown empties the item lists and fetches again. Made by the hub with std::make_shared. Main
// thread only.
class ShopManager : public GameplayManagerComponent {
public:
    using BaseShopItemModel = Online::Server::Models::BaseShopItemModel;
    using ShopSection = Online::Server::Models::ShopSection;
    using OutOfGemsEntry = Online::Server::Models::OutOfGemsEntry;
    using GetShopResult = Online::Server::Models::GetShopResult;

    class ShopData {
    public:
        // Section id -> items of that section (the concrete item classes), sorted by uiSortPriority, equal
        // keys in the server's order.
        engine::OrderedMap<std::string, std::vector<std::shared_ptr<BaseShopItemModel>>> categories;
        engine::OrderedMap<std::string, std::shared_ptr<Online::Timer>> sectionTimers;
        engine::OrderedMap<std::string, std::shared_ptr<Online::Timer>> individualItemsTimers;
        std::vector<ShopSection> shopSectionModeslList;  // by order, equal keys in the server's order
        std::vector<OutOfGemsEntry> outOfGemsTable;

        // Some section has items.
        bool HasData() const { return !categories.empty(); }
        void AddShopItemToSection(std::shared_ptr<BaseShopItemModel> item);
        void SortShopSections();
    };

    ShopManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    EmptyVoidDelegate OnShopRefreshStarted;
    EmptyVoidDelegate OnShopRefreshFinished;

    // The one way to (re)load the shop; it joins a fetch that runs. Callers may wait or not.
    engine::Task<> RefreshShopAsync();
    // Null until the first successful load.
    std::shared_ptr<ShopData> GetShopDataCache() const { return shopCache; }
    // When the shop last loaded; the minimum date before it has.
    engine::DateTime LastRefreshDt() const { return lastRefreshDt; }

    // A countdown of an item or section ended: the item lists go, and a fetch starts unless one is being
    // started.
    void OnShopItemTimerFinished();
    // Stops and drops the item countdowns and empties the item lists; the sections, their countdowns and the
    // out-of-gems table stay until the next load.
    void ClearCache();
    // One fetch; a valid reply replaces the lists.
    engine::Task<> LoadShopInternal();
    void LoadShopCache(const GetShopResult& shop);

protected:
    void OnLazyUpdate() override;

private:
    engine::Task<> RefreshShopRun();
    std::shared_ptr<Online::Timer> NewTimer(std::int64_t seconds);

    engine::DateTime lastRefreshDt = engine::DateTime::MinValue();
    std::shared_ptr<ShopData> shopCache;
    engine::AsyncSemaphore loadShopRequestSemaphore{1, 1};
    engine::AsyncSemaphore getShopInternalSemaphore{1, 1};
    engine::Task<> loadShopInternalTask;
};
