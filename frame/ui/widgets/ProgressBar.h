#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

// A slider (value 0..1) showing currentValue between minValue and maxValue, with an optional text: the
// progress as "done / needed" or as a percentage. A bar whose maxValue equals its minValue has no range:
// it shows full once currentValue reaches maxValue and empty before, never a division by zero.
class ProgressBar : public engine::Behaviour {
public:
    enum class TextDisplayOptions { NoText = 0, MinOutOfMax = 1, Percentage = 2 };

    // Scene data.
    engine::Ref<engine::Slider> slider;
    std::int32_t minValue = 0;
    std::int32_t maxValue = 500;
    engine::Ref<engine::Label> progressText;
    TextDisplayOptions textDisplayOptions = TextDisplayOptions::NoText;
    std::int32_t currentValue = 0;

    // Stores the value and refreshes; withAnim has no effect.
    void SetValueCurrent(int i_val, bool withAnim);
    // These store without refreshing; the next SetValueCurrent shows them.
    void SetValueMin(int i_val) { minValue = i_val; }
    void SetValueMax(int i_val) { maxValue = i_val; }
    void OverrideTextDisplayOption(TextDisplayOptions overrideOption) { textDisplayOptions = overrideOption; }

    // (value - minValue) / (maxValue - minValue); see the class comment for a bar without range.
    float GetPercentage(float value) const;
    std::int64_t absoluteMaxVal() const { return static_cast<std::int64_t>(maxValue) - minValue; }

    virtual void UpdateTextAndSlider();

protected:
    // The fraction of currentValue, computed in single precision.
    float Ratio() const { return GetPercentage(static_cast<float>(currentValue)); }
};
