/*
 * Adds a recolouring of the fill image to the progress bar's refresh. The text and slider are
 * updated first, then the two stops around the current fraction decide the colour. With fewer than
 * two stops the fill keeps the colour it has.
 */
#include "frame/ui/widgets/ProgressBarWithGradient.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

void ProgressBarWithGradient::Awake() {
    // RefreshGradient relies on ascending stops, so the sort comes before the first refresh.
    std::stable_sort(
        gradientColors.begin(), gradientColors.end(),
        [](const BarGradient& a, const BarGradient& b) { return a.applyAtPercentage < b.applyAtPercentage; });
    UpdateTextAndSlider();
}

void ProgressBarWithGradient::UpdateTextAndSlider() {
    ProgressBar::UpdateTextAndSlider();
    RefreshGradient();
}

void ProgressBarWithGradient::RefreshGradient() {
    if (gradientColors.size() < 2) return;
    engine::Image* fill = fillImage.Get();
    if (fill == nullptr) {
        engine::Log::Error("ProgressBarWithGradient: no fillImage");
        return;
    }
    const float r = normalizedValue();
    std::size_t lower = 0;
    std::size_t upper = 1;
    // Finds the last stop reached and the one after it: with stops 0, 0.5 and 1, r = 0.75 gives
    // lower 1 and upper 2. At r = 1 both are 2, so the span is 0 and the last colour is used as it
    // is.
    for (std::size_t i = 1; i < gradientColors.size(); ++i) {
        if (r >= gradientColors[i].applyAtPercentage) {
            lower = i;
            if (i + 1 < gradientColors.size()) upper = i + 1;
        }
    }
    const BarGradient& from = gradientColors[lower];
    const BarGradient& to = gradientColors[upper];
    const float span = to.applyAtPercentage - from.applyAtPercentage;
    if (!useLerpForGradient || span <= 0.01f) {
        fill->SetColor(from.gradientColor);
        return;
    }
    // Below the first stop the fraction is negative and clamps to 0, which gives the first colour.
    const float f = engine::Mathf::Clamp01((r - from.applyAtPercentage) / span);
    const engine::Color a = from.gradientColor;
    const engine::Color b = to.gradientColor;
    fill->SetColor(engine::Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                                 a.a + (b.a - a.a) * f));
}
