/*
 * Reads and changes currency amounts in an inventory. Spend checks CanAfford and then calls Add
 * with the negated cost, so Add alone writes amounts and keeps them in range.
 */
#include "standin/Wallet.h"

#include <algorithm>
#include <limits>

namespace standin {

using Online::Server::Models::CurrencyValue;
using Online::Server::Models::InventoryProfile;

std::int32_t Wallet::Balance(const InventoryProfile& inventory, const std::string& id) {
    auto it = inventory.currenciesDict.find(id);
    // A currency never held and a negative stored amount both count as zero.
    return it == inventory.currenciesDict.end() ? 0 : std::max(it->second.value, 0);
}

void Wallet::Add(InventoryProfile& inventory, const std::string& id, std::int64_t amount) {
    if (id.empty() || amount == 0) return;
    // Creates the entry on first use, hence the id set next.
    CurrencyValue& held = inventory.currenciesDict[id];
    held.id = id;
    // Summed in 64 bits, then clamped: 5 plus -8 gives 0, and 2,147,483,000 plus 1,000 gives
    // 2,147,483,647.
    const std::int64_t total = static_cast<std::int64_t>(std::max(held.value, 0)) + amount;
    held.value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::int32_t>::max()));
}

bool Wallet::CanAfford(const InventoryProfile& inventory, const CurrencyValue& cost) {
    return cost.value <= 0 || Balance(inventory, cost.id) >= cost.value;
}

bool Wallet::Spend(InventoryProfile& inventory, const CurrencyValue& cost) {
    if (!CanAfford(inventory, cost)) return false;
    if (cost.value > 0) Add(inventory, cost.id, -static_cast<std::int64_t>(cost.value));
    return true;
}

}  // namespace standin
