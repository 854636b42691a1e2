#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "frame/ui/widgets/ProgressBar.h"

// A progress bar whose fill colour follows colour stops along the bar, blended between neighbouring stops
// or stepping from one to the next.
class ProgressBarWithGradient : public ProgressBar {
public:
    struct BarGradient {
        engine::Color gradientColor = engine::Color::White();
        float applyAtPercentage = 0.0f;  // 0 to 1
    };

    // Scene data.
    engine::Ref<engine::Image> fillImage;
    std::vector<BarGradient> gradientColors;  // sorted by applyAtPercentage when the bar is made
    bool useLerpForGradient = true;

    float normalizedValue() const { return Ratio(); }

    void UpdateTextAndSlider() override;

protected:
    void Awake() override;

private:
    void RefreshGradient();
};
