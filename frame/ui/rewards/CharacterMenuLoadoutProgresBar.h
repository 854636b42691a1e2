#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "online/models/CharacterRecords.h"

namespace UI::CharacterMenu {

// The level and upgrade progress of a character or gear item: the level, "available/required" shards and a
// bar, or the level with the max-level mark.
class CharacterMenuLoadoutProgresBar : public engine::Behaviour {
public:
    using CharacterSave = Online::Server::Models::CharacterSave;
    using GearSave = Online::Server::Models::GearSave;

    // Scene data.
    engine::Ref<engine::Label> levelLabel;
    engine::Ref<engine::Label> progressLabel;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::GameObject> maxLevelContainer;

    // What LoadDetails stored; AnimateAmount moves on from here.
    std::int32_t level = 0;
    std::int32_t available = 0;
    std::int32_t required = 0;

    // The level alone: no shards, bar or max-level mark.
    void LoadOnlyLevel(std::int32_t level);
    void LoadMaxLevel(std::int32_t level);
    void LoadDetails(std::int32_t level, std::int32_t available, std::int32_t required);
    // Counts the shown amount from the stored one to `to` and moves the bar with it; at once for a duration
    // that is not above 0.
    void AnimateAmount(std::int32_t to, float duration);
    // The save's level and shards; the bar is switched off for no save or a character the configuration
    // does not know.
    void LoadCharacterSave(const CharacterSave* characterSave);
    // The same for a gear item; a starter item (nothing to upgrade) shows no bar either.
    void LoadGearSave(const GearSave* gearSave);
    // The level label swells to 1.2 and back.
    void AnimateLevel(float duration);

    // available / required limited to 0..1; a full bar when nothing is required.
    static float Fraction(std::int64_t available, std::int32_t required);

protected:
    void OnDestroy() override;

private:
    void ShowProgress(std::int64_t amount);
    void LoadProgress(std::int32_t saveLevel, const IRewardDataSource::UpgradeProgress& progress);
    void KillTweens();
};

}  // namespace UI::CharacterMenu
