/*
 * Declares a stat block that drives three rows and a total label. The loading methods differ in
 * where the stats come from, whether bars are wanted and whether the change is animated; the
 * private helpers reduce a save to three values for ShowStats. Row references are checked before
 * use, so a block may lack some of them.
 */
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "menus/character/CharacterMenuMainScreenStatsRow.h"
#include "online/models/CharacterRecords.h"

// The power, accuracy and curve bars with their total, for the loadout, a character or a gear item.
class CharacterMenuMainScreenStats : public engine::Behaviour {
public:
    using CharacterSave = Online::Server::Models::CharacterSave;
    using CharacterModel = Online::Server::Models::CharacterModel;
    using GearSave = Online::Server::Models::GearSave;
    using GearModel = Online::Server::Models::GearModel;

    // The value at which a bar is full. The number itself is not capped, so 120 reads as 120
    // beside a full bar.
    static constexpr std::int32_t maxStatValue = 100;
    // Given to the rows' counting and to the total's scale tween alike, so both take the same
    // time.
    static constexpr float upgradeStatsAnimationDuration = 0.25f;

    // Scene data.
    engine::Ref<engine::Label> totalStats;  // may be absent
    engine::Ref<CharacterMenuMainScreenStatsRow> power;
    engine::Ref<CharacterMenuMainScreenStatsRow> accuracy;
    engine::Ref<CharacterMenuMainScreenStatsRow> curve;

    // The last sum written by ShowStats; loading the loadout's stats leaves it untouched.
    std::int32_t totalStatsValue = 0;

    // The loadout's total stats (character, ball and shoes).
    void LoadCurrentSelectedCharacterStats();
    void ShowStats(std::int32_t powerValue, std::int32_t accuracyValue, std::int32_t curvature,
                   bool showSlider, bool animated);
    void LoadGearStats(const GearSave& save);
    void LoadGearStats(const GearModel& model);
    void AnimateGearStatsAfterUpgrade(const GearSave& save);
    void LoadCharacterStats(const CharacterSave& save);
    void LoadBaseStats(const CharacterModel& model);
    void LoadBaseStats(const CharacterSave& save);
    void AnimateBaseStatsAfterUpgrade(const CharacterSave& save);

private:
    void ShowCharacter(const CharacterSave& save, bool showSlider, bool animated);
    void ShowGear(const GearSave& save, bool animated);
};
