#pragma once

#include <cstdint>
#include <string>

// How much of a currency the player holds and lacks, from the cached profile's inventory (IOnlineCaches).
// Without caches or a profile the player holds nothing.
class EconomyExtensions {
public:
    // The held amount; 0 when the currency is not held.
    static std::int32_t GetCurrency(const std::string& currencyId);
    // What is missing to reach `required`: required minus held when less is held, else 0. A shortfall too
    // large for int32 (a negative balance against a huge price) stops at the largest int32.
    static std::int32_t CurrencyNeeded(const std::string& currencyId, std::int32_t required);
    static std::int32_t GoldNeeded(std::int32_t requiredGold);
    // The parameter is the number of gems required.
    static std::int32_t GemsNeeded(std::int32_t requiredGold);
};
