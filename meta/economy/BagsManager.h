#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/tasks/Task.h"
#include "frame/spine/CallbackGenerics.h"
#include "meta/economy/BagData.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/AsyncResponse.h"
#include "online/models/BagRecords.h"
#include "online/models/RequestRecords.h"
#include "online/models/TimerRecords.h"

// The player's loot bags between the backend and the bag screens: one BagData per bag in the slots, with a
// local countdown per unlocking bag and the current price of finishing it with currency, and the countdown
// to the next free bag. The mirror is rebuilt on every profile event; countdowns tick once a second (the
// hub's loop) and a countdown's end asks the server for fresh bags.
//
// The six bag calls go through the error handler, which shows its popup; they then answer null or false and
// change nothing. A call for a bag whose call is still under way (a double tap) is refused here without a
// request or a popup, and refresh-bags runs once at a time. Made by the hub with std::make_shared. Main
// thread only.
class BagsManager : public GameplayManagerComponent {
public:
    using BagData = ::BagData;
    using BagModel = Online::Server::Models::BagModel;
    using BagsProfile = Online::Server::Models::BagsProfile;
    using CurrencyRewards = Online::Server::Models::CurrencyRewards;
    using BagsChanged = EmptyVoidDelegate;

    // Mirrors the cached profile, then follows its event.
    BagsManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);
    ~BagsManager() override;
    // Stops following the profile, then the base hook.
    void Finalize() override;

    // Raised by a profile refresh that added or removed bags, changed a bag's running state or changed the
    // number of free bags.
    BagsChanged OnBagsChanged;

    // Bag id -> bag, in order of first sight.
    const engine::OrderedMap<std::string, std::shared_ptr<BagData>>& BagDataCache() const {
        return bagDataCache;
    }
    // The bag whose unlock is being paid for: the unlock popup sets it before UnlockBagWithCurrencyAsync,
    // the default error handler reads its price on NotEnoughCurrency, and the unlock call clears it when it
    // ends (after the error handler ran), so a later refusal of another request names no stale price.
    BagData* BagBeingBought() const { return bagBeingBought.get(); }
    void SetBagBeingBought(std::shared_ptr<BagData> bag) { bagBeingBought = std::move(bag); }
    // The countdown to the next free bag; null until the first refresh that found a profile.
    Online::Timer* FreeBagTimer() const { return freeBagTimer.get(); }

    // Updates the bags and the free bags from the cached profile, ticks nothing, and raises OnBagsChanged
    // when either changed. A profile without a game part changes nothing.
    void OnProfileRefresh();
    // The free-bag countdown with its update event, then each bag's countdown, its price, then its event.
    void UpdateTimers();
    bool UpdateBagsCache(const BagsProfile& bagsProfile);
    bool UpdateFreeBags(const BagsProfile& bagsProfile);
    // A countdown reached zero: fresh bags from the server, without waiting.
    void OnBagTimeFinish();

    // "/game/refresh-bags"; the new profile comes back through the profile event. A refresh asked for while
    // one runs joins it.
    engine::Task<> RefreshBagsAsync();

    // The cached bag's countdown, or null.
    std::shared_ptr<Online::Timer> GetBagTimer(const std::string& bagId) const;
    std::vector<std::shared_ptr<BagData>> GetAllBags() const;
    // One entry per slot from 0 to defaultBagMaxCount - 1 (at most 64 slots).
    engine::OrderedMap<std::int32_t, std::shared_ptr<BagData>> GetBagSlots() const;
    // The first cached bag first seen in that slot, else a new empty BagData of that slot.
    std::shared_ptr<BagData> GetBagFromSlot(std::int32_t slot) const;
    bool CanClaimFreeBag(std::int32_t& freeBagCount) const;
    // Cached bags unlocking whose countdown runs.
    std::int32_t UnlockingBagCount() const;
    // A copy of the first free bag of the cached profile, or null.
    std::shared_ptr<BagModel> GetFirstFreeBag() const;

    // The rewards, or null (error, a refused double call, or no free bag for ClaimFreeBagAsync).
    engine::Task<std::shared_ptr<CurrencyRewards>> ClaimBagAsync(BagModel bag);
    engine::Task<std::shared_ptr<CurrencyRewards>> ClaimFreeBagAsync();
    // True when a profile came back.
    engine::Task<bool> StartBagUnlockAsync(BagModel bag);
    // The screen shows the rewarded ad before it calls this.
    engine::Task<bool> SkipBagTimerWithAdAsync(BagModel bag);
    engine::Task<std::shared_ptr<CurrencyRewards>> UnlockBagWithCurrencyAsync(BagModel bag);

protected:
    void OnLazyUpdate() override;

private:
    // Holds a bag's "call under way" mark for as long as the call runs, whichever way it ends.
    class CallMark;

    std::shared_ptr<Online::Timer> NewTimer(std::int64_t seconds);
    std::shared_ptr<const Online::Server::Models::BagUnlockSettings> SettingsOf(
        const std::string& bundleId) const;
    const BagsProfile* CachedBags() const;
    engine::Task<> RefreshBagsRun();
    template <class TResult>
    using BagRequest = std::function<engine::Task<AsyncResponse<TResult>>(AzureSdk&, const std::string&)>;
    // One bag call: refused while another call of the bag runs, else sent, its reply through the error
    // handler.
    template <class TResult>
    engine::Task<std::shared_ptr<TResult>> SendBagCall(std::string bagId, BagRequest<TResult> send);

    engine::OrderedMap<std::string, std::shared_ptr<BagData>> bagDataCache;
    std::shared_ptr<BagData> bagBeingBought;
    std::shared_ptr<Online::Timer> freeBagTimer;
    std::int32_t previousFreeBagCount = 0;
    std::set<std::string> callsInFlight;
    engine::Task<> refreshTask;
    // Countdown callbacks outlive nothing: they check this before they reach the manager.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
    bool listening = false;
};
