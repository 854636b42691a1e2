/*
 * Turns the stats of a loadout, a character or a gear item into numbers for the stat rows. The
 * gear and character entry points all end in ShowStats, which chooses between bar and no bar and
 * between an immediate and a counted change. The loadout path writes the rows itself from the
 * loadout manager's stat map. Saves are evaluated against the session's game config, while models
 * go through their own stat map.
 */
#include "menus/character/CharacterMenuMainScreenStats.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/LoadoutManager.h"
#include "online/ProfileHelpers/CharacterModelExtensions.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::CharacterStatEnum;

namespace {

// Null while there is no online manager or it has no config yet; the callers pass that null on to
// the extension functions unchanged.
const Online::Server::Models::PublicGameConfig* Config() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    return online && online->GameConfig() ? online->GameConfig().get() : nullptr;
}

// Uses find so that a stat missing from the map counts as 0: a map holding just Power 12 gives 12,
// 0 and 0.
std::int32_t Stat(const engine::OrderedMap<CharacterStatEnum, std::int32_t>& stats, CharacterStatEnum stat) {
    auto it = stats.find(stat);
    return it == stats.end() ? 0 : it->second;
}

}  // namespace

void CharacterMenuMainScreenStats::LoadCurrentSelectedCharacterStats() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LoadoutManager* loadouts = host ? host->LoadoutManager() : nullptr;
    // Without a host or loadout manager the rows and the total keep what they last showed.
    if (loadouts == nullptr) return;
    const auto stats = loadouts->GetTotalStats();
    const auto value = [&](CharacterStatEnum stat) {
        auto it = stats.find(stat);
        return it == stats.end() ? 0 : it->second;
    };
    if (auto* row = power.Get()) row->LoadStat(value(CharacterStatEnum::Power), maxStatValue);
    if (auto* row = accuracy.Get()) row->LoadStat(value(CharacterStatEnum::Accuracy), maxStatValue);
    if (auto* row = curve.Get()) row->LoadStat(value(CharacterStatEnum::Curvature), maxStatValue);
    std::int64_t total = 0;
    // Adds every entry of the map, not just the three that have a row, in 64 bits.
    for (const auto& [stat, amount] : stats) total += amount;
    if (engine::Label* label = totalStats.Get()) label->SetText(std::to_string(total));
}

void CharacterMenuMainScreenStats::ShowStats(std::int32_t powerValue, std::int32_t accuracyValue,
                                             std::int32_t curvature, bool showSlider, bool animated) {
    // A maximum of -1 tells the row that no bar is wanted; the number is shown either way.
    const std::int32_t maxValue = showSlider ? maxStatValue : -1;
    const std::int32_t values[] = {powerValue, accuracyValue, curvature};
    // Same order as the values above, because the loop pairs the two arrays by index.
    CharacterMenuMainScreenStatsRow* rows[] = {power.Get(), accuracy.Get(), curve.Get()};
    for (int i = 0; i < 3; ++i) {
        if (rows[i] == nullptr) continue;
        if (animated)
            rows[i]->LoadStatAnimated(values[i], maxValue, upgradeStatsAnimationDuration);
        else
            rows[i]->LoadStat(values[i], maxValue);
    }
    engine::Label* label = totalStats.Get();
    // Without a total label the method ends here and totalStatsValue keeps its previous value.
    if (label == nullptr) return;
    // Values of 30, 45 and 20 give 95. The text changes at once even when the rows are still
    // counting up to their numbers.
    totalStatsValue = powerValue + accuracyValue + curvature;
    label->SetText(std::to_string(totalStatsValue));
    if (animated) engine::Tweens::Scale(label->transform(), 1.2f, upgradeStatsAnimationDuration);
}

void CharacterMenuMainScreenStats::ShowGear(const GearSave& save, bool animated) {
    const auto* config = Config();
    ShowStats(GearSaveExtensions::Power(&save, config), GearSaveExtensions::Accuracy(&save, config),
              GearSaveExtensions::Curvature(&save, config), true, animated);
}

void CharacterMenuMainScreenStats::LoadGearStats(const GearSave& save) {
    ShowGear(save, false);
}

void CharacterMenuMainScreenStats::LoadGearStats(const GearModel& model) {
    const auto stats = GearSaveExtensions::GetStatsValues(&model, 1);
    ShowStats(Stat(stats, CharacterStatEnum::Power), Stat(stats, CharacterStatEnum::Accuracy),
              Stat(stats, CharacterStatEnum::Curvature), true, false);
}

void CharacterMenuMainScreenStats::AnimateGearStatsAfterUpgrade(const GearSave& save) {
    ShowGear(save, true);
}

void CharacterMenuMainScreenStats::ShowCharacter(const CharacterSave& save, bool showSlider, bool animated) {
    const auto* config = Config();
    ShowStats(CharacterSaveExtensions::Power(&save, config), CharacterSaveExtensions::Accuracy(&save, config),
              CharacterSaveExtensions::Curvature(&save, config), showSlider, animated);
}

void CharacterMenuMainScreenStats::LoadCharacterStats(const CharacterSave& save) {
    ShowCharacter(save, true, false);
}

void CharacterMenuMainScreenStats::LoadBaseStats(const CharacterModel& model) {
    const auto stats = CharacterModelExtensions::GetStatsValues(&model, 1);
    ShowStats(Stat(stats, CharacterStatEnum::Power), Stat(stats, CharacterStatEnum::Accuracy),
              Stat(stats, CharacterStatEnum::Curvature), false, false);
}

void CharacterMenuMainScreenStats::LoadBaseStats(const CharacterSave& save) {
    // Animated, unlike the overload for a model, so the rows count from the value they hold to the
    // new one.
    ShowCharacter(save, false, true);
}

void CharacterMenuMainScreenStats::AnimateBaseStatsAfterUpgrade(const CharacterSave& save) {
    ShowCharacter(save, false, true);
}
