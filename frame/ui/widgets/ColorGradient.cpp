/*
 * Keeps colour keys in time order and blends the two around a given time; a NaN time gets the
 * first key's colour.
 */
#include "frame/ui/widgets/ColorGradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

ColorGradient::ColorGradient(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Equal times keep their given order, so two keys at one time make a hard step from the first
    // to the second.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

engine::Color ColorGradient::Evaluate(float time) const {
    if (keys_.empty()) return engine::Color::White();
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().color;
    if (time >= keys_.back().time) return keys_.back().color;
    // The search stops at the last key at the latest, as time is below it. With keys at 0, 0.5 and
    // 1, time 0.75 gives next = 2 and a blend of one half.
    std::size_t next = 1;
    while (keys_[next].time < time) ++next;
    const Key& a = keys_[next - 1];
    const Key& b = keys_[next];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return engine::Color(a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                         a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f);
}
