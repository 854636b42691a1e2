#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/rewards/CurrencyDetails.h"
#include "meta/RewardDataSource.h"
#include "online/models/BagRecords.h"
#include "online/models/ProfileRecords.h"

class AzureSdk;

// The game's view of the player's currencies. Its cache is the inventory of the cached profile itself, so
// a change made in place without an event (the tournament fee) shows at once; each profile event compares
// the profile's inventory with what the manager saw last and raises one OnCurrenciesUpdated with every
// difference, for the counters to animate. It also answers affordability for purchases and names currency
// ids. Ready once the first profile's inventory is taken; a soft reboot makes it not ready again. Main
// thread only.
class InventoryManager : public PersistentSingleton<InventoryManager> {
public:
    using CurrencyDetails = ::CurrencyDetails;
    using InventoryProfile = Online::Server::Models::InventoryProfile;
    using BundleModel = Online::Server::Models::BundleModel;

    // The inventory cache exists.
    bool IsReady() const { return inventoryCache != nullptr; }
    // The cached inventory; null before start-up and after a reset.
    const std::shared_ptr<const InventoryProfile>& InventoryCache() const { return inventoryCache; }

    // Announces the differences between the inventory seen last and the profile's, then keeps the
    // profile's. Nothing before the cache exists.
    void OnUserProfileCacheUpdated();
    // Both the cached inventory and the profile's current one can pay every currency item of the bundle.
    bool CanAffordToSpendBundle(const BundleModel* bundle) const;
    // The cached amount of that currency; 0 when the inventory holds none of it or there is no cache.
    std::int32_t GetCurrentAmount(const std::string& currencyId) const;
    // A character's shard currency, else a gear item's, else a plain currency named by
    // GetCurrencyDisplayName.
    CurrencyDetails GetCurrencyDetails(const std::string& currencyId) const;
    // "Gold" for "Currency_Gold", "Gems" for "Currency_Gems", empty otherwise.
    static std::string GetCurrencyDisplayName(const std::string& currencyId);

protected:
    // Registers the reward widgets' source and starts waiting for the first inventory.
    void OnAwake() override;
    // Stops following the profile and drops the cache.
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine StartUp();
    void StopListening();

    RewardDataSource rewardData_;
    std::shared_ptr<const InventoryProfile> inventoryCache;
    // The amounts at the last update: a purchase reply overwrites the profile's inventory in place, so the
    // cache object alone cannot say what it held before.
    InventoryProfile seenAmounts_;
    std::weak_ptr<AzureSdk> listenedSdk_;
    bool listening_ = false;
};
