/*
 * Reads per-level numbers from value curves: stats on one side, upgrade costs on the other. Single
 * levels are read through TryGetValue, which reports a missing curve or level as false; each
 * caller decides whether that means 0 or a failure.
 */
#include "online/ProfileHelpers/ValueCurveLookup.h"

#include <algorithm>
#include <stdexcept>

#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"

using namespace Online::Server::Models;

// The null test sits inside each case, so an unsupported stat throws even when there are no stats
// at all.
const ValueCurveModel* ValueCurveLookup::StatCurve(const GenericStatsModel* stats, CharacterStatEnum stat) {
    switch (stat) {
        case CharacterStatEnum::Power:
            return stats ? stats->powerModel : nullptr;
        case CharacterStatEnum::Accuracy:
            return stats ? stats->accuracyModel : nullptr;
        case CharacterStatEnum::Curvature:
            return stats ? stats->curvatureModel : nullptr;
    }
    throw std::logic_error("");
}

bool ValueCurveLookup::TryGetValue(const ValueCurveModel* curve, std::int32_t level, std::int32_t& value) {
    if (curve == nullptr) return false;
    const auto found = curve->valuesDict.find(level);
    if (found == curve->valuesDict.end()) return false;
    value = found->second;
    return true;
}

engine::OrderedMap<CharacterStatEnum, std::int32_t> ValueCurveLookup::StatsValues(
    const GenericStatsModel* stats, std::int32_t level) {
    engine::OrderedMap<CharacterStatEnum, std::int32_t> values;
    for (CharacterStatEnum stat : Stats) {
        // Must start at 0 for each stat: TryGetValue leaves it untouched on failure, and a
        // variable shared by the loop would carry the previous stat's value over.
        std::int32_t value = 0;
        TryGetValue(StatCurve(stats, stat), level, value);
        values.insert_or_assign(stat, value);
    }
    return values;
}

std::int32_t ValueCurveLookup::MaxLevel(const GenericUpgradesModel* upgrades) {
    if (upgrades == nullptr || upgrades->upgradeGoldCost == nullptr || upgrades->upgradeShardCost == nullptr)
        return 1;
    // A level needs both a gold and a shard cost, so the shorter curve decides: counts of 10 and 8
    // give 8. The number comes from the count fields, not from the entries in valuesDict.
    const std::int32_t count = std::min(upgrades->upgradeGoldCost->count, upgrades->upgradeShardCost->count);
    return count < 2 ? 1 : count;
}

bool ValueCurveLookup::TryGetUpgradeCost(const GenericUpgradesModel* upgrades,
                                         const std::string& shardCurrencyId, std::int32_t level,
                                         std::vector<CurrencyValue>& cost) {
    // Cleared before any test, so a false answer leaves an empty list and never the caller's
    // earlier cost.
    cost.clear();
    if (upgrades == nullptr) return false;
    std::int32_t gold = 0;
    std::int32_t shards = 0;
    // Both amounts are read before either is added, so the list holds both parts or none.
    if (!TryGetValue(upgrades->upgradeGoldCost, level, gold) ||
        !TryGetValue(upgrades->upgradeShardCost, level, shards))
        return false;
    cost.push_back(CurrencyValue{std::string(CurrenciesConfigExtensions::GoldCurrencyId), gold});
    cost.push_back(CurrencyValue{shardCurrencyId, shards});
    return true;
}

std::int32_t ValueCurveLookup::CostPart(const std::optional<std::vector<CurrencyValue>>& cost,
                                        const std::string& currencyId) {
    if (!cost) return 0;
    // The first entry with the id wins; later ones with the same id are not added to it.
    for (const CurrencyValue& entry : *cost) {
        if (entry.id == currencyId) return entry.value;
    }
    return 0;
}
