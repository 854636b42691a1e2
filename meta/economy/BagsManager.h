#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/OrderedMap.h"
#include "meta/economy/BagData.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/models/TimerRecords.h"

// Stand-in until the bags manager lands; it replaces this file with the real manager of the hub, keeping
// these members. It mirrors the bags of the cached profile on every profile event (a bag per slot, a
// countdown per unlocking bag, the free-bag countdown) and ticks the countdowns once a second; the bag calls
// and the unlock prices come with the real manager.
class BagsManager : public GameplayManagerComponent {
public:
    BagsManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);
    ~BagsManager() override;
    // Stops following the profile, then the base hook.
    void Finalize() override;

    // The bag whose unlock is being paid for, or null; the default error handler reads its unlockCost.
    BagData* BagBeingBought() const { return bagBeingBought_.get(); }
    void SetBagBeingBought(std::shared_ptr<BagData> bag) { bagBeingBought_ = std::move(bag); }

    // Bag id -> bag, in slot order of first sight.
    const engine::OrderedMap<std::string, std::shared_ptr<BagData>>& BagDataCache() const {
        return bagDataCache_;
    }
    // The countdown to the next free bag; null until the first refresh.
    Online::Timer* FreeBagTimer() const { return freeBagTimer_.get(); }

    void OnProfileRefresh();

protected:
    void OnLazyUpdate() override;

private:
    std::shared_ptr<BagData> bagBeingBought_;
    engine::OrderedMap<std::string, std::shared_ptr<BagData>> bagDataCache_;
    std::shared_ptr<Online::Timer> freeBagTimer_;
};
