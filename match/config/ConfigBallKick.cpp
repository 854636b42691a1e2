/*
 * Derives shot values from the configured constants. Speeds come in as m/s and are turned into
 * km/h to meet m_speedRange.
 */
#include "match/config/ConfigBallKick.h"

#include <stdexcept>

#include "engine/math/Mathf.h"
#include "match/config/IntroMatchTimings.h"

float ConfigBallKick::OverviewTime() const {
    return IntroMatchTimings::InEffect() ? ftueOverTime : overviewTime;
}

float ConfigBallKick::GetAccuracyDeflection(float accuracy) const {
    // A curve value of 0.75 and a multiplier of 2 give 0.5.
    return (1.0f - accuracyIncreaseCurve.Evaluate(accuracy)) * accuracyDeflectionMultiplier;
}

float ConfigBallKick::NormalizedSpeed(float speedMetresPerSecond) const {
    const float range = m_speedRange.y - m_speedRange.x;
    if (range == 0.0f) return 0.0f;
    // In a range of 60 to 120, 25 m/s is 90 km/h and gives 0.5.
    return engine::Mathf::Clamp01((speedMetresPerSecond * 3.6f - m_speedRange.x) / range);
}

const KickSpeedData& ConfigBallKick::GetAnimationVariant(float speedMetresPerSecond) const {
    if (m_kickSpeeds.empty()) throw std::logic_error("ConfigBallKick has no kick speeds");
    const float s = NormalizedSpeed(speedMetresPerSecond);
    // The first match wins, so entries need ascending maxPower.
    for (const KickSpeedData& entry : m_kickSpeeds)
        if (entry.maxPower >= s) return entry;
    return m_kickSpeeds.front();
}

bool ConfigBallKick::IsLowPowerKick(float speedMetresPerSecond) const {
    return speedMetresPerSecond * 3.6f < 1.2f * m_speedRange.x;
}
