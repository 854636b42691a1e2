#pragma once

namespace engine {

// The standard easing shapes. Each maps the fraction of a tween's time (0..1) to the fraction of its change;
// Back and Elastic overshoot, Bounce and Flash come back.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Goes back and forth between start and end `flashes` times (the first parameter, rounded, at least 1):
    // an odd count ends on the end value, an even one on the start value.
    Flash,
};

class EaseFunctions {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;  // Back
    static constexpr float kDefaultAmplitude = 1.0f;      // Elastic
    static constexpr float kDefaultPeriod = 0.3f;         // Elastic in / out; in-out uses 1.5 times it
    static constexpr float kDefaultFlashes = 3.0f;        // Flash

    // u is the fraction of time, 0..1. `parameter` is the overshoot of Back, the amplitude of Elastic (below
    // 1 counts as 1) or the number of flashes of Flash; `period` is the period of Elastic. A parameter that
    // is not a positive number takes the ease's default.
    static float Evaluate(Ease ease, float u, float parameter, float period);
    static float Evaluate(Ease ease, float u) { return Evaluate(ease, u, 0.0f, 0.0f); }
};

}  // namespace engine
