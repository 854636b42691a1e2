/*
 * Evaluates a colour gradient from two independent key lists. The setters normalise each list so
 * that it is non-empty, clamped and sorted, and sampling relies on all three without checking
 * again.
 */
#include "engine/render/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

float ClampTime(float time) {
    // Not-a-number is caught first because it would break the ordering that the sort needs.
    return std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
}

template <class Key>
void Normalise(std::vector<Key>& keys, Key fallback) {
    if (keys.empty()) {
        keys = {fallback};
        return;
    }
    for (Key& key : keys) key.time = ClampTime(key.time);
    // A stable sort lets two keys at one time form a hard step: the first ends the span before it,
    // the second starts the span after it.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The value at a time between the keys around it; outside the keys, the nearest key's.
template <class Key, class Value>
auto Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value value) {
    if (time <= keys.front().time) return value(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not earlier than the time, so a and b enclose it.
        if (time > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (mode == GradientMode::Fixed) return value(b);
        float span = b.time - a.time;
        float t = span > 0.0f ? (time - a.time) / span : 1.0f;
        // For keys of value 0 at time 0.2 and 1 at 0.6, time 0.3 gives t = 0.25 and the value
        // 0.25; Fixed would give 1.
        return value(a) + (value(b) - value(a)) * t;
    }
    return value(keys.back());
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0.0f}, {Color::White(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    Normalise(keys, GradientColorKey{Color::White(), 0.0f});
    colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    Normalise(keys, GradientAlphaKey{1.0f, 0.0f});
    alphaKeys_ = std::move(keys);
}

Color Gradient::Evaluate(float time) const {
    time = ClampTime(time);
    Color color = Sample(colorKeys_, time, mode_, [](const GradientColorKey& k) { return k.color; });
    // The alpha keys replace whatever alpha the colour keys carried.
    color.a = Sample(alphaKeys_, time, mode_, [](const GradientAlphaKey& k) { return k.alpha; });
    return color;
}

}  // namespace engine
