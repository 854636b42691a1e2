#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/tween/AnimationCurve.h"
#include "match/config/KickSpeedData.h"

// The shot constants of the match: drawing, line, watching, turn timer, speeds, kick animations, scatter and
// the path simulation step. Part of ConfigMain; the values here are those of a new asset, the shipped asset
// sets the rest.
class ConfigBallKick {
public:
    float m_timeToDrawLine = 2.0f;  // longest stroke, seconds
    float maxDrawTime = 2.0f;       // stroke-time range mapped to a drawing speed
    float MinDrawTime = 0.3f;
    engine::AnimationCurve drawingSpeedConversion;  // normalised stroke time -> drawing speed
    float m_LineFadeOutDuration = 1.0f;
    float m_LineFadeOutDelay = 1.0f;
    float lineThickness = 10.0f;
    float overviewTime = 2.0f;  // how long a shot that touched the frame is watched
    float ftueOverTime = 0.9f;  // the same in the intro match
    float kickTimerGracePeriod = 2.0f;
    float kickTimer = 30.0f;
    engine::Vector2 m_speedRange;  // km/h: slowest and fastest shot
    std::vector<KickSpeedData> m_kickSpeeds;
    float accuracyDeflectionMultiplier = 1.0f;
    engine::AnimationCurve accuracyIncreaseCurve;  // raw accuracy stat -> accuracy gained
    float minSimulationDtFactorAtLowSpeeds = 1.25f;
    float maxSimulationDtFactorAtHighSpeeds = 3.75f;

    float TimeToDrawLine() const { return m_timeToDrawLine; }
    engine::Vector2 SpeedRange() const { return m_speedRange; }
    const std::vector<KickSpeedData>& KickSpeeds() const { return m_kickSpeeds; }
    // The intro match's watching time there (under the manager hub), else the usual one.
    float OverviewTime() const;

    // The scatter radius in metres for a raw accuracy stat: 0 for a perfect stat.
    float GetAccuracyDeflection(float accuracy) const;
    // A speed (m/s) as km/h placed in the speed range, clamped to 0..1; 0 when the range is a single speed.
    float NormalizedSpeed(float speedMetresPerSecond) const;
    // The first entry whose maxPower reaches the normalised speed, else the first entry. An empty table
    // (which loading refuses) throws std::logic_error.
    const KickSpeedData& GetAnimationVariant(float speedMetresPerSecond) const;
    // Slower than 1.2 x the lower end of the speed range.
    bool IsLowPowerKick(float speedMetresPerSecond) const;
};
