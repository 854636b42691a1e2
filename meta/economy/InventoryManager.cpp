/*
 * Keeps the player's currency amounts in step with the cached profile and announces what changed.
 * StartUp waits for the first inventory, takes it with a copy of its amounts, and only then
 * follows the profile event; each event is compared with what was seen before and becomes the new
 * baseline. Amount queries read the cached inventory, affordability also asks the session's
 * current one, and currency details come from the game configuration.
 */
#include "meta/economy/InventoryManager.h"

#include <optional>
#include <vector>

#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"

namespace {

using Online::Server::Models::CurrencyType;
using Online::Server::Models::CurrencyValue;
using Online::Server::Models::RarityType;

// Without a localization manager the id comes back in brackets, so "A_NAME" reads "[A_NAME]".
std::string Text(const std::string& id) {
    if (const LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

std::shared_ptr<const Online::Server::Models::InventoryProfile> CurrentInventory() {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->Inventory() : nullptr;
}

}  // namespace

void InventoryManager::OnAwake() {
    // The reward and currency widgets read through this while the manager lives.
    IRewardDataSource::SetInstance(&rewardData_);
    StartRoutine(StartUp());
}

// The first inventory becomes the baseline without raising OnCurrenciesUpdated, so the starting
// amounts are not announced as gains.
engine::Routine InventoryManager::StartUp() {
    const engine::WaitUntil inventoryKnown{[] { return CurrentInventory() != nullptr; }};
    co_await inventoryKnown;
    inventoryCache = CurrentInventory();
    seenAmounts_ = *inventoryCache;
    // Drops any earlier registration first, so the handler is never registered twice.
    StopListening();
    if (const std::shared_ptr<AzureSdk> sdk = IOnlineSession::Instance()->SDK()) {
        sdk->OnUserProfileCacheUpdated.Register<&InventoryManager::OnUserProfileCacheUpdated>(this);
        // Held weakly: the registration does not keep the SDK alive, and StopListening unregisters
        // from this same SDK even if the session has since moved to another.
        listenedSdk_ = sdk;
        listening_ = true;
    }
}

void InventoryManager::StopListening() {
    if (!listening_) return;
    listening_ = false;
    if (const std::shared_ptr<AzureSdk> sdk = listenedSdk_.lock())
        sdk->OnUserProfileCacheUpdated.Unregister<&InventoryManager::OnUserProfileCacheUpdated>(this);
    listenedSdk_.reset();
}

void InventoryManager::ResetInstance() {
    // Comes first, as a StartUp still waiting would otherwise fill the cache again after the
    // reset.
    StopAllRoutines();
    StopListening();
    inventoryCache.reset();
    seenAmounts_ = InventoryProfile{};
}

void InventoryManager::OnSingletonDestroy() {
    StopListening();
    // The source is a member of this object, so the global pointer must not outlive it; a source
    // set by someone else since then is left alone.
    if (IRewardDataSource::Instance() == &rewardData_) IRewardDataSource::SetInstance(nullptr);
}

void InventoryManager::OnUserProfileCacheUpdated() {
    if (!inventoryCache) return;
    const std::shared_ptr<const InventoryProfile> current = CurrentInventory();
    // A profile without a game part says nothing about the currencies.
    if (!current) return;
    // A new profile brings a new inventory, and the old one still holds what was seen, in-place changes
    // included; a purchase reply writes into the same inventory, whose earlier amounts only the copy knows.
    const InventoryProfile* before = current == inventoryCache ? &seenAmounts_ : inventoryCache.get();
    // If the copy says 100 and a purchase reply wrote 70 into the same inventory, comparing the
    // object with itself would find nothing; comparing with the copy finds the change.
    const std::optional<std::vector<CurrencyValue>> differences =
        InventoryProfileExtensions::GetDifferences(before, current.get());
    // Both are updated before the notification, so a listener that calls GetCurrentAmount already
    // reads the new amounts.
    inventoryCache = current;
    seenAmounts_ = *current;
    if (differences && !differences->empty()) GlobalCallbacks::OnCurrenciesUpdated.NotifyAction(*differences);
}

bool InventoryManager::CanAffordToSpendBundle(const BundleModel* bundle) const {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    // The cached inventory can lag behind the profile's until the next event, so a refusal from
    // either one is enough.
    if (!InventoryProfileExtensions::CanAffordToSpendBundle(inventoryCache.get(), bundle, config.get()))
        return false;
    return InventoryProfileExtensions::CanAffordToSpendBundle(CurrentInventory().get(), bundle, config.get());
}

std::int32_t InventoryManager::GetCurrentAmount(const std::string& currencyId) const {
    return InventoryProfileExtensions::GetHeldAmount(inventoryCache.get(), currencyId);
}

std::string InventoryManager::GetCurrencyDisplayName(const std::string& currencyId) {
    if (currencyId == CurrenciesConfigExtensions::GoldCurrencyId) return "Gold";
    if (currencyId == CurrenciesConfigExtensions::GemCurrencyId) return "Gems";
    return {};
}

// The first match wins, characters before gear. The models are keyed by their own id, not by
// currency, hence the linear search through each table.
InventoryManager::CurrencyDetails InventoryManager::GetCurrencyDetails(const std::string& currencyId) const {
    CurrencyDetails details;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    if (config && config->charactersConfig) {
        for (const auto& [id, character] : config->charactersConfig->characterModelsDict) {
            if (character.currencyId != currencyId) continue;
            details.currencyType = CurrencyType::ShardCurrency;
            details.rarityType = RarityType::Character;
            details.rarityId = character.rarityId;
            details.itemId = id;
            details.displayName = character.details ? character.details->name : std::string();
            return details;
        }
    }
    if (config && config->gearConfig) {
        for (const auto& [id, gear] : config->gearConfig->gearModelsDict) {
            if (gear.currencyId != currencyId) continue;
            details.currencyType = CurrencyType::ShardCurrency;
            details.rarityType = RarityType::Gear;
            details.rarityId = gear.rarityId;
            details.itemId = id;
            // Gear names are localized under the gear id plus a suffix: "X" is looked up as
            // "X_NAME".
            details.displayName = Text(id + "_NAME");
            return details;
        }
    }
    // An id that belongs to no character or gear, or any id while there is no configuration, ends
    // here; the display name is empty unless it is gold or gems.
    details.currencyType = CurrencyType::Generic;
    details.rarityType = RarityType::Currency;
    details.itemId = currencyId;
    details.displayName = GetCurrencyDisplayName(currencyId);
    return details;
}
