#pragma once

#include "engine/platform/Device.h"

// The screen's size and shape as the match's screens read them, in pixels.
class ScreenHelper {
public:
    static constexpr float AspectZero = 0.0f;
    static constexpr float AspectMin = 0.75f;
    static constexpr float AspectMax = 2.33f;

    struct Screen {
        static int width() { return engine::Device::ScreenWidth(); }
        static int height() { return engine::Device::ScreenHeight(); }
    };

    static int Width() { return Screen::width(); }
    static int Height() { return Screen::height(); }
    // Width over height; 0 while the screen has no height.
    static float AspectRatio() {
        const int height = Height();
        return height > 0 ? static_cast<float>(Width()) / static_cast<float>(height) : AspectZero;
    }
};
