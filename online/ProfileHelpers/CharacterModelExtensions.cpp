/*
 * Picks the stats or upgrades section out of a character model and leaves the reading of its
 * curves to ValueCurveLookup. A missing model is passed on as a missing section or answered with
 * false, and no state is kept between calls.
 */
#include "online/ProfileHelpers/CharacterModelExtensions.h"

#include <algorithm>
#include <stdexcept>

#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/ValueCurveLookup.h"

using namespace Online::Server::Models;

bool CharacterModelExtensions::TryGetStatValue(const CharacterModel* model, CharacterStatEnum stat,
                                               std::int32_t level, std::int32_t& value) {
    // Reset first, so a failed lookup does not leave the caller's earlier number in place.
    value = 0;
    const ValueCurveModel* curve =
        ValueCurveLookup::StatCurve(model ? model->statsModel.get() : nullptr, stat);
    return ValueCurveLookup::TryGetValue(curve, level, value);
}

engine::OrderedMap<CharacterStatEnum, std::int32_t> CharacterModelExtensions::GetStatsValues(
    const CharacterModel* model, std::int32_t level) {
    return ValueCurveLookup::StatsValues(model ? model->statsModel.get() : nullptr, level);
}

std::int32_t CharacterModelExtensions::GetMaxLevel(const CharacterModel* model) {
    const GenericUpgradesModel* upgrades = model ? model->characterUpgradesModel.get() : nullptr;
    return ValueCurveLookup::MaxLevel(upgrades);
}

bool CharacterModelExtensions::TryGetUpgradeCost(const CharacterModel* model, std::int32_t level,
                                                 const PublicGameConfig*, std::vector<CurrencyValue>& cost) {
    // Emptied before the model is tested, so a caller reusing one list does not find an earlier
    // cost in it when the model is missing.
    cost.clear();
    if (model == nullptr) return false;
    return ValueCurveLookup::TryGetUpgradeCost(model->characterUpgradesModel.get(), model->currencyId, level,
                                               cost);
}
