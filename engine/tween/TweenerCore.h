/*
 * Animates one value of type T: fixes a start and an end value when the tween starts, then writes
 * a blend of the two through the setter on each move. TweenCore decides when to move and to which
 * elapsed time; the code here turns that time into a loop index, an eased fraction and a value.
 * The arithmetic for each type sits in TweenValue, so supporting a further type means specialising
 * that template.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween_detail {

// How each tweenable type blends, adds (relative end values) and repeats a change (incremental loops).
template <class T>
struct TweenValue;

template <class T>
concept Tweenable = requires {
    TweenValue<T>::kSupported;
};

template <class T>
requires std::is_floating_point_v<T>
struct TweenValue<T> {
    static constexpr bool kSupported = true;
    static T Blend(T a, T b, float e) { return a + (b - a) * static_cast<T>(e); }
    static T Add(T a, T b) { return a + b; }
    static T Change(T from, T to) { return to - from; }
    static T Repeat(T start, T change, int times) { return start + change * static_cast<T>(times); }
};

// Whole numbers: the blend is rounded half to even; sums saturate instead of overflowing.
template <>
struct TweenValue<std::int64_t> {
    static constexpr bool kSupported = true;
    static std::int64_t FromDouble(double v) {
        if (std::isnan(v)) return 0;
        // The literal rounds to 2^63 as a double, one past the largest int64, so >= keeps out
        // every value whose cast would be undefined.
        if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
        if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(v);
    }
    static std::int64_t Blend(std::int64_t a, std::int64_t b, float e) {
        // A double holds 53 significant bits, so large values could come back changed; the two
        // ends are returned exactly.
        if (e == 0.0f) return a;
        if (e == 1.0f) return b;
        const double span = static_cast<double>(b) - static_cast<double>(a);
        return FromDouble(RoundHalfToEven(static_cast<double>(a) + span * static_cast<double>(e)));
    }
    static std::int64_t Add(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        // A sum overflows only when both addends share a sign, so the sign of b tells which limit
        // was passed.
        if (__builtin_add_overflow(a, b, &sum))
            return b > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
        return sum;
    }
    static std::int64_t Change(std::int64_t from, std::int64_t to) {
        std::int64_t change = 0;
        if (__builtin_sub_overflow(to, from, &change))
            return to > from ? std::numeric_limits<std::int64_t>::max()
                             : std::numeric_limits<std::int64_t>::min();
        return change;
    }
    static std::int64_t Repeat(std::int64_t start, std::int64_t change, int times) {
        std::int64_t product = 0;
        if (__builtin_mul_overflow(change, static_cast<std::int64_t>(times), &product))
            product = change > 0 ? std::numeric_limits<std::int64_t>::max()
                                 : std::numeric_limits<std::int64_t>::min();
        return Add(start, product);
    }
};

template <class V>
struct TweenVectorValue {
    static constexpr bool kSupported = true;
    static V Blend(V a, V b, float e) { return V::LerpUnclamped(a, b, e); }
    static V Add(V a, V b) { return a + b; }
    static V Change(V from, V to) { return to - from; }
    static V Repeat(V start, V change, int times) { return start + change * static_cast<float>(times); }
};
template <>
struct TweenValue<Vector2> : TweenVectorValue<Vector2> {};
template <>
struct TweenValue<Vector3> : TweenVectorValue<Vector3> {};
template <>
struct TweenValue<Vector4> : TweenVectorValue<Vector4> {};
template <>
struct TweenValue<Color> : TweenVectorValue<Color> {};

// Rotations blend by slerp; a relative end value is a further rotation applied after the start.
template <>
struct TweenValue<Quaternion> {
    static constexpr bool kSupported = true;
    static Quaternion Blend(Quaternion a, Quaternion b, float e) {
        return Quaternion::SlerpUnclamped(a, b, e);
    }
    static Quaternion Add(Quaternion a, Quaternion b) { return b * a; }
    // Matches the order in Add: for unit quaternions, Add(from, Change(from, to)) gives `to`
    // again.
    static Quaternion Change(Quaternion from, Quaternion to) { return to * Quaternion::Inverse(from); }
    static Quaternion Repeat(Quaternion start, Quaternion change, int times) {
        // Scales the angle about one axis: a change of 90 degrees repeated 3 times becomes 270,
        // applied after the start.
        float angle = 0.0f;
        Vector3 axis;
        change.ToAngleAxis(angle, axis);
        return Quaternion::AngleAxis(angle * static_cast<float>(times), axis) * start;
    }
};

// A tween of one value through a getter and a setter.
template <Tweenable T>
class TweenerCore final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    TweenerCore(Getter getter, Setter setter, T endValue, float duration)
        : TweenCore(false), getter_(std::move(getter)), setter_(std::move(setter)), endValue_(endValue) {
        this->duration = duration;
    }

    // A fixed start value instead of the one read when the tween starts; written at once when asked, so
    // the target does not show its old value during a delay.
    void SetFrom(T value, bool setImmediately) {
        if (!active) return;
        from_ = value;
        // Once started, start_ and end_ are already fixed, so they are worked out again here;
        // before that, Startup picks up from_.
        if (startedUp) Resolve(value);
        if (setImmediately && TargetAlive() && setter_) setter_(value);
    }

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Startup() override { Resolve(from_ ? *from_ : (getter_ ? getter_() : T{})); }

    void Render(double, double to, bool forwardMotion, bool) override {
        if (!setter_) return;
        const double d = LoopDuration();
        int loop = 0;
        float u;
        if (d <= 0.0) {
            // With no length there is no fraction to compute: the end is shown, except while the
            // parent sequence is before the tween or when it has run backwards to 0.
            u = (zeroBeforeStart_ || (backwards && to <= 0.0)) ? 0.0f : 1.0f;
        } else {
            // With a 2 s loop, 2.0 reached forwards is loop 0 at fraction 1, but reached backwards
            // it is loop 1 at fraction 0. For Yoyo, 2.5 is loop 1 at 0.25, flipped to 0.75 before
            // easing.
            loop = LoopAt(to, forwardMotion);
            const double within = std::clamp(to - loop * d, 0.0, d);
            u = static_cast<float>(within / d);
            if (loopType == LoopType::Yoyo && (loop % 2) == 1) u = 1.0f - u;
        }
        const float e = EaseAt(u);
        T a = start_;
        T b = end_;
        // Both ends move on by whole changes: for a tween from 0 to 10, loop 2 blends between 20
        // and 30, starting where loop 1 ended.
        if (loopType == LoopType::Incremental && loop > 0) {
            const T change = TweenValue<T>::Change(start_, end_);
            a = TweenValue<T>::Repeat(start_, change, loop);
            b = TweenValue<T>::Repeat(end_, change, loop);
        }
        setter_(TweenValue<T>::Blend(a, b, e));
    }

    void Release(bool) override {
        // Frees whatever the functions captured even while handles still hold the core; Render
        // then returns early for lack of a setter.
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    void Resolve(T start) {
        start_ = start;
        // Derived from the untouched endValue_, so resolving again does not add a relative offset
        // twice: with an offset of 10, start 5 gives 15, and a later start of 8 gives 18.
        end_ = relative ? TweenValue<T>::Add(start_, endValue_) : endValue_;
    }

    Getter getter_;
    Setter setter_;
    T endValue_;
    std::optional<T> from_;
    T start_{};
    T end_{};
};

}  // namespace engine::tween_detail
