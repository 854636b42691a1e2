#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// One key of a keyframed curve: the value at a time and the slopes on either side of it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A keyframed curve mapping a time to a value. Keys stay sorted by time and no two share a time. Between two
// neighbouring keys the curve is the cubic Hermite spline through both values, with the left key's
// out-tangent and the right key's in-tangent (slopes per unit of time, scaled by the interval). Outside the
// keys it holds the first or last key's value; one key gives that value everywhere and no keys give 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Sorted here; of keys sharing a time only the first is kept.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index, or -1 (nothing changed) when a key already has that
    // time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key `index` and returns its new index. When another key already has the new time the curve
    // is left unchanged and the result is -1. An index out of range throws std::out_of_range.
    int MoveKey(int index, const Keyframe& key);

    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
