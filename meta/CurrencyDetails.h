#pragma once

#include <string>

#include "online/models/CommonRecords.h"

// Stand-in until the inventory manager lands; it replaces this file with its own record.
// What the reward screens show of one currency.
struct CurrencyDetails {
    Online::Server::Models::CurrencyType currencyType = Online::Server::Models::CurrencyType::Generic;
    Online::Server::Models::RarityType rarityType = Online::Server::Models::RarityType::Currency;
    std::string rarityId;
    std::string itemId;
    std::string displayName;
};
