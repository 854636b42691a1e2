#pragma once

#include <cstdint>
#include <string>

#include "online/models/CommonRecords.h"
#include "online/models/ProfileRecords.h"

namespace standin {

// Currency amounts of a player's inventory. Amounts stay within int32 and never go below zero here: a
// spend that the player cannot afford is refused as a whole.
class Wallet {
public:
    static constexpr const char* Gold = "Currency_Gold";
    static constexpr const char* Gems = "Currency_Gems";
    static constexpr const char* Tickets = "Currency_Tournament_Ticket";

    static std::int32_t Balance(const Online::Server::Models::InventoryProfile& inventory,
                                const std::string& id);
    // Adds (or, for a negative amount, takes away down to zero) an amount of one currency.
    static void Add(Online::Server::Models::InventoryProfile& inventory, const std::string& id,
                    std::int64_t amount);
    static bool CanAfford(const Online::Server::Models::InventoryProfile& inventory,
                          const Online::Server::Models::CurrencyValue& cost);
    // False, changing nothing, when the player holds less than the cost.
    static bool Spend(Online::Server::Models::InventoryProfile& inventory,
                      const Online::Server::Models::CurrencyValue& cost);
};

}  // namespace standin
