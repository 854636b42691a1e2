/*
 * Joins a saved character to its model in the configuration and answers from both: the save gives
 * the level, the model gives the curves, the shard currency and the default unlock. Every question
 * except GetLevel goes through GetCharacterModel or a method that does. The cost methods build on
 * GetCharacterUpgradeCost, which in turn asks IsAtMaxLevel first. Nothing is cached, so each
 * answer follows the save and configuration passed in.
 */
#include "online/ProfileHelpers/CharacterSaveExtensions.h"

#include <limits>
#include <string>

#include "online/ProfileHelpers/CharacterModelExtensions.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "online/ProfileHelpers/ValueCurveLookup.h"

using namespace Online::Server::Models;

// The result points into the configuration and is valid only as long as that entry is. A non-null
// result also proves that the save is not null, which the callers rely on when they read
// save->level.
const CharacterModel* CharacterSaveExtensions::GetCharacterModel(const CharacterSave* save,
                                                                 const PublicGameConfig* config) {
    if (save == nullptr || config == nullptr || config->charactersConfig == nullptr) return nullptr;
    const auto& models = config->charactersConfig->characterModelsDict;
    const auto found = models.find(save->charId);
    return found == models.end() ? nullptr : &found->second;
}

bool CharacterSaveExtensions::IsUnlocked(const CharacterSave* save, const PublicGameConfig* config,
                                         const InventoryProfile* inventory) {
    if (save == nullptr) return false;
    // Decided before the model lookup, so a character above level 1 is unlocked even when the
    // configuration has no model for it.
    if (save->level > 1) return true;
    const CharacterModel* model = GetCharacterModel(save, config);
    if (model == nullptr) return false;
    return model->unlockedByDefault ||
           InventoryProfileExtensions::GetHeldAmount(inventory, model->currencyId) >= 1;
}

bool CharacterSaveExtensions::IsAtMaxLevel(const CharacterSave* save, const PublicGameConfig* config) {
    const CharacterModel* model = GetCharacterModel(save, config);
    // With no model there is no cap to compare with; answering true keeps GetCharacterUpgradeCost
    // from seeking a next level.
    if (model == nullptr) return true;
    // A saved level may lie above the cap, for instance when the configuration has shorter curves,
    // and still counts as the maximum.
    return save->level >= CharacterModelExtensions::GetMaxLevel(model);
}

std::int32_t CharacterSaveExtensions::GetLevel(const CharacterSave* save) {
    return save ? save->level : 0;
}

std::optional<std::vector<CurrencyValue>> CharacterSaveExtensions::GetCharacterUpgradeCost(
    const CharacterSave* save, const PublicGameConfig* config) {
    const CharacterModel* model = GetCharacterModel(save, config);
    if (model == nullptr || IsAtMaxLevel(save, config)) return std::nullopt;
    // Not at the maximum level, so the level is below int32's end and the next one exists.
    std::vector<CurrencyValue> cost;
    // Costs are stored under the level being reached: a character at level 4 with a cap of 10 asks
    // for the entry of level 5.
    if (!CharacterModelExtensions::TryGetUpgradeCost(model, save->level + 1, config, cost))
        return std::nullopt;
    return cost;
}

std::int32_t CharacterSaveExtensions::GetNextUpgradeShardCost(const CharacterSave* save,
                                                              const PublicGameConfig* config) {
    const CharacterModel* model = GetCharacterModel(save, config);
    if (model == nullptr) return 0;
    // The model is needed here for its currency id, which tells the shard part of the cost from
    // the gold part.
    return ValueCurveLookup::CostPart(GetCharacterUpgradeCost(save, config), model->currencyId);
}

std::int32_t CharacterSaveExtensions::GetNextUpgradeGoldCost(const CharacterSave* save,
                                                             const PublicGameConfig* config) {
    // No model test is needed, since the gold id is fixed and a missing model already yields no
    // cost.
    return ValueCurveLookup::CostPart(GetCharacterUpgradeCost(save, config),
                                      std::string(CurrenciesConfigExtensions::GoldCurrencyId));
}

std::int32_t CharacterSaveExtensions::GetStatValue(const CharacterSave* save, CharacterStatEnum stat,
                                                   const PublicGameConfig* config) {
    const CharacterModel* model = GetCharacterModel(save, config);
    if (model == nullptr) return 0;
    std::int32_t value = 0;
    // A curve without the character's level and a real value of 0 look the same to the caller.
    return CharacterModelExtensions::TryGetStatValue(model, stat, save->level, value) ? value : 0;
}

std::int32_t CharacterSaveExtensions::Power(const CharacterSave* save, const PublicGameConfig* config) {
    return GetStatValue(save, CharacterStatEnum::Power, config);
}

std::int32_t CharacterSaveExtensions::Accuracy(const CharacterSave* save, const PublicGameConfig* config) {
    return GetStatValue(save, CharacterStatEnum::Accuracy, config);
}

std::int32_t CharacterSaveExtensions::Curvature(const CharacterSave* save, const PublicGameConfig* config) {
    return GetStatValue(save, CharacterStatEnum::Curvature, config);
}
