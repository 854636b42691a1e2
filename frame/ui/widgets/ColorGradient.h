#pragma once

#include <vector>

#include "engine/math/Color.h"

// A colour along 0..1: keys of colour at a time, blended linearly between neighbours and held before the
// first and after the last. Without keys it is white.
class ColorGradient {
public:
    struct Key {
        engine::Color color = engine::Color::White();
        float time = 0.0f;
    };

    ColorGradient() = default;
    // Sorted by time here.
    explicit ColorGradient(std::vector<Key> keys);

    engine::Color Evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};
