/*
 * Shows upgrade progress in one of three layouts: the level alone, the level with the max-level
 * mark, or the level with a shard count and a bar. The save loaders ask the reward data source
 * where the item stands, switch the whole object off when there is nothing to show, and otherwise
 * go through LoadProgress to LoadMaxLevel or LoadDetails. AnimateAmount counts on from the amounts
 * LoadDetails stored, so LoadDetails has to run first. Each layout change first stops the count
 * and bar tweens, as a late step would overwrite the new state.
 */
#include "frame/ui/rewards/CharacterMenuLoadoutProgresBar.h"

#include <algorithm>
#include <string>

#include "engine/text/CompositeFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"

namespace UI::CharacterMenu {

namespace {

void Switch(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

// The early return also keeps the division away from zero. 30 of 40 gives 0.75, 50 of 40 gives
// 1.25 and is cut to 1, and a negative amount gives 0.
float CharacterMenuLoadoutProgresBar::Fraction(std::int64_t available, std::int32_t required) {
    if (required <= 0) return 1.0f;
    return std::clamp(static_cast<float>(static_cast<double>(available) / required), 0.0f, 1.0f);
}

// Stops the count and the bar movement only; the level label's swell runs on its transform and
// goes on.
void CharacterMenuLoadoutProgresBar::KillTweens() {
    if (engine::Label* label = progressLabel.Get()) engine::Tweens::Kill(label);
    if (engine::Slider* bar = slider.Get()) engine::Tweens::Kill(bar);
}

void CharacterMenuLoadoutProgresBar::ShowProgress(std::int64_t amount) {
    if (engine::Label* label = progressLabel.Get())
        label->SetText(engine::Format("{0}/{1}", amount, required));
}

// Only the level is stored; available and required keep their earlier values.
void CharacterMenuLoadoutProgresBar::LoadOnlyLevel(std::int32_t onlyLevel) {
    KillTweens();
    level = onlyLevel;
    if (engine::Label* label = levelLabel.Get()) label->SetText(std::to_string(onlyLevel));
    Switch(maxLevelContainer.Get(), false);
    if (engine::Label* label = progressLabel.Get()) Switch(label->gameObject(), false);
    if (engine::Slider* bar = slider.Get()) Switch(bar->gameObject(), false);
}

void CharacterMenuLoadoutProgresBar::LoadMaxLevel(std::int32_t maxLevel) {
    KillTweens();
    level = maxLevel;
    if (engine::Label* label = levelLabel.Get()) label->SetText(std::to_string(maxLevel));
    Switch(maxLevelContainer.Get(), true);
    if (engine::Label* label = progressLabel.Get()) Switch(label->gameObject(), false);
    if (engine::Slider* bar = slider.Get()) Switch(bar->gameObject(), false);
}

void CharacterMenuLoadoutProgresBar::LoadDetails(std::int32_t newLevel, std::int32_t newAvailable,
                                                 std::int32_t newRequired) {
    KillTweens();
    level = newLevel;
    available = newAvailable;
    required = newRequired;
    if (engine::Label* label = levelLabel.Get()) label->SetText(std::to_string(level));
    Switch(maxLevelContainer.Get(), false);
    if (engine::Label* label = progressLabel.Get()) Switch(label->gameObject(), true);
    ShowProgress(available);
    if (engine::Slider* bar = slider.Get()) {
        Switch(bar->gameObject(), true);
        bar->SetValue(Fraction(available, required));
    }
}

// The target is stored before the counting starts, so a second call counts on from the first
// call's target, not from the number on screen. With 10 stored and 20 required, a call with 25
// counts the label from 10/20 to 25/20 while the bar goes to 1.
void CharacterMenuLoadoutProgresBar::AnimateAmount(std::int32_t to, float duration) {
    KillTweens();
    const std::int32_t from = available;
    available = to;
    // Written as a negation so that a NaN duration also takes the immediate path.
    if (!(duration > 0.0f)) {
        ShowProgress(to);
        if (engine::Slider* bar = slider.Get()) bar->SetValue(Fraction(to, required));
        return;
    }
    if (engine::Label* label = progressLabel.Get()) {
        // The callback keeps a reference and checks it for null at every step instead of holding a
        // bare pointer to this component.
        engine::Ref<CharacterMenuLoadoutProgresBar> self = this;
        engine::Tweens::Counter(label, from, to, duration, [self](std::int64_t step) {
            if (CharacterMenuLoadoutProgresBar* bar = self.Get()) bar->ShowProgress(step);
        });
    }
    if (engine::Slider* bar = slider.Get()) engine::UiTweens::Value(bar, Fraction(to, required), duration);
}

void CharacterMenuLoadoutProgresBar::LoadCharacterSave(const CharacterSave* characterSave) {
    const IRewardDataSource* data = IRewardDataSource::Instance();
    if (characterSave == nullptr || data == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    const IRewardDataSource::UpgradeProgress progress = data->GetCharacterProgress(*characterSave);
    if (!progress.hasModel) {
        gameObject()->SetActive(false);
        return;
    }
    // The shown level is the save's own; progress supplies the shards, the cost and the max-level
    // flag.
    LoadProgress(characterSave->level, progress);
}

void CharacterMenuLoadoutProgresBar::LoadProgress(std::int32_t saveLevel,
                                                  const IRewardDataSource::UpgradeProgress& progress) {
    // An earlier load may have switched the object off, so it is switched on again before a layout
    // is filled.
    gameObject()->SetActive(true);
    if (progress.isAtMaxLevel)
        LoadMaxLevel(saveLevel);
    else
        LoadDetails(saveLevel, progress.availableShards, progress.nextUpgradeShardCost);
}

void CharacterMenuLoadoutProgresBar::LoadGearSave(const GearSave* gearSave) {
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto config = IRewardDataSource::Config();
    if (gearSave == nullptr || data == nullptr || GearSaveExtensions::IsStarterItem(gearSave, config.get())) {
        gameObject()->SetActive(false);
        return;
    }
    const IRewardDataSource::UpgradeProgress progress = data->GetGearProgress(*gearSave);
    if (!progress.hasModel) {
        gameObject()->SetActive(false);
        return;
    }
    LoadProgress(gearSave->level, progress);
}

void CharacterMenuLoadoutProgresBar::AnimateLevel(float duration) {
    engine::Label* label = levelLabel.Get();
    if (label == nullptr) return;
    // A swell still running ends at its rest scale before the next one starts.
    engine::Tweens::Kill(label->transform(), true);
    engine::Tweens::Scale(label->transform(), 1.2f, duration).SetLoops(2, engine::LoopType::Yoyo);
}

// The swell is tied to the label's transform, which KillTweens does not touch, so it needs its own
// kill.
void CharacterMenuLoadoutProgresBar::OnDestroy() {
    KillTweens();
    if (engine::Label* label = levelLabel.Get()) engine::Tweens::Kill(label->transform());
}

}  // namespace UI::CharacterMenu
