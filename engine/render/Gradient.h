#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::White();
    float time = 0.0f;  // 0..1
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

// Blend fades linearly between neighbouring keys; Fixed gives each span the value of the key that ends it.
enum class GradientMode { Blend = 0, Fixed = 1 };

// Colour along 0..1 from colour keys and alpha keys, each list kept in time order (keys of equal time keep
// the order they were given in). A value type: renderers copy it in and out.
class Gradient {
public:
    // Opaque white from 0 to 1.
    Gradient();

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // Times are clamped to 0..1. An empty list stands for opaque white.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);

    GradientMode mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    Color Evaluate(float time) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
