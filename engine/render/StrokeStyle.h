#pragma once

#include <utility>

#include "engine/render/Gradient.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

// The look of a drawn line or trail: colour by a gradient and width widthCurve(t) x widthMultiplier at
// fraction t of its length.
class StrokeStyle {
public:
    const Gradient& colorGradient() const { return gradient_; }
    void SetColorGradient(const Gradient& gradient) { gradient_ = gradient; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float multiplier) { widthMultiplier_ = multiplier; }
    const AnimationCurve& widthCurve() const { return widthCurve_; }
    void SetWidthCurve(AnimationCurve curve) { widthCurve_ = std::move(curve); }
    float WidthAt(float t) const { return widthCurve_.Evaluate(t) * widthMultiplier_; }

private:
    Gradient gradient_;
    float widthMultiplier_ = 1.0f;
    AnimationCurve widthCurve_ = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
};

}  // namespace engine
