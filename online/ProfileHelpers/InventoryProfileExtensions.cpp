/*
 * Answers what a player holds, what they can pay and how two holdings differ, all from the
 * inventory's currenciesDict. The read-only questions about one currency go through one lookup,
 * which gives null both for a missing inventory and for a missing entry, so callers need a single
 * check. Payment checks never change the inventory; DeductCurrency does, and it does not repeat
 * the check, so a caller that must not go below zero has to ask CanAffordToSpendCurrency first.
 * Subtractions go through SaturatingInt32.
 */
#include "online/ProfileHelpers/InventoryProfileExtensions.h"

#include "online/ProfileHelpers/BundleExtensions.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/ProfileHelpers/SaturatingInt32.h"

using namespace Online::Server::Models;

namespace {

// The pointer leads into the inventory's own map rather than to a copy, so use it before the map
// is changed.
const CurrencyValue* FindHeld(const InventoryProfile* inventory, const std::string& currencyId) {
    if (inventory == nullptr) return nullptr;
    const auto found = inventory->currenciesDict.find(currencyId);
    return found == inventory->currenciesDict.end() ? nullptr : &found->second;
}

}  // namespace

bool InventoryProfileExtensions::CanAffordToSpendCurrency(const InventoryProfile* inventory,
                                                          const CurrencyValue& currency) {
    const CurrencyValue* held = FindHeld(inventory, currency.id);
    // An entry must exist even when the price is 0: a currency that is not held fails, while one
    // held with value 0 passes. Holding exactly the price is enough, so 100 held pays 100.
    return held != nullptr && held->value >= currency.value;
}

bool InventoryProfileExtensions::CanAffordToSpendCurrencies(const InventoryProfile* inventory,
                                                            const std::vector<CurrencyValue>* currencies) {
    if (currencies == nullptr || currencies->empty()) return false;
    for (const CurrencyValue& currency : *currencies) {
        if (!CanAffordToSpendCurrency(inventory, currency)) return false;
    }
    return true;
}

// Each item is reduced to one currency and tested like a plain price. With no items the loop has
// nothing to refuse and the answer is true, the opposite of CanAffordToSpendCurrencies for an
// empty list.
bool InventoryProfileExtensions::CanAffordToSpendBundle(const InventoryProfile* inventory,
                                                        const BundleModel* bundle, const PublicGameConfig*) {
    if (bundle == nullptr) return false;
    for (const BundleItemAmount& item : bundle->items) {
        if (!CanAffordToSpendCurrency(inventory, BundleExtensions::GetSingleCurrency(item))) return false;
    }
    return true;
}

bool InventoryProfileExtensions::DeductCurrency(InventoryProfile* inventory, const CurrencyValue& currency) {
    if (inventory == nullptr) return false;
    const auto found = inventory->currenciesDict.find(currency.id);
    if (found == inventory->currenciesDict.end()) return false;
    // Written through the iterator, so the entry keeps its id and stays in the map even at zero.
    // Holding 10 and deducting 30 leaves -20.
    found->second.value = SaturatingInt32::Subtract(found->second.value, currency.value);
    return true;
}

std::int32_t InventoryProfileExtensions::GetHeldAmount(const InventoryProfile* inventory,
                                                       const std::string& currencyId) {
    const CurrencyValue* held = FindHeld(inventory, currencyId);
    return held ? held->value : 0;
}

std::int32_t InventoryProfileExtensions::GetAvailableGold(const InventoryProfile* inventory) {
    return GetHeldAmount(inventory, std::string(CurrenciesConfigExtensions::GoldCurrencyId));
}

std::int32_t InventoryProfileExtensions::GetAvailableCharacterShards(const InventoryProfile* inventory,
                                                                     const CharacterSave* characterSave,
                                                                     const PublicGameConfig* config) {
    // The save does not carry the shard currency; its id comes from the configured model, so
    // without a model there is no currency to look up.
    const CharacterModel* model = CharacterSaveExtensions::GetCharacterModel(characterSave, config);
    return model ? GetHeldAmount(inventory, model->currencyId) : 0;
}

std::int32_t InventoryProfileExtensions::GetAvailableGearShards(const InventoryProfile* inventory,
                                                                const GearSave* gearSave,
                                                                const PublicGameConfig* config) {
    const GearModel* model = GearSaveExtensions::GetGearModel(gearSave, config);
    return model ? GetHeldAmount(inventory, model->currencyId) : 0;
}

// With gold 100 and gems 5 here, and gold 70 and shards 3 in the other, the result is gold -30,
// gems -5, shards 3. Equal amounts are left out, so two equal inventories give an empty list,
// which is distinct from nullopt.
std::optional<std::vector<CurrencyValue>> InventoryProfileExtensions::GetDifferences(
    const InventoryProfile* inventory, const InventoryProfile* other) {
    if (inventory == nullptr || other == nullptr) return std::nullopt;
    std::vector<CurrencyValue> differences;
    for (const auto& [id, mine] : inventory->currenciesDict) {
        const CurrencyValue* theirs = FindHeld(other, id);
        if (theirs == nullptr) {
            // A plain minus sign would overflow for the lowest int32; subtracting from 0 stops at
            // the highest int32 instead.
            differences.push_back(CurrencyValue{id, SaturatingInt32::Subtract(0, mine.value)});
        } else if (theirs->value != mine.value) {
            differences.push_back(CurrencyValue{id, SaturatingInt32::Subtract(theirs->value, mine.value)});
        }
    }
    for (const auto& [id, theirs] : other->currenciesDict) {
        // Only ids absent here are added, because the first loop has already handled the shared
        // ones; without this test they would be listed twice.
        if (FindHeld(inventory, id) == nullptr) differences.push_back(CurrencyValue{id, theirs.value});
    }
    return differences;
}

bool InventoryProfileExtensions::IsCurrencyBundle(const InventoryProfile*, const BundleModel* bundle,
                                                  const PublicGameConfig*) {
    return bundle != nullptr;
}

bool InventoryProfileExtensions::DeductBundle(InventoryProfile*, const BundleModel*,
                                              const PublicGameConfig*) {
    return false;
}
