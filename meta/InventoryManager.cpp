// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "meta/InventoryManager.h"

#include "frame/localization/LocalizationManager.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

namespace {

using Online::Server::Models::CurrencyType;
using Online::Server::Models::RarityType;

// Without a localization manager the id comes back in brackets, so a missing text stays visible
// and the caller still gets a non-empty name: "G1_NAME" gives "[G1_NAME]".
std::string Text(const std::string& id) {
    if (const LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

}  // namespace

// Takes the session's profile pointer anew on each call, so a replaced profile is picked up at the
// next Update. When the session goes away the pointer becomes null and IsReady turns false again.
void InventoryManager::Update() {
    const IOnlineSession* online = IOnlineSession::Instance();
    profile_ = online ? online->GameProfile() : nullptr;
}

std::int32_t InventoryManager::GetCurrentAmount(const std::string& currencyId) const {
    if (!profile_) return 0;
    const auto& held = profile_->inventoryProfile.currenciesDict;
    // Searches with find because the dictionary is const and an unknown currency must not add an
    // entry.
    auto it = held.find(currencyId);
    return it == held.end() ? 0 : it->second.value;
}

// Searches the configuration linearly, characters first, and the first match wins: an id used by
// both a character and a gear item resolves to the character. Without a configuration both
// searches are skipped and the id is treated as a plain currency.
CurrencyDetails InventoryManager::GetCurrencyDetails(const std::string& currencyId) const {
    CurrencyDetails details;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    if (config && config->charactersConfig) {
        for (const auto& [id, character] : config->charactersConfig->characterModelsDict) {
            if (character.currencyId != currencyId) continue;
            details.currencyType = CurrencyType::ShardCurrency;
            details.rarityType = RarityType::Character;
            details.rarityId = character.rarityId;
            details.itemId = character.charId;
            // A character without a details record is shown under its charId.
            details.displayName = character.details ? character.details->name : character.charId;
            return details;
        }
    }
    if (config && config->gearConfig) {
        for (const auto& [id, gear] : config->gearConfig->gearModelsDict) {
            if (gear.currencyId != currencyId) continue;
            details.currencyType = CurrencyType::ShardCurrency;
            details.rarityType = RarityType::Gear;
            details.rarityId = gear.rarityId;
            details.itemId = gear.gearId;
            // Gear names come from the localization table under a derived key: gearId "BOOT" looks
            // up "BOOT_NAME".
            details.displayName = Text(gear.gearId + "_NAME");
            return details;
        }
    }
    // Reached when no character or gear item uses the id. An unknown id also ends here, and
    // rarityId keeps its default.
    details.currencyType = CurrencyType::Generic;
    details.rarityType = RarityType::Currency;
    details.itemId = currencyId;
    // The economy data assets carry the display names; until they are read here the id stands in.
    details.displayName = currencyId;
    return details;
}
