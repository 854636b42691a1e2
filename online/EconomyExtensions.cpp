/*
 * Answers what the player holds and lacks by reading the cached profile on each call, so nothing
 * is stored here. The gold and gem variants fix the currency id and go through CurrencyNeeded,
 * which relies on GetCurrency.
 */
#include "online/EconomyExtensions.h"

#include "online/IOnlineCaches.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "online/ProfileHelpers/SaturatingInt32.h"
#include "online/models/ProfileRecords.h"

std::int32_t EconomyExtensions::GetCurrency(const std::string& currencyId) {
    const IOnlineCaches* caches = IOnlineCaches::Instance();
    if (caches == nullptr) return 0;
    // This shared pointer keeps the profile alive while the address of its inventory is in use
    // below.
    const auto profile = caches->UserProfile();
    if (profile == nullptr || profile->gameProfile == nullptr) return 0;
    return InventoryProfileExtensions::GetHeldAmount(&profile->gameProfile->inventoryProfile, currencyId);
}

std::int32_t EconomyExtensions::CurrencyNeeded(const std::string& currencyId, std::int32_t required) {
    const std::int32_t held = GetCurrency(currencyId);
    // Holding 30 of 100 gives 70; holding 120 gives 0, not -20.
    return held < required ? SaturatingInt32::Subtract(required, held) : 0;
}

std::int32_t EconomyExtensions::GoldNeeded(std::int32_t requiredGold) {
    return CurrencyNeeded(std::string(CurrenciesConfigExtensions::GoldCurrencyId), requiredGold);
}

std::int32_t EconomyExtensions::GemsNeeded(std::int32_t requiredGold) {
    return CurrencyNeeded(std::string(CurrenciesConfigExtensions::GemCurrencyId), requiredGold);
}
