#pragma once

#include <string>

// The speed threshold as the player reads it: km/h with the metric setting, miles per hour without.
class MinigameSpeedText {
public:
    static constexpr float MilesPerKilometre = 0.6214219f;

    static bool MetricOn();
    // "{kmh:F1}" + metricUnit, or "{kmh x 0.6214219:F1} mph".
    static std::string Format(float kmh, bool metric, const char* metricUnit);
};
