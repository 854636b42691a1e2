/*
 * Fetches the shop from the server and keeps it as sorted lists with running countdowns.
 * RefreshShopAsync lets callers share one LoadShopInternal task, which on a valid reply clears the
 * item lists and fills them through LoadShopCache. OnLazyUpdate ticks the countdowns, and one that
 * ends empties the lists and asks for a new fetch, closing the loop. The two semaphores guard the
 * start of a fetch and the fetch itself.
 */
#include "meta/economy/ShopManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "frame/spine/TimerUtility.h"
#include "online/AzureSdk.h"

namespace {

using Online::Server::Models::SectionDisplayMode;

// A missing item or description counts as priority 0, so it sorts after negative priorities and
// before positive ones.
std::int32_t SortKey(const std::shared_ptr<Online::Server::Models::BaseShopItemModel>& item) {
    return item && item->description ? item->description->uiSortPriority : 0;
}

}  // namespace

void ShopManager::ShopData::AddShopItemToSection(std::shared_ptr<BaseShopItemModel> item) {
    if (!item) return;
    // The section id is copied out first, because the next line moves the item away. Its first
    // item creates the section's list.
    const std::string section = item->description ? item->description->section : std::string();
    categories[section].push_back(std::move(item));
}

// Lowest priority first: A with 2, B with 1 and C with 1 become B, C, A.
void ShopManager::ShopData::SortShopSections() {
    // Stable: items of equal priority keep the server's order, so the shop does not reshuffle on a reload.
    for (auto& [section, items] : categories)
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return SortKey(a) < SortKey(b); });
}

ShopManager::ShopManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {}

engine::Task<> ShopManager::RefreshShopAsync() {
    // Callers may drop the returned task, so the coroutine itself keeps the manager alive across
    // its waits.
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    OnShopRefreshStarted.NotifyAction();
    engine::Task<> fetch;
    engine::Task<> entering = loadShopRequestSemaphore.WaitAsync();
    auto entered = engine::WhenCompleted(entering);
    co_await entered;
    if (entering.IsCompletedSuccessfully()) {
        // The slot is held only while the shared task is chosen or started and is given back at
        // the end of this block. Holding it through the fetch would keep later callers from
        // joining.
        engine::SemaphoreSlot slot(loadShopRequestSemaphore);
        // A fetch that has ended but not been let go yet would hand back its old answer: start anew.
        if (!loadShopInternalTask.IsValid() || loadShopInternalTask.IsCompleted())
            loadShopInternalTask = LoadShopInternal();
        // The local copy is the fetch this caller waits for, even if the member is replaced
        // meanwhile.
        fetch = loadShopInternalTask;
    }
    // Waiting through WhenCompleted leaves a fault to be read from the task afterwards, so the
    // finished event is still raised.
    auto fetched = engine::WhenCompleted(fetch);
    co_await fetched;
    if (fetch.IsFaulted()) engine::Log::Error("The shop fetch failed: " + fetch.ErrorMessage());
    // Lets go of the shared task only if it is still this one. Say A and B share fetch 1: A clears
    // it, C starts fetch 2, then B resumes, sees another state and leaves fetch 2 alone.
    if (loadShopInternalTask.state() == fetch.state()) loadShopInternalTask = engine::Task<>();
    OnShopRefreshFinished.NotifyAction();
}

// Runs one fetch at a time and holds its slot until the lists are replaced. Without a client it
// ends quietly and the old lists stay.
engine::Task<> ShopManager::LoadShopInternal() {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    engine::Task<> entering = getShopInternalSemaphore.WaitAsync();
    auto entered = engine::WhenCompleted(entering);
    co_await entered;
    if (!entering.IsCompletedSuccessfully()) co_return;
    engine::SemaphoreSlot slot(getShopInternalSemaphore);
    if (!azureSdk) co_return;
    engine::Task<AsyncResponse<GetShopResult>> fetching =
        azureSdk->GetShopAsync(std::make_shared<Online::Server::Models::GetShopRequest>());
    auto fetched = engine::WhenCompleted(fetching);
    co_await fetched;
    // Only a valid reply replaces the lists: one failed refresh must not empty the shop.
    if (const std::shared_ptr<GetShopResult> shop = errorHandler.GetPayloadWithErrorHandling(fetching)) {
        ClearCache();
        LoadShopCache(*shop);
    }
}

std::shared_ptr<Online::Timer> ShopManager::NewTimer(std::int64_t seconds) {
    // Weak, because a countdown can be held elsewhere and must not keep the manager alive or call
    // it after its end.
    const std::weak_ptr<GameplayManagerComponent> self = weak_from_this();
    return Online::Timer::Start(seconds, [self] {
        if (const std::shared_ptr<GameplayManagerComponent> manager = self.lock())
            static_cast<ShopManager&>(*manager).OnShopItemTimerFinished();
    });
}

// Adds to the item lists without emptying them, so ClearCache has to run first or items would
// appear twice. The ShopData object is reused: holders of GetShopDataCache see the new content.
void ShopManager::LoadShopCache(const GetShopResult& shop) {
    if (!shopCache) shopCache = std::make_shared<ShopData>();
    ShopData& cache = *shopCache;
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    const Online::Server::Models::ShopProfile* shopProfile =
        profile && profile->gameProfile ? &profile->gameProfile->shopProfile : nullptr;

    const engine::DateTime now = TimerUtility::CurrentTime();
    // Only rotating sections with a saved expiry in the player's profile get a countdown.
    for (const ShopSection& section : shop.shopSections) {
        if (section.displayMode == SectionDisplayMode::Single || section.refreshInHours == 0 || !shopProfile)
            continue;
        auto save = shopProfile->recurrentShopSectionSavesDict.find(section.sectionId);
        if (save == shopProfile->recurrentShopSectionSavesDict.end()) continue;
        // Fractions are cut off: an expiry 90.7 seconds ahead gives a countdown of 90.
        const auto seconds = static_cast<std::int64_t>((save->second.expirationDate - now).TotalSeconds());
        cache.sectionTimers[section.sectionId] = NewTimer(seconds);
    }
    for (const auto& item : shop.permanentShopItems)
        cache.AddShopItemToSection(std::make_shared<Online::Server::Models::ShopPermanentItemModel>(item));
    for (const auto& item : shop.triggeredShopItems) {
        cache.AddShopItemToSection(std::make_shared<Online::Server::Models::ShopTriggeredItemModel>(item));
        if (!shopProfile) continue;
        auto save = shopProfile->shopItemsSaveDict.find(item.id);
        // A triggered item counts down only once activated, with the time from the player's save;
        // scheduled items below use the time in the reply.
        if (save != shopProfile->shopItemsSaveDict.end() && save->second.activationDate)
            cache.individualItemsTimers[item.id] = NewTimer(save->second.endsInSeconds);
    }
    for (const auto& item : shop.scheduledShopItems) {
        cache.AddShopItemToSection(std::make_shared<Online::Server::Models::ShopScheduledItemModel>(item));
        cache.individualItemsTimers[item.id] = NewTimer(item.endsInSeconds);
    }
    for (const auto& item : shop.recurrentShopItems)
        cache.AddShopItemToSection(std::make_shared<Online::Server::Models::ShopRecurrentItemModel>(item));

    cache.shopSectionModeslList = shop.shopSections;
    std::stable_sort(cache.shopSectionModeslList.begin(), cache.shopSectionModeslList.end(),
                     [](const ShopSection& a, const ShopSection& b) { return a.order < b.order; });
    cache.SortShopSections();
    cache.outOfGemsTable = shop.outOfGems;
    // Set only after a full load, so a failed refresh does not make old data look new.
    lastRefreshDt = TimerUtility::CurrentTime();
}

void ShopManager::ClearCache() {
    if (!shopCache) return;
    // Countdowns are stopped before they are dropped, since OnLazyUpdate may still hold copies of
    // them.
    for (const auto& [id, timer] : shopCache->individualItemsTimers)
        if (timer) timer->Stop();
    shopCache->individualItemsTimers.clear();
    shopCache->categories.clear();
}

void ShopManager::OnShopItemTimerFinished() {
    ClearCache();
    // No free slot means a fetch is just being started, and that one will refill the lists.
    if (loadShopRequestSemaphore.CurrentCount() > 0) {
        // Not awaited: the refresh keeps the manager alive and logs its own failure.
        engine::Task<> refreshing = RefreshShopAsync();
        (void)refreshing;
    }
}

// Drives the countdowns; before the first load there are none.
void ShopManager::OnLazyUpdate() {
    if (!shopCache) return;
    // Copies: a countdown's end empties the item countdowns while they are being ticked.
    std::vector<std::shared_ptr<Online::Timer>> timers;
    for (const auto& [id, timer] : shopCache->individualItemsTimers) timers.push_back(timer);
    for (const auto& [id, timer] : shopCache->sectionTimers) timers.push_back(timer);
    for (const std::shared_ptr<Online::Timer>& timer : timers)
        if (timer) timer->Update(true);
}
