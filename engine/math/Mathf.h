#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace engine {

// Round half to even ("banker's rounding"), independent of the floating-point rounding mode.
// The sign of zero is kept: -0.5 gives -0.
inline double RoundHalfToEven(double value) {
    // Beyond 2^52 every double is already an integer; NaN and infinities pass through.
    if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0) return value;
    double lower = std::floor(value);
    double fraction = value - lower;  // exact for |value| < 2^52
    double result;
    if (fraction > 0.5) {
        result = lower + 1.0;
    } else if (fraction < 0.5) {
        result = lower;
    } else {
        result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    return result == 0.0 ? std::copysign(0.0, value) : result;
}

inline float RoundHalfToEven(float value) {
    // Every float is exactly representable as a double, so the double path gives the same tie decisions.
    return static_cast<float>(RoundHalfToEven(static_cast<double>(value)));
}

// Float helpers with the conventions game code expects. Angles are degrees unless a name says otherwise;
// Sin/Cos/Tan and their inverses work in radians.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive (denormal) float: 1.401298e-45.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    // Zero counts as positive.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // An empty list gives 0.
    static constexpr float Min(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float result = *values.begin();
        for (float v : values) result = v < result ? v : result;
        return result;
    }
    static constexpr int Min(std::initializer_list<int> values) {
        if (values.size() == 0) return 0;
        int result = *values.begin();
        for (int v : values) result = v < result ? v : result;
        return result;
    }
    static constexpr float Max(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float result = *values.begin();
        for (float v : values) result = v > result ? v : result;
        return result;
    }
    static constexpr int Max(std::initializer_list<int> values) {
        if (values.size() == 0) return 0;
        int result = *values.begin();
        for (int v : values) result = v > result ? v : result;
        return result;
    }

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static float Round(float f) { return RoundHalfToEven(f); }
    // Out-of-range results saturate at the int limits and NaN gives 0 instead of undefined behaviour.
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(static_cast<double>(f))); }
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(static_cast<double>(f))); }
    static int RoundToInt(float f) { return ToIntSaturated(RoundHalfToEven(static_cast<double>(f))); }

    // Wraps t into 0..length (length itself only through rounding of tiny negative t).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Bounces t between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Critically damped spring towards target. currentVelocity is carried between calls by the caller; the
    // frame time is passed in (no hidden clock). A step that would pass the target stops on it with zero
    // velocity; a non-positive deltaTime leaves both value and velocity unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }

    // Equal within a relative 1e-6, or within a few denormals near zero.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // 0 and negative values are not powers of two.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // The smallest power of two >= value (1 for value <= 1). Throws std::out_of_range above 2^30, whose
    // answer would not fit an int.
    static constexpr int NextPowerOfTwo(int value) {
        if (value > (1 << 30)) throw std::out_of_range("NextPowerOfTwo: value above 2^30");
        int result = 1;
        while (result < value) result <<= 1;
        return result;
    }
    // The nearest power of two (1 for value <= 1); halfway values go to the larger one. Values above
    // 2^30 give 2^30.
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value >= (1 << 30)) return 1 << 30;
        int upper = NextPowerOfTwo(value);
        int lower = upper > 1 ? upper >> 1 : 1;
        return (value - lower) < (upper - value) ? lower : upper;
    }

private:
    static int ToIntSaturated(double value) {
        if (std::isnan(value)) return 0;
        if (value >= 2147483647.0) return std::numeric_limits<int>::max();
        if (value <= -2147483648.0) return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
};

inline float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                               float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    // Cheap, accurate approximation of exp(-omega * dt).
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never step past the real target: stop there and rest.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

}  // namespace engine
