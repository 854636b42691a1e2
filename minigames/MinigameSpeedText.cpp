/*
 * Formats a speed with one decimal and converts it to miles when needed.
 */
#include "minigames/MinigameSpeedText.h"

#include "engine/text/CompositeFormat.h"
#include "frame/prefs/PlayerPreferencesManager.h"

bool MinigameSpeedText::MetricOn() {
    return PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::MetricSystemKey);
}

// A kmh of 100 reads "62.1 mph" without metric. metricUnit is appended as given, so a space before
// the unit has to be part of it.
std::string MinigameSpeedText::Format(float kmh, bool metric, const char* metricUnit) {
    if (metric) return engine::Format("{0:F1}", kmh) + metricUnit;
    return engine::Format("{0:F1}", kmh * MilesPerKilometre) + " mph";
}
