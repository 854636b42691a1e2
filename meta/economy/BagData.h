#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "online/models/BagRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/TimerRecords.h"

// The bags manager's view of one bag in a slot (BagsManager::BagData): the profile's record, the unlock
// settings of its bundle, the local countdown of an unlock and what finishing it with currency costs now. An
// empty slot is a BagData with only its slot set. Main thread only.
class BagData {
public:
    using BagModel = Online::Server::Models::BagModel;
    using BagUnlockSettings = Online::Server::Models::BagUnlockSettings;
    using CurrencyValue = Online::Server::Models::CurrencyValue;

    std::shared_ptr<BagModel> bagModel;                       // null for an empty slot
    std::shared_ptr<const BagUnlockSettings> unlockSettings;  // null when the configuration has none
    std::shared_ptr<Online::Timer> timer;                     // null until the bag is seen unlocking
    std::optional<CurrencyValue> unlockCost;                  // none without unlock settings
    std::int32_t slot = 0;                                    // the slot in which the bag was first seen

    // Unlocking, and its countdown runs.
    bool IsUnlocking() const;
    // Unlocking, and its countdown has ended.
    bool CanClaim() const;
    // The name-change tutorial step is done (when there is a tutorial), a rewarded ad is available, this bag
    // has not skipped with an ad yet and the profile's ad skips are below the configured count.
    bool CanSkipWithAd() const;
    // The price of finishing the unlock now: the configured cost scaled by the time left, rounded up, in
    // single precision; the full cost without a countdown, with time below zero, or for an unlock time of 0.
    void SetUnlockCost();
};
