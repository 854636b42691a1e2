/*
 * Answers questions about gear, some from a GearModel alone and others from a GearSave whose model
 * is first looked up by gearId. Curve reading is left to ValueCurveLookup and shard holdings to
 * InventoryProfileExtensions. Starter items, which have no shard currency and no upgrades, are the
 * special case that IsUnlocked must let through. GetNextUpgradeCost does not test the level cap
 * itself; the shard and gold methods do so before calling it.
 */
#include "online/ProfileHelpers/GearSaveExtensions.h"

#include <limits>
#include <string>

#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "online/ProfileHelpers/ValueCurveLookup.h"

using namespace Online::Server::Models;

// The result points into the configuration's dictionary and must not outlive it. When it is not
// null, the save is not null either, so callers may read save->level after testing the model
// alone.
const GearModel* GearSaveExtensions::GetGearModel(const GearSave* save, const PublicGameConfig* config) {
    if (save == nullptr || config == nullptr || config->gearConfig == nullptr) return nullptr;
    const auto& models = config->gearConfig->gearModelsDict;
    const auto found = models.find(save->gearId);
    return found == models.end() ? nullptr : &found->second;
}

bool GearSaveExtensions::TryGetStatValue(const GearModel* model, CharacterStatEnum stat, std::int32_t level,
                                         std::int32_t& value) {
    value = 0;
    if (model == nullptr) return false;
    const ValueCurveModel* curve = ValueCurveLookup::StatCurve(model->statsModel.get(), stat);
    // Gear need not affect every stat: a model without this curve succeeds with 0. Only a missing
    // model, or a curve that lacks the level, can answer false from here on.
    if (curve == nullptr) return true;
    return ValueCurveLookup::TryGetValue(curve, level, value);
}

engine::OrderedMap<CharacterStatEnum, std::int32_t> GearSaveExtensions::GetStatsValues(const GearModel* model,
                                                                                       std::int32_t level) {
    return ValueCurveLookup::StatsValues(model ? model->statsModel.get() : nullptr, level);
}

std::int32_t GearSaveExtensions::GetMaxLevel(const GearModel* model) {
    return ValueCurveLookup::MaxLevel(model ? model->gearUpgradesModel.get() : nullptr);
}

bool GearSaveExtensions::TryGetUpgradeCost(const GearModel* model, std::int32_t level,
                                           const PublicGameConfig*, std::vector<CurrencyValue>& cost) {
    // Cleared before any test, so the early return for a missing model also leaves an empty list.
    cost.clear();
    if (model == nullptr) return false;
    return ValueCurveLookup::TryGetUpgradeCost(model->gearUpgradesModel.get(), model->currencyId, level,
                                               cost);
}

bool GearSaveExtensions::IsStarterItem(const GearModel* model, const PublicGameConfig* config) {
    if (model == nullptr) return false;
    std::string noneId;
    // Without a None id there is nothing to compare the model's currency with, so no gear counts
    // as a starter item.
    if (!CurrenciesConfigExtensions::TryGetCurrencyNoneId(config ? config->currenciesConfig.get() : nullptr,
                                                          noneId))
        return false;
    // Both conditions must hold. Gear with the None currency but a cap of 5 is no starter item,
    // and neither is gear with a cap of 1 that has a shard currency of its own.
    return model->currencyId == noneId && GetMaxLevel(model) == 1;
}

// A save without a model passes null on and so gets false.
bool GearSaveExtensions::IsStarterItem(const GearSave* save, const PublicGameConfig* config) {
    return IsStarterItem(GetGearModel(save, config), config);
}

bool GearSaveExtensions::IsUnlocked(const GearSave* save, const PublicGameConfig* config,
                                    const InventoryProfile* inventory) {
    if (save == nullptr) return false;
    // Starter items pass whatever the inventory holds. The level test needs no model, so gear
    // above level 1 is unlocked even if its model is missing.
    if (IsStarterItem(save, config) || save->level > 1) return true;
    const GearModel* model = GetGearModel(save, config);
    // At level 1, ordinary gear needs at least one held unit of its own currency.
    return model != nullptr && InventoryProfileExtensions::GetHeldAmount(inventory, model->currencyId) >= 1;
}

bool GearSaveExtensions::IsAtMaxLevel(const GearSave* save, const PublicGameConfig* config) {
    const GearModel* model = GetGearModel(save, config);
    // Gear without a model is treated as finished, which makes the shard and gold costs 0.
    if (model == nullptr) return true;
    // A level beyond the cap, possible when the configured curves are shorter than the save
    // expects, also counts as the maximum.
    return save->level >= GetMaxLevel(model);
}

std::int32_t GearSaveExtensions::GetLevel(const GearSave* save) {
    return save ? save->level : 0;
}

std::optional<std::vector<CurrencyValue>> GearSaveExtensions::GetNextUpgradeCost(
    const GearSave* save, const PublicGameConfig* config) {
    const GearModel* model = GetGearModel(save, config);
    // The last possible level has no next one.
    if (model == nullptr || save->level == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    std::vector<CurrencyValue> cost;
    // The entry asked for is that of the level being reached, so gear at level 2 reads level 3.
    // Past the end of the curves the lookup fails and there is no cost.
    if (!TryGetUpgradeCost(model, save->level + 1, config, cost)) return std::nullopt;
    return cost;
}

std::int32_t GearSaveExtensions::GetNextUpgradeShardCost(const GearSave* save,
                                                         const PublicGameConfig* config) {
    const GearModel* model = GetGearModel(save, config);
    // The model is fetched here as well because its currency id picks the shard entry out of the
    // cost list.
    if (model == nullptr || IsAtMaxLevel(save, config)) return 0;
    return ValueCurveLookup::CostPart(GetNextUpgradeCost(save, config), model->currencyId);
}

std::int32_t GearSaveExtensions::GetNextUpgradeGoldCost(const GearSave* save,
                                                        const PublicGameConfig* config) {
    // The model is only tested, not kept, since the gold id is the same for all gear.
    if (GetGearModel(save, config) == nullptr || IsAtMaxLevel(save, config)) return 0;
    return ValueCurveLookup::CostPart(GetNextUpgradeCost(save, config),
                                      std::string(CurrenciesConfigExtensions::GoldCurrencyId));
}

std::int32_t GearSaveExtensions::GetStatValue(const GearSave* save, CharacterStatEnum stat,
                                              const PublicGameConfig* config) {
    const GearModel* model = GetGearModel(save, config);
    if (model == nullptr) return 0;
    std::int32_t value = 0;
    // The caller gets 0 alike for a missing curve, a level the curve lacks and a stored 0;
    // TryGetStatValue tells the second from the others.
    return TryGetStatValue(model, stat, save->level, value) ? value : 0;
}

std::int32_t GearSaveExtensions::Power(const GearSave* save, const PublicGameConfig* config) {
    return GetStatValue(save, CharacterStatEnum::Power, config);
}

std::int32_t GearSaveExtensions::Accuracy(const GearSave* save, const PublicGameConfig* config) {
    return GetStatValue(save, CharacterStatEnum::Accuracy, config);
}

std::int32_t GearSaveExtensions::Curvature(const GearSave* save, const PublicGameConfig* config) {
    return GetStatValue(save, CharacterStatEnum::Curvature, config);
}
