#pragma once

#include <string>

#include "online/models/CommonRecords.h"

// Stand-in until the bags manager lands; it replaces this file with its full view of a bag.
// The bags manager's view of one bag, as far as the error handling reads it.
class BagData {
public:
    std::string bagId;
    Online::Server::Models::CurrencyValue unlockCost;  // what finishing the unlock costs now
};
