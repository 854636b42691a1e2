#pragma once

#include "frame/ui/rewards/IRewardDataSource.h"

// The reward and currency widgets' view of the inventory, the cached profile and configuration and the
// profile helpers; the inventory manager registers one while it lives.
class RewardDataSource final : public IRewardDataSource {
public:
    CurrencyDetails GetCurrencyDetails(const std::string& currencyId) const override;
    std::int32_t GetCurrentAmount(const std::string& currencyId) const override;
    std::shared_ptr<const PublicGameConfig> GameConfig() const override;
    std::shared_ptr<const GameProfile> GetGameProfile() const override;
    CurrencyValue GetCostBundleCurrencyValue(const BundleModel* bundle) const override;
    std::string GetRarityTextId(const std::string& rarityId) const override;
    UpgradeProgress GetCharacterProgress(const CharacterSave& save) const override;
    UpgradeProgress GetGearProgress(const GearSave& save) const override;
};
