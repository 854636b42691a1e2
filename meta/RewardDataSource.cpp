/*
 * Answers the reward widgets by passing each question to its owner: currency questions to the live
 * inventory manager, configuration and profile to the online session, and the upgrade and bundle
 * rules to the static profile helpers. Nothing is cached here, so two calls in a row may see
 * different snapshots. Each progress method therefore takes one configuration and one profile at
 * its start and computes all its values from that pair. A missing manager or session leads to
 * defaults, zero or null.
 */
#include "meta/RewardDataSource.h"

#include "meta/economy/InventoryManager.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/BundleExtensions.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "online/models/ProfileRecords.h"

CurrencyDetails RewardDataSource::GetCurrencyDetails(const std::string& currencyId) const {
    if (const InventoryManager* inventory = InventoryManager::instance())
        return inventory->GetCurrencyDetails(currencyId);
    // With no inventory manager there is no configuration search, so only the id and the display
    // name are filled in; currency type and rarity keep their defaults. The display name comes
    // from a static function, which needs no instance.
    CurrencyDetails details;
    details.itemId = currencyId;
    details.displayName = InventoryManager::GetCurrencyDisplayName(currencyId);
    return details;
}

std::int32_t RewardDataSource::GetCurrentAmount(const std::string& currencyId) const {
    const InventoryManager* inventory = InventoryManager::instance();
    return inventory ? inventory->GetCurrentAmount(currencyId) : 0;
}

std::shared_ptr<const IRewardDataSource::PublicGameConfig> RewardDataSource::GameConfig() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->GameConfig() : nullptr;
}

std::shared_ptr<const IRewardDataSource::GameProfile> RewardDataSource::GetGameProfile() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->GameProfile() : nullptr;
}

IRewardDataSource::CurrencyValue RewardDataSource::GetCostBundleCurrencyValue(
    const BundleModel* bundle) const {
    // The local shared pointer owns the configuration while the helper reads the raw bundleConfig
    // pointer taken from it. Without a configuration the helper receives null.
    const auto config = GameConfig();
    return BundleExtensions::GetCostBundleCurrencyValue(bundle,
                                                        config ? config->bundleConfig.get() : nullptr);
}

std::string RewardDataSource::GetRarityTextId(const std::string& rarityId) const {
    return BundleExtensions::GetRarityTextId(rarityId);
}

// Gathers the upgrade state of one character from the save, the configuration and the inventory.
// The level is copied from the save as it stands; the other values come from the helpers.
IRewardDataSource::UpgradeProgress RewardDataSource::GetCharacterProgress(const CharacterSave& save) const {
    const auto config = GameConfig();
    // Must stay in scope to the end of the method: inventory below points inside this profile, and
    // a profile replaced in the session meanwhile would otherwise leave it dangling.
    const auto profile = GetGameProfile();
    const auto* inventory = profile ? &profile->inventoryProfile : nullptr;
    UpgradeProgress progress;
    // hasModel tells the widget whether the configuration knows this character, which the level
    // alone cannot show.
    progress.hasModel = CharacterSaveExtensions::GetCharacterModel(&save, config.get()) != nullptr;
    progress.level = save.level;
    progress.availableShards =
        InventoryProfileExtensions::GetAvailableCharacterShards(inventory, &save, config.get());
    progress.nextUpgradeShardCost = CharacterSaveExtensions::GetNextUpgradeShardCost(&save, config.get());
    progress.isAtMaxLevel = CharacterSaveExtensions::IsAtMaxLevel(&save, config.get());
    progress.isUnlocked = CharacterSaveExtensions::IsUnlocked(&save, config.get(), inventory);
    return progress;
}

// Mirrors GetCharacterProgress with the gear helpers. The two fill the same fields, so a field
// added to UpgradeProgress has to be set in both.
IRewardDataSource::UpgradeProgress RewardDataSource::GetGearProgress(const GearSave& save) const {
    const auto config = GameConfig();
    const auto profile = GetGameProfile();
    // Points into profile and is null without one; the helpers are then called with a null
    // inventory.
    const auto* inventory = profile ? &profile->inventoryProfile : nullptr;
    UpgradeProgress progress;
    progress.hasModel = GearSaveExtensions::GetGearModel(&save, config.get()) != nullptr;
    progress.level = save.level;
    progress.availableShards =
        InventoryProfileExtensions::GetAvailableGearShards(inventory, &save, config.get());
    progress.nextUpgradeShardCost = GearSaveExtensions::GetNextUpgradeShardCost(&save, config.get());
    progress.isAtMaxLevel = GearSaveExtensions::IsAtMaxLevel(&save, config.get());
    progress.isUnlocked = GearSaveExtensions::IsUnlocked(&save, config.get(), inventory);
    return progress;
}
