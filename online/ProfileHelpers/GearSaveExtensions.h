#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

// Stats, level cap, costs and unlocking of gear (balls and shoes), from the models of the configuration
// (looked up by gearId). Unlike characters, a gear stat without a curve reads as 0, and starter gear (paid in
// the none-currency, one level only) is always unlocked.
class GearSaveExtensions {
public:
    using GearSave = Online::Server::Models::GearSave;
    using GearModel = Online::Server::Models::GearModel;
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using InventoryProfile = Online::Server::Models::InventoryProfile;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // Null when the save, the gear section or the entry is missing.
    static const GearModel* GetGearModel(const GearSave* save, const PublicGameConfig* config);

    // Model side.
    // A stat without a curve is 0 and answers true; a curve that lacks the level answers false (value 0).
    // A stat other than the three throws std::logic_error.
    static bool TryGetStatValue(const GearModel* model, CharacterStatEnum stat, std::int32_t level,
                                std::int32_t& value);
    static engine::OrderedMap<CharacterStatEnum, std::int32_t> GetStatsValues(const GearModel* model,
                                                                              std::int32_t level);
    // 1 when a cost curve is missing or the smaller count is below 2.
    static std::int32_t GetMaxLevel(const GearModel* model);
    static bool TryGetUpgradeCost(const GearModel* model, std::int32_t level, const PublicGameConfig* config,
                                  std::vector<CurrencyValue>& cost);
    // Paid in the configuration's none-currency and with one level only. False when the configuration names
    // no none-currency.
    static bool IsStarterItem(const GearModel* model, const PublicGameConfig* config);

    // Save side.
    static bool IsStarterItem(const GearSave* save, const PublicGameConfig* config);
    // A starter item, above level 1, or at least one shard held.
    static bool IsUnlocked(const GearSave* save, const PublicGameConfig* config,
                           const InventoryProfile* inventory);
    static bool IsAtMaxLevel(const GearSave* save, const PublicGameConfig* config);
    static std::int32_t GetLevel(const GearSave* save);
    // The cost of level + 1 whatever the maximum level; nullopt when the model is missing or the curves have
    // no such level.
    static std::optional<std::vector<CurrencyValue>> GetNextUpgradeCost(const GearSave* save,
                                                                        const PublicGameConfig* config);
    // 0 when the model is missing, at the maximum level, or without a cost for the next level.
    static std::int32_t GetNextUpgradeShardCost(const GearSave* save, const PublicGameConfig* config);
    static std::int32_t GetNextUpgradeGoldCost(const GearSave* save, const PublicGameConfig* config);
    static std::int32_t GetStatValue(const GearSave* save, CharacterStatEnum stat,
                                     const PublicGameConfig* config);
    static std::int32_t Power(const GearSave* save, const PublicGameConfig* config);
    static std::int32_t Accuracy(const GearSave* save, const PublicGameConfig* config);
    static std::int32_t Curvature(const GearSave* save, const PublicGameConfig* config);
};
