#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

// One stat bar: the number and a slider filled to value / max. A max below 1 means no bar.
class CharacterMenuMainScreenStatsRow : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Label> currentValue;
    engine::Ref<engine::Slider> progress;

    std::int32_t value = -1;  // -1 until the first load
    std::int32_t max = -1;    // -1 until the first load and when no bar is wanted

    void LoadStat(std::int32_t current, std::int32_t maxValue);
    // Counts the number and moves the bar over the duration; a row that never showed a value and has no
    // bar shows the value at once.
    void LoadStatAnimated(std::int32_t current, std::int32_t maxValue, float duration);

    static float Fill(std::int32_t current, std::int32_t maxValue);

protected:
    void OnDestroy() override;
};
