#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"

class KickEventData;

// The shot's speed with its unit, popped up over the kick spot after the kick: it grows with the speed,
// drifts sideways (towards the aimed side) and up, and fades out.
class ShotPowerWorldIndicator : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Label> textRef;  // on this object; switched off while nothing shows
    engine::AnimationCurve transparentCurve;
    engine::AnimationCurve moveYCurve;
    engine::AnimationCurve moveXCurve;
    engine::AnimationCurve scaleCurve;
    float moveYMax = 1.1f;
    float moveXMax = 1.1f;
    float maxScale = 2.0f;
    float animationDuration = 0.5f;

    static constexpr float KmhPerMps = 3.6f;
    static constexpr float MphPerMps = 2.23694f;
    static constexpr float FullScaleKmh = 160.0f;

    void ShowIndicator(const std::shared_ptr<KickEventData>& kickEventData);
    void SetColor(engine::Color color);

    // "108.0 km / h" or "67.1 mph", whatever the system's number format.
    static std::string SpeedText(float speedMps, bool metric);
    // The scale a shot of `speedMps` grows to.
    float TargetScale(float speedMps) const;

private:
    engine::Routine Show(float speedMps, engine::Vector3 kickPosition, float direction);
    engine::Routine ScaleAnimation(float speedMps);
    engine::Routine MoveAnimation(float direction);
    engine::Routine LoseTransparency();
};
