#pragma once

#include <cstdint>

#include "frame/performance/FrameRateSetting.h"
#include "frame/performance/PerformanceOptionsEnum.h"

// What one quality level sets. The defaults hold for any value the rules asset leaves out.
struct PerformanceProfile {
    PerformanceOptionsEnum profileType = PerformanceOptionsEnum::BestQuality;
    std::int32_t anisotropyLevel = 4;
    // Hide the flag decoration of the match scene.
    bool disableIngameFlags = false;
    // Widest rendering width in pixels; wider screens render at referenceMaxWidth / width.
    std::int32_t referenceMaxWidth = 1080;
    FrameRateSetting frameRatePolicy = FrameRateSetting::Full60fps;
    // Global texture mip limit: the number of largest mip levels skipped (0 = full resolution).
    std::int32_t mipMapLevel = 2;
    // Main-light shadow-map size in texels: 256, 512, 1024, 2048 or 4096.
    std::int32_t shadowResolution = 2048;
};
