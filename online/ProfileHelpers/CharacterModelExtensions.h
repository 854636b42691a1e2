#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameConfigRecords.h"

// Stats, level cap and upgrade costs of a character model, read from its linked value curves. A model
// without a curve (or without its stats or upgrade section) has no value there: lookups answer false, and
// the level cap is 1.
class CharacterModelExtensions {
public:
    using CharacterModel = Online::Server::Models::CharacterModel;
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // The stat curve's value at `level`; false (value 0) when the curve lacks it. A stat other than the three
    // is a programming error: throws std::logic_error.
    static bool TryGetStatValue(const CharacterModel* model, CharacterStatEnum stat, std::int32_t level,
                                std::int32_t& value);
    // Exactly Power, Accuracy and Curvature, each the value at `level` or 0.
    static engine::OrderedMap<CharacterStatEnum, std::int32_t> GetStatsValues(const CharacterModel* model,
                                                                              std::int32_t level);
    // The smaller level count of the gold-cost and shard-cost curves; 1 when that is below 2.
    static std::int32_t GetMaxLevel(const CharacterModel* model);
    // When both cost curves hold `level`: true and {gold, gold cost}, {the model's shard currency, shard
    // cost}. Otherwise false and an empty list.
    static bool TryGetUpgradeCost(const CharacterModel* model, std::int32_t level,
                                  const PublicGameConfig* config, std::vector<CurrencyValue>& cost);
};
