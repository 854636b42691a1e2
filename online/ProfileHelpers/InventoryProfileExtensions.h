#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "online/models/BagRecords.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

// What the player holds and can pay. A currency is held when the inventory has an entry under its id; the
// held amount is that entry's value. Amounts stop at the ends of int32 rather than wrapping.
class InventoryProfileExtensions {
public:
    using InventoryProfile = Online::Server::Models::InventoryProfile;
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using BundleModel = Online::Server::Models::BundleModel;
    using CharacterSave = Online::Server::Models::CharacterSave;
    using GearSave = Online::Server::Models::GearSave;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // Held, and at least the amount (a negative amount asks for nothing).
    static bool CanAffordToSpendCurrency(const InventoryProfile* inventory, const CurrencyValue& currency);
    // False for a missing or empty list: a price with no entries is not a price.
    static bool CanAffordToSpendCurrencies(const InventoryProfile* inventory,
                                           const std::vector<CurrencyValue>* currencies);
    // Every item's single currency can be paid; an empty bundle costs nothing, a missing one is not payable.
    static bool CanAffordToSpendBundle(const InventoryProfile* inventory, const BundleModel* bundle,
                                       const PublicGameConfig* config);
    // Subtracts from a held currency (the result may be below zero) and answers true; false and no change
    // when it is not held.
    static bool DeductCurrency(InventoryProfile* inventory, const CurrencyValue& currency);

    // The held amount, 0 when not held or without an inventory.
    static std::int32_t GetHeldAmount(const InventoryProfile* inventory, const std::string& currencyId);
    static std::int32_t GetAvailableGold(const InventoryProfile* inventory);
    // The held shards of the item's model; 0 when the model or the currency is missing.
    static std::int32_t GetAvailableCharacterShards(const InventoryProfile* inventory,
                                                    const CharacterSave* characterSave,
                                                    const PublicGameConfig* config);
    static std::int32_t GetAvailableGearShards(const InventoryProfile* inventory, const GearSave* gearSave,
                                               const PublicGameConfig* config);

    // How `other` differs from `inventory`, one entry per changed currency: first the currencies of
    // `inventory` in its order (other minus this; a currency that `other` lacks gives minus this), then the
    // currencies only `other` holds with their amounts. Nullopt when either inventory is missing.
    static std::optional<std::vector<CurrencyValue>> GetDifferences(const InventoryProfile* inventory,
                                                                    const InventoryProfile* other);

    // True for every bundle there is; false without one.
    static bool IsCurrencyBundle(const InventoryProfile* inventory, const BundleModel* bundle,
                                 const PublicGameConfig* config);
    // Bundles are never deducted on the client: changes nothing and answers false.
    static bool DeductBundle(InventoryProfile* inventory, const BundleModel* bundle,
                             const PublicGameConfig* config);
};
