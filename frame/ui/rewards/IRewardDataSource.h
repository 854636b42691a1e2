#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/ui/rewards/CurrencyDetails.h"
#include "online/models/BagRecords.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

// What the reward and currency widgets read of the player's inventory, cached profile and configuration,
// and the few profile helpers they ask. The widgets live in the frame, which is built before the online
// client and the managers, so they reach those through this port; the inventory manager's side implements
// it and registers itself. Only the records (plain data) are shared. Main thread only.
class IRewardDataSource {
public:
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using BundleModel = Online::Server::Models::BundleModel;
    using CharacterSave = Online::Server::Models::CharacterSave;
    using GearSave = Online::Server::Models::GearSave;
    using GameProfile = Online::Server::Models::GameProfile;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // Where a character or gear item stands on its upgrade path.
    struct UpgradeProgress {
        bool hasModel = false;  // the configuration knows the item
        std::int32_t level = 0;
        std::int32_t availableShards = 0;
        std::int32_t nextUpgradeShardCost = 0;  // 0 at the maximum level or without a next level
        bool isAtMaxLevel = false;
        bool isUnlocked = false;
    };

    virtual ~IRewardDataSource() = default;

    // The inventory manager's answers.
    virtual CurrencyDetails GetCurrencyDetails(const std::string& currencyId) const = 0;
    virtual std::int32_t GetCurrentAmount(const std::string& currencyId) const = 0;

    // The cached records; null before login / before the configuration has loaded.
    virtual std::shared_ptr<const PublicGameConfig> GameConfig() const = 0;
    virtual std::shared_ptr<const GameProfile> GetGameProfile() const = 0;

    // The profile helpers' answers.
    virtual CurrencyValue GetCostBundleCurrencyValue(const BundleModel* bundle) const = 0;
    virtual std::string GetRarityTextId(const std::string& rarityId) const = 0;
    virtual UpgradeProgress GetCharacterProgress(const CharacterSave& save) const = 0;
    virtual UpgradeProgress GetGearProgress(const GearSave& save) const = 0;

    // Null when nobody registered; the widgets then show an empty inventory and configuration.
    static IRewardDataSource* Instance();
    // Registers the source (null clears). The caller keeps ownership and clears the slot before it dies.
    static void SetInstance(IRewardDataSource* source);

    // Shortcuts that answer as for an empty inventory when no source is registered.
    static CurrencyDetails CurrencyDetailsOf(const std::string& currencyId);
    static std::int32_t CurrentAmountOf(const std::string& currencyId);
    static std::shared_ptr<const PublicGameConfig> Config();

protected:
    IRewardDataSource() = default;
    IRewardDataSource(const IRewardDataSource&) = default;
    IRewardDataSource& operator=(const IRewardDataSource&) = default;
};
