#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/rewards/CurrencyDetails.h"
#include "meta/RewardDataSource.h"
#include "online/models/ProfileRecords.h"

// Stand-in until the inventory manager lands; it replaces this file with the real manager.
// The player's currencies, mirrored from the session owner's cached profile every frame.
class InventoryManager : public PersistentSingleton<InventoryManager> {
public:
    // The inventory cache exists.
    bool IsReady() const { return profile_ != nullptr; }
    // The cached amount of that currency; 0 when the inventory holds none of it or there is no cache.
    std::int32_t GetCurrentAmount(const std::string& currencyId) const;
    // A character's shard currency, else a gear item's, else a plain currency.
    CurrencyDetails GetCurrencyDetails(const std::string& currencyId) const;

protected:
    // The reward and currency widgets read through this while the manager lives.
    void OnAwake() override { IRewardDataSource::SetInstance(&rewardData_); }
    void ResetInstance() override {}
    void OnSingletonDestroy() override {
        if (IRewardDataSource::Instance() == &rewardData_) IRewardDataSource::SetInstance(nullptr);
    }
    void Update() override;

private:
    RewardDataSource rewardData_;
    // The game profile the inventory belongs to, kept whole so the inventory stays valid while it is read.
    std::shared_ptr<const Online::Server::Models::GameProfile> profile_;
};
