#pragma once

#include "engine/math/Mathf.h"
#include "engine/platform/Device.h"

// A value that moves from Min on a 4:3 portrait screen (height / width 1.33) to Max on a tall one (2.33).
class AspectSetting {
public:
    float Min = 0.0f;
    float Max = 0.0f;

    static constexpr float AspectMin = 1.33f;
    static constexpr float AspectMax = 2.33f;

    static int width() { return engine::Device::ScreenWidth(); }
    static int height() { return engine::Device::ScreenHeight(); }
    // Height over width; 0 while the screen has no width.
    static float AspectRatio() {
        return width() > 0 ? static_cast<float>(height()) / static_cast<float>(width()) : 0.0f;
    }

    float Value() const { return Min + (Max - Min) * engine::Mathf::Clamp01(AspectRatio() - AspectMin); }
};
