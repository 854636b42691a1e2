#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "online/models/BagRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/TimerRecords.h"

// Stand-in until the bags manager lands; it replaces this file with its full view of a bag, keeping these
// members. The bags manager's view of one bag in a slot: the profile's record, the unlock settings of its
// bundle, the local countdown of an unlock and what finishing it costs now.
class BagData {
public:
    std::string bagId;  // the bag's guid
    std::shared_ptr<Online::Server::Models::BagModel> bagModel;
    std::shared_ptr<const Online::Server::Models::BagUnlockSettings> unlockSettings;
    std::shared_ptr<Online::Timer> timer;              // null until the bag is seen unlocking
    Online::Server::Models::CurrencyValue unlockCost;  // what finishing the unlock costs now
    std::int32_t slot = 0;

    // The bag is unlocking and its countdown runs.
    bool IsUnlocking() const {
        return bagModel && bagModel->isUnlocking && timer && timer->state == Online::Timer::State::Running;
    }
};
