#pragma once

#include <string>

#include "online/models/CommonRecords.h"

// What the reward screens show of one currency. The inventory manager answers it (as its nested
// InventoryManager::CurrencyDetails); it lives here because the reward cards below the managers read it.
struct CurrencyDetails {
    Online::Server::Models::CurrencyType currencyType = Online::Server::Models::CurrencyType::Generic;
    Online::Server::Models::RarityType rarityType = Online::Server::Models::RarityType::Currency;
    std::string rarityId;
    std::string itemId;
    std::string displayName;
};
