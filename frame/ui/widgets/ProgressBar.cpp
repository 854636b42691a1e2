/*
 * Turns a whole number between two bounds into a slider position and a text. SetValueCurrent
 * stores the number and calls UpdateTextAndSlider, which takes the fraction from Ratio and which a
 * subclass may extend. With bounds 100 and 300, a value of 150 gives 50 / 200 = 0.25, shown as "25
 * %" or "50 / 200".
 */
#include "frame/ui/widgets/ProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/CompositeFormat.h"
#include "frame/helpers/SceneObjectExtensions.h"

void ProgressBar::SetValueCurrent(int i_val, bool withAnim) {
    (void)withAnim;
    currentValue = i_val;
    UpdateTextAndSlider();
}

float ProgressBar::GetPercentage(float value) const {
    // Held in 64 bits, since the distance between two 32-bit bounds may not fit in 32.
    const std::int64_t range = absoluteMaxVal();
    if (range == 0) return value >= static_cast<float>(maxValue) ? 1.0f : 0.0f;
    // Not clamped: 350 between 100 and 300 gives 1.25, and a value below minValue gives a negative
    // result.
    return (value - static_cast<float>(minValue)) / static_cast<float>(range);
}

void ProgressBar::UpdateTextAndSlider() {
    const float r = Ratio();
    engine::Label* text = progressText.Get();
    if (textDisplayOptions != TextDisplayOptions::NoText && text == nullptr)
        engine::Log::Error("ProgressBar: no progressText to show the progress in");
    if (text != nullptr) {
        switch (textDisplayOptions) {
            case TextDisplayOptions::Percentage:
                SceneObjectExtensions::SetActiveFast(text->gameObject(), true);
                // The text stops at 100 when the value passes maxValue; the slider is handed the
                // uncapped ratio.
                text->SetText(engine::Format("{0:F0} %", std::min(r * 100.0f, 100.0f)));
                break;
            case TextDisplayOptions::MinOutOfMax:
                // Both numbers count from minValue, as the slider and the percentage do.
                SceneObjectExtensions::SetActiveFast(text->gameObject(), true);
                text->SetText(engine::Format("{0} / {1}", static_cast<std::int64_t>(currentValue) - minValue,
                                             absoluteMaxVal()));
                break;
            case TextDisplayOptions::NoText:
                SceneObjectExtensions::SetActiveFast(text->gameObject(), false);
                break;
        }
    }
    if (engine::Slider* bar = slider.Get())
        bar->SetValue(r);
    else
        engine::Log::Error("ProgressBar: no slider");
}
