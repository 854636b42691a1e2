/*
 * Turns a fraction of time into a fraction of change, using one closed formula per ease and no
 * stored state. Evaluate picks the formula and replaces an unusable parameter or period with that
 * ease's default before passing it on. Bounce, Elastic and Flash have helpers here, and the in and
 * in-out bounces are mirrored or halved from OutBounce. The two halves of each in-out shape meet
 * at 0.5 when u is 0.5, so a change to one half must keep that value.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// Zero means "not given", which is what the two-argument Evaluate passes. NaN fails the comparison
// and infinity fails isfinite, so both also fall back to the default.
bool Given(float value) {
    return value > 0.0f && std::isfinite(value);
}

// Four parabolas with the same steepness, each centred on its own low point. Since n is d squared,
// every arc meets the next at exactly 1: at u = 2/d the second arc is 0.5/d from its centre,
// giving 0.25 + 0.75. The last gives 0.015625 + 0.984375 = 1 at u = 1. Changing one constant
// breaks these joins.
float OutBounce(float u) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (u < 1.0f / d) return n * u * u;
    if (u < 2.0f / d) {
        u -= 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (u < 2.5f / d) {
        u -= 2.25f / d;
        return n * u * u + 0.9375f;
    }
    u -= 2.625f / d;
    return n * u * u + 0.984375f;
}

// The phase shift that makes the decaying sine start (or end) on the value it must reach.
float ElasticShift(float& amplitude, float period) {
    // asin needs an argument of at most 1, so a smaller amplitude is raised to 1, where the shift
    // is a quarter period. The raised value goes back through the reference, because the caller
    // scales its wave with it.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float u, float amplitude, float period) {
    // The exponential never decays to zero, so both ends are returned exactly.
    if (u <= 0.0f) return 0.0f;
    if (u >= 1.0f) return 1.0f;
    const float shift = ElasticShift(amplitude, period);
    const float v = u - 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * v) * std::sin((v - shift) * kTwoPi / period));
}

float OutElastic(float u, float amplitude, float period) {
    if (u <= 0.0f) return 0.0f;
    if (u >= 1.0f) return 1.0f;
    const float shift = ElasticShift(amplitude, period);
    return amplitude * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float u, float amplitude, float period) {
    if (u <= 0.0f) return 0.0f;
    if (u >= 1.0f) return 1.0f;
    const float shift = ElasticShift(amplitude, period);
    // v runs from -1 to 1. At v = 0 the sine equals -1/amplitude, so both branches give 0.5.
    const float v = 2.0f * u - 1.0f;
    const float wave = std::sin((v - shift) * kTwoPi / period);
    if (v < 0.0f) return -0.5f * amplitude * std::pow(2.0f, 10.0f * v) * wave;
    return 0.5f * amplitude * std::pow(2.0f, -10.0f * v) * wave + 1.0f;
}

float Flash(float u, float flashes) {
    // A whole number of legs makes u = 1 land exactly on an end. With 3, s = 3 is the start of odd
    // leg 3, giving 1 - 0 = 1; with 2 the result is 0.
    const float count = std::fmax(1.0f, std::round(flashes));
    const float s = u * count;
    const float leg = std::floor(s);
    const float within = s - leg;
    // Even legs run from start to end, odd legs back again.
    return std::fmod(leg, 2.0f) == 0.0f ? within : 1.0f - within;
}

}  // namespace

float EaseFunctions::Evaluate(Ease ease, float u, float parameter, float period) {
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::InSine:
            return 1.0f - std::cos(u * kHalfPi);
        case Ease::OutSine:
            return std::sin(u * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * u) - 1.0f);
        case Ease::InQuad:
            return u * u;
        case Ease::OutQuad:
            return 1.0f - (1.0f - u) * (1.0f - u);
        case Ease::InOutQuad:
            return u < 0.5f ? 2.0f * u * u : 1.0f - std::pow(-2.0f * u + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return u * u * u;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - u, 3.0f);
        case Ease::InOutCubic:
            return u < 0.5f ? 4.0f * u * u * u : 1.0f - std::pow(-2.0f * u + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return u * u * u * u;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - u, 4.0f);
        case Ease::InOutQuart:
            return u < 0.5f ? 8.0f * u * u * u * u : 1.0f - std::pow(-2.0f * u + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return u * u * u * u * u;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - u, 5.0f);
        case Ease::InOutQuint:
            return u < 0.5f ? 16.0f * u * u * u * u * u : 1.0f - std::pow(-2.0f * u + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            // Without the guard the curve would start at 2^-10, about 0.001, instead of 0.
            return u <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * u - 10.0f);
        case Ease::OutExpo:
            return u >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * u);
        case Ease::InOutExpo:
            if (u <= 0.0f) return 0.0f;
            if (u >= 1.0f) return 1.0f;
            return u < 0.5f ? std::pow(2.0f, 20.0f * u - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * u + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // Clamping at zero keeps the square root from giving NaN when u lands slightly outside
            // its range.
            return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - u * u));
        case Ease::OutCirc:
            return std::sqrt(std::fmax(0.0f, 1.0f - (u - 1.0f) * (u - 1.0f)));
        case Ease::InOutCirc:
            return u < 0.5f
                       ? (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * u * u))) / 2.0f
                       : (std::sqrt(std::fmax(0.0f, 1.0f - std::pow(-2.0f * u + 2.0f, 2.0f))) + 1.0f) / 2.0f;
        case Ease::InBack: {
            // The cubic still ends on s + 1 - s = 1, but is negative while u is below s / (s + 1),
            // about 0.63 for the default.
            const float s = Given(parameter) ? parameter : kDefaultOvershoot;
            return (s + 1.0f) * u * u * u - s * u * u;
        }
        case Ease::OutBack: {
            const float s = Given(parameter) ? parameter : kDefaultOvershoot;
            const float v = u - 1.0f;
            return 1.0f + (s + 1.0f) * v * v * v + s * v * v;
        }
        case Ease::InOutBack: {
            // The overshoot is widened because each half covers only half the change; the default
            // becomes about 2.595.
            const float s = (Given(parameter) ? parameter : kDefaultOvershoot) * 1.525f;
            if (u < 0.5f) {
                const float v = 2.0f * u;
                return v * v * ((s + 1.0f) * v - s) / 2.0f;
            }
            const float v = 2.0f * u - 2.0f;
            return (v * v * ((s + 1.0f) * v + s) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            return InElastic(u, Given(parameter) ? parameter : kDefaultAmplitude,
                             Given(period) ? period : kDefaultPeriod);
        case Ease::OutElastic:
            return OutElastic(u, Given(parameter) ? parameter : kDefaultAmplitude,
                              Given(period) ? period : kDefaultPeriod);
        case Ease::InOutElastic:
            return InOutElastic(u, Given(parameter) ? parameter : kDefaultAmplitude,
                                Given(period) ? period : kDefaultPeriod * 1.5f);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - u);
        case Ease::OutBounce:
            return OutBounce(u);
        case Ease::InOutBounce:
            return u < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * u)) / 2.0f
                            : (1.0f + OutBounce(2.0f * u - 1.0f)) / 2.0f;
        case Ease::Flash:
            return Flash(u, Given(parameter) ? parameter : kDefaultFlashes);
    }
    // Reached only by a value that is none of the enumerators, which then behaves like Linear.
    return u;
}

}  // namespace engine
