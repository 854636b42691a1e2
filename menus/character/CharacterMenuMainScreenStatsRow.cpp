/*
 * Updates a stat row either at once or with two tweens of equal duration, one counting the number
 * and one moving the bar. The value and max fields remember earlier loads and decide how an
 * animated load starts. Both tweens have the row as their target, which lets OnDestroy end them
 * with a single call.
 */
#include "menus/character/CharacterMenuMainScreenStatsRow.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

float CharacterMenuMainScreenStatsRow::Fill(std::int32_t current, std::int32_t maxValue) {
    // Avoids a division by zero. Otherwise 30 of 100 gives 0.3, and 130 of 100 is clamped to 1.
    if (maxValue == 0) return 0.0f;
    return std::clamp(static_cast<float>(current) / static_cast<float>(maxValue), 0.0f, 1.0f);
}

void CharacterMenuMainScreenStatsRow::LoadStat(std::int32_t current, std::int32_t maxValue) {
    if (engine::Label* label = currentValue.Get()) label->SetText(std::to_string(current));
    if (engine::Slider* slider = progress.Get()) {
        if (maxValue < 1)
            slider->gameObject()->SetActive(false);
        else
            slider->SetValueWithoutNotify(Fill(current, maxValue));
    }
    value = current;
    max = maxValue;
}

void CharacterMenuMainScreenStatsRow::LoadStatAnimated(std::int32_t current, std::int32_t maxValue,
                                                       float duration) {
    if (value == -1 && maxValue == -1) {
        LoadStat(current, maxValue);
        return;
    }
    // The count starts from the number last stored; value keeps that number until the count
    // completes and then takes the target.
    const std::int32_t from = value;
    engine::Ref<CharacterMenuMainScreenStatsRow> self(this);
    engine::Tweens::Counter(this, from, current, duration, [self](std::int64_t step) {
        if (auto* row = self.Get(); row && row->currentValue)
            row->currentValue.Get()->SetText(std::to_string(step));
    }).OnComplete([self, current] {
        if (auto* row = self.Get()) row->value = current;
    });
    engine::Slider* slider = progress.Get();
    if (slider == nullptr) return;
    if (maxValue == -1 || max == -1) {
        slider->gameObject()->SetActive(false);
        return;
    }
    // The bar tween starts from the slider's own position, so the slider is first put at the old
    // value: going from 30 to 40 of 100 moves it from 0.3 to 0.4.
    slider->SetValueWithoutNotify(Fill(from, maxValue));
    engine::Ref<engine::Slider> bar(slider);
    engine::Tweens::To([bar] { return bar.Get() ? bar.Get()->value() : 0.0f; },
                       [bar](float v) {
                           if (engine::Slider* s = bar.Get()) s->SetValueWithoutNotify(v);
                       },
                       Fill(current, maxValue), duration)
        .SetTarget(this);
}

void CharacterMenuMainScreenStatsRow::OnDestroy() {
    engine::Tweens::Kill(this);
}
