/*
 * Keeps a local copy of the profile's bags, keyed by guid, with a countdown for each unlocking bag
 * and one for the next free bag. A profile event merges the server's bags into the cache,
 * refreshes timers and prices, and then tells listeners if something relevant changed. Lazy
 * updates advance the countdowns between events, and a countdown that ends requests a refresh
 * whose profile comes back through the same event. Player actions share one send path that admits
 * a single call per bag at a time.
 */
#include "meta/economy/BagsManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "online/AzureSdk.h"

namespace {

using Online::Server::Models::BagUnlockSettings;

constexpr std::int64_t kMaxBagSlots = 64;

}  // namespace

// The mark is taken when no other call of the same bag holds it; it goes with the call's frame.
class BagsManager::CallMark {
public:
    CallMark(BagsManager& manager, std::string bagId) : manager_(manager), bagId_(std::move(bagId)) {
        // The insert fails when the guid is already in the set. The result is remembered so that
        // the destructor of a dropped call does not erase the mark of the call still running.
        taken_ = manager_.callsInFlight.insert(bagId_).second;
        if (!taken_)
            engine::Log::Warning("A call for bag \"" + bagId_ + "\" is under way; the new one is dropped");
    }
    ~CallMark() {
        if (taken_) manager_.callsInFlight.erase(bagId_);
    }
    CallMark(const CallMark&) = delete;
    CallMark& operator=(const CallMark&) = delete;

    bool Taken() const { return taken_; }

private:
    BagsManager& manager_;
    std::string bagId_;
    bool taken_ = false;
};

BagsManager::BagsManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {
    // Takes over a profile that is already cached, since the event registered below reports later
    // updates only.
    OnProfileRefresh();
    if (this->azureSdk) {
        this->azureSdk->OnUserProfileCacheUpdated.Register<&BagsManager::OnProfileRefresh>(this);
        listening = true;
    }
}

BagsManager::~BagsManager() {
    if (listening && azureSdk)
        azureSdk->OnUserProfileCacheUpdated.Unregister<&BagsManager::OnProfileRefresh>(this);
}

void BagsManager::Finalize() {
    if (listening && azureSdk)
        azureSdk->OnUserProfileCacheUpdated.Unregister<&BagsManager::OnProfileRefresh>(this);
    // Cleared so that the destructor does not unregister a second time.
    listening = false;
    // Countdowns that screens still hold no longer reach the manager.
    lifeToken.reset();
    GameplayManagerComponent::Finalize();
}

// The result points into the cached profile and does not own it. Use it at once and do not hold it
// across a co_await, where a new profile may replace the old one.
const BagsManager::BagsProfile* BagsManager::CachedBags() const {
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    return profile && profile->gameProfile ? &profile->gameProfile->bagsProfile : nullptr;
}

std::shared_ptr<const BagUnlockSettings> BagsManager::SettingsOf(const std::string& bundleId) const {
    const auto& config = azureSdk ? azureSdk->GameConfigCache() : nullptr;
    if (!config || !config->bagsConfig) return nullptr;
    auto settings = config->bagsConfig->unlockSettings.find(bundleId);
    if (settings == config->bagsConfig->unlockSettings.end()) return nullptr;
    // A copy, so a bag's settings outlive a replaced configuration. They are looked up when the
    // bag enters the cache and are not looked up again on later profile events.
    return std::make_shared<const BagUnlockSettings>(settings->second);
}

std::shared_ptr<Online::Timer> BagsManager::NewTimer(std::int64_t seconds) {
    // The timer is shared and can outlive the manager, so the callback tests the weak token before
    // it touches this. The token expires when Finalize resets lifeToken or the manager is
    // destroyed.
    return Online::Timer::Start(seconds, [this, token = std::weak_ptr<int>(lifeToken)] {
        if (!token.expired()) OnBagTimeFinish();
    });
}

// Without a cached profile the present bags stay as they are. Both updates run before their
// results are combined, so a change in the first does not skip the second, and listeners are told
// last, when caches, timers and prices agree.
void BagsManager::OnProfileRefresh() {
    const BagsProfile* bags = CachedBags();
    if (bags == nullptr) return;
    const bool bagsChanged = UpdateBagsCache(*bags);
    const bool freeBagsChanged = UpdateFreeBags(*bags);
    UpdateTimers();
    if (bagsChanged || freeBagsChanged) OnBagsChanged.NotifyAction();
}

void BagsManager::OnLazyUpdate() {
    UpdateTimers();
}

void BagsManager::UpdateTimers() {
    // Copies: a countdown's end starts a request, and nothing it does may pull the timers from under us.
    if (const std::shared_ptr<Online::Timer> freeBag = freeBagTimer) freeBag->Update(true);
    // Bags without a timer pass through here too, and get the full configured cost.
    for (const std::shared_ptr<BagData>& bag : GetAllBags()) {
        const std::shared_ptr<Online::Timer> timer = bag->timer;
        if (timer) timer->Update(false);
        // Listeners of the countdown see the new price in the same tick.
        bag->SetUnlockCost();
        if (timer) timer->TriggerUpdateEvent();
    }
}

// Works in two passes: bags the profile no longer lists are dropped, then listed ones are added or
// updated. Returns true when a bag came or went or its countdown changed state; a mere change in
// seconds left does not count.
bool BagsManager::UpdateBagsCache(const BagsProfile& bagsProfile) {
    bool changed = false;
    const auto& bags = bagsProfile.bags;
    const auto modelOf = [&bags](const std::string& guid) -> const BagModel* {
        for (const auto& [slot, bag] : bags)
            if (bag.guid == guid) return &bag;
        return nullptr;
    };

    // Ids are collected first because erasing from the map inside the range loop would invalidate
    // its iterator.
    std::vector<std::string> removals;
    for (const auto& [id, data] : bagDataCache) {
        const BagModel* match = bags.empty() ? nullptr : modelOf(id);
        if (match == nullptr) {
            removals.push_back(id);
            changed = true;
        } else if (data->timer) {
            data->timer->SetDuration(match->secondsToUnlock).Start();
        }
    }
    for (const std::string& id : removals) {
        auto entry = bagDataCache.find(id);
        if (entry == bagDataCache.end()) continue;
        // Screens may still share this timer after the entry is gone, so it is stopped rather than
        // left counting for a bag that no longer exists.
        if (entry->second->timer) entry->second->timer->Stop();
        bagDataCache.erase(id);
    }
    if (bags.empty()) return changed;

    for (const auto& [slot, bag] : bags) {
        auto entry = bagDataCache.find(bag.guid);
        if (entry == bagDataCache.end()) {
            auto data = std::make_shared<BagData>();
            data->bagModel = std::make_shared<BagModel>(bag);
            data->unlockSettings = SettingsOf(bag.bundleId);
            // A locked bag gets no timer; a later pass creates one when the server reports it as
            // unlocking.
            if (bag.isUnlocking) data->timer = NewTimer(bag.secondsToUnlock);
            data->slot = slot;
            data->SetUnlockCost();
            bagDataCache[bag.guid] = std::move(data);
            changed = true;
            continue;
        }
        BagData& data = *entry->second;
        using State = Online::Timer::State;
        const bool wasUnlocking = data.bagModel && data.bagModel->isUnlocking && data.timer;
        const bool wasRunning = wasUnlocking && data.timer->state == State::Running;
        const bool wasFinished = wasUnlocking && data.timer->state == State::Stopped;
        // In place, so screens holding the model see the server's word.
        if (data.bagModel)
            *data.bagModel = bag;
        else
            data.bagModel = std::make_shared<BagModel>(bag);
        // An existing timer is restarted with the server's seconds instead of being replaced, so
        // whoever holds it keeps following the same countdown.
        if (data.timer)
            data.timer->SetDuration(bag.secondsToUnlock).Start();
        else if (bag.isUnlocking)
            data.timer = NewTimer(bag.secondsToUnlock);
        data.SetUnlockCost();
        const bool running = data.timer && data.timer->state == State::Running;
        const bool finished = data.timer && data.timer->state == State::Stopped;
        // A locked bag that begins to unlock had no timer, so wasRunning is false; once its new
        // countdown runs, running is true and the change is reported.
        if (bag.isUnlocking ? (wasRunning != running || wasFinished != finished)
                            : (wasRunning || wasFinished))
            changed = true;
    }
    return changed;
}

bool BagsManager::UpdateFreeBags(const BagsProfile& bagsProfile) {
    if (freeBagTimer)
        freeBagTimer->SetDuration(bagsProfile.secondsToNextFreeBag).Start();
    else
        freeBagTimer = NewTimer(bagsProfile.secondsToNextFreeBag);
    const auto count = static_cast<std::int32_t>(bagsProfile.freeBags.size());
    // Compares counts, not contents: one free bag replaced by another leaves the count at 1 and
    // reports no change.
    const bool changed = count != previousFreeBagCount;
    previousFreeBagCount = count;
    return changed;
}

void BagsManager::OnBagTimeFinish() {
    // Nobody waits for this task. The run holds its own reference to the manager, so it can finish
    // even if the other owners let go.
    engine::Task<> refreshing = RefreshBagsAsync();
    (void)refreshing;
}

engine::Task<> BagsManager::RefreshBagsAsync() {
    // Countdowns that end in one tick, and a screen asking meanwhile, share one request (and one popup).
    if (refreshTask.IsValid() && !refreshTask.IsCompleted()) return refreshTask;
    // Reached when there is no earlier run or it has completed. The handle is kept so that callers
    // arriving before the reply get the same task.
    refreshTask = RefreshBagsRun();
    return refreshTask;
}

engine::Task<> BagsManager::RefreshBagsRun() {
    // Members are used after the suspension below, so this reference must live in the coroutine's
    // frame.
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    if (!azureSdk) co_return;
    engine::Task<AsyncResponse<Online::Server::Models::UserProfile>> refreshing =
        azureSdk->RefreshBagsAsync();
    auto refreshed = engine::WhenCompleted(refreshing);
    co_await refreshed;
    // The profile, when it came, is back here through the profile event already.
    (void)errorHandler.GetPayloadWithErrorHandling(refreshing);
}

// Null means either an unknown guid or a bag that has no countdown yet.
std::shared_ptr<Online::Timer> BagsManager::GetBagTimer(const std::string& bagId) const {
    auto entry = bagDataCache.find(bagId);
    return entry == bagDataCache.end() ? nullptr : entry->second->timer;
}

std::vector<std::shared_ptr<BagData>> BagsManager::GetAllBags() const {
    std::vector<std::shared_ptr<BagData>> bags;
    bags.reserve(bagDataCache.size());
    for (const auto& [id, bag] : bagDataCache) bags.push_back(bag);
    return bags;
}

engine::OrderedMap<std::int32_t, std::shared_ptr<BagData>> BagsManager::GetBagSlots() const {
    engine::OrderedMap<std::int32_t, std::shared_ptr<BagData>> slots;
    const auto& config = azureSdk ? azureSdk->GameConfigCache() : nullptr;
    // The limits bound the loop below: a configured 4 gives slots 0 to 3, a negative count gives
    // none and 1000 gives 64. Without a bags configuration the map is empty.
    const std::int64_t count =
        config && config->bagsConfig
            ? std::clamp<std::int64_t>(config->bagsConfig->defaultBagMaxCount, 0, kMaxBagSlots)
            : 0;
    for (std::int32_t slot = 0; slot < count; ++slot) slots[slot] = GetBagFromSlot(slot);
    return slots;
}

std::shared_ptr<BagData> BagsManager::GetBagFromSlot(std::int32_t slot) const {
    for (const auto& [id, bag] : bagDataCache)
        if (bag->slot == slot) return bag;
    // The placeholder is made anew on each call and is not put in the cache, so changes to it are
    // not seen by later calls.
    auto empty = std::make_shared<BagData>();
    empty->slot = slot;
    return empty;
}

bool BagsManager::CanClaimFreeBag(std::int32_t& freeBagCount) const {
    const BagsProfile* bags = CachedBags();
    // Written on both outcomes, so the caller can read 0 after a false result.
    freeBagCount = bags ? static_cast<std::int32_t>(bags->freeBags.size()) : 0;
    return freeBagCount > 0;
}

std::int32_t BagsManager::UnlockingBagCount() const {
    std::int32_t count = 0;
    for (const auto& [id, bag] : bagDataCache) count += bag->IsUnlocking() ? 1 : 0;
    return count;
}

std::shared_ptr<BagsManager::BagModel> BagsManager::GetFirstFreeBag() const {
    const BagsProfile* bags = CachedBags();
    if (bags == nullptr || bags->freeBags.empty()) return nullptr;
    // A copy, which stays valid when the cached profile is replaced.
    return std::make_shared<BagModel>(bags->freeBags.front());
}

// Sends one request for a bag and returns its payload. Null covers a call dropped because another
// for the same guid is under way, whatever its kind, as well as a missing SDK. The id is taken by
// value because the coroutine outlives the caller's argument.
template <class TResult>
engine::Task<std::shared_ptr<TResult>> BagsManager::SendBagCall(std::string bagId, BagRequest<TResult> send) {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    // Declared after keepAlive on purpose: locals are destroyed in reverse order, so the mark is
    // erased while the manager is still held.
    CallMark mark(*this, bagId);
    if (!mark.Taken() || !azureSdk) co_return nullptr;
    engine::Task<AsyncResponse<TResult>> sending = send(*azureSdk, bagId);
    auto sent = engine::WhenCompleted(sending);
    co_await sent;
    // The mark is still held here, so a new call for this bag made while the reply is being
    // handled is dropped too.
    co_return errorHandler.GetPayloadWithErrorHandling(sending);
}

namespace {

// Keeps the two outcomes apart: null when there was no reply, and an object, possibly with an
// empty list, when there was one.
std::shared_ptr<Online::Server::Models::CurrencyRewards> RewardsOf(
    const std::shared_ptr<AzureSdk::ClaimBagResponse>& reply) {
    return reply ? std::make_shared<Online::Server::Models::CurrencyRewards>(reply->rewardsList) : nullptr;
}

}  // namespace

engine::Task<std::shared_ptr<BagsManager::CurrencyRewards>> BagsManager::ClaimBagAsync(BagModel bag) {
    const std::shared_ptr<AzureSdk::ClaimBagResponse> reply =
        co_await SendBagCall<AzureSdk::ClaimBagResponse>(
            bag.guid, [](AzureSdk& sdk, const std::string& id) { return sdk.ClaimBagAsync(id); });
    co_return RewardsOf(reply);
}

// The bag is the first in the cached profile, so a second call before that profile changes picks
// the same guid and is dropped while the first is under way.
engine::Task<std::shared_ptr<BagsManager::CurrencyRewards>> BagsManager::ClaimFreeBagAsync() {
    const std::shared_ptr<BagModel> bag = GetFirstFreeBag();
    if (!bag) co_return nullptr;
    const std::shared_ptr<AzureSdk::ClaimBagResponse> reply =
        co_await SendBagCall<AzureSdk::ClaimBagResponse>(
            bag->guid, [](AzureSdk& sdk, const std::string& id) { return sdk.ClaimFreeBagAsync(id); });
    co_return RewardsOf(reply);
}

engine::Task<bool> BagsManager::StartBagUnlockAsync(BagModel bag) {
    const std::shared_ptr<Online::Server::Models::UserProfile> profile =
        co_await SendBagCall<Online::Server::Models::UserProfile>(
            bag.guid, [](AzureSdk& sdk, const std::string& id) { return sdk.StartBagUnlockAsync(id); });
    // The returned profile serves only as the sign of success; its contents are not read here.
    co_return profile != nullptr;
}

// Sends the skip and nothing more: showing the ad and asking CanSkipWithAd are left to the caller.
engine::Task<bool> BagsManager::SkipBagTimerWithAdAsync(BagModel bag) {
    const std::shared_ptr<Online::Server::Models::UserProfile> profile =
        co_await SendBagCall<Online::Server::Models::UserProfile>(
            bag.guid, [](AzureSdk& sdk, const std::string& id) { return sdk.SkipBagTimerAsync(id); });
    co_return profile != nullptr;
}

engine::Task<std::shared_ptr<BagsManager::CurrencyRewards>> BagsManager::UnlockBagWithCurrencyAsync(
    BagModel bag) {
    // SendBagCall's own reference ends with its frame, and bagBeingBought is read after that, so
    // this coroutine needs one too.
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    const std::shared_ptr<AzureSdk::ClaimBagResponse> reply =
        co_await SendBagCall<AzureSdk::ClaimBagResponse>(
            bag.guid, [](AzureSdk& sdk, const std::string& id) { return sdk.FinishBagUnlockAsync(id); });
    // The error handler has read the price by now; a later refusal of another request must not find it.
    if (bagBeingBought && (!bagBeingBought->bagModel || bagBeingBought->bagModel->guid == bag.guid))
        bagBeingBought.reset();
    co_return RewardsOf(reply);
}
