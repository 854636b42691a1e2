#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"

// The curve reading shared by the character and gear helpers.
struct ValueCurveLookup {
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;

    static constexpr std::array<CharacterStatEnum, 3> Stats{
        CharacterStatEnum::Power, CharacterStatEnum::Accuracy, CharacterStatEnum::Curvature};

    // The linked curve of the stat, or null when the stats or the link are missing. Throws std::logic_error
    // for a stat other than the three.
    static const Online::Server::Models::ValueCurveModel* StatCurve(
        const Online::Server::Models::GenericStatsModel* stats, CharacterStatEnum stat);
    // The curve's value at the level; false (value untouched) without a curve or an entry.
    static bool TryGetValue(const Online::Server::Models::ValueCurveModel* curve, std::int32_t level,
                            std::int32_t& value);
    // Exactly Power, Accuracy and Curvature, each the value of its curve at the level, or 0 without a curve
    // or an entry.
    static engine::OrderedMap<CharacterStatEnum, std::int32_t> StatsValues(
        const Online::Server::Models::GenericStatsModel* stats, std::int32_t level);
    // The smaller count of the two cost curves; 1 when a curve is missing or the count is below 2.
    static std::int32_t MaxLevel(const Online::Server::Models::GenericUpgradesModel* upgrades);
    // {gold, gold cost}, {shard currency, shard cost} when both cost curves hold the level.
    static bool TryGetUpgradeCost(const Online::Server::Models::GenericUpgradesModel* upgrades,
                                  const std::string& shardCurrencyId, std::int32_t level,
                                  std::vector<Online::Server::Models::CurrencyValue>& cost);
    // The amount of one currency in a cost; 0 without a cost or that currency.
    static std::int32_t CostPart(
        const std::optional<std::vector<Online::Server::Models::CurrencyValue>>& cost,
        const std::string& currencyId);
};
