/*
 * Turns a screen size into a scale factor for the canvas on the same object. Each setter stores
 * its value and calls Apply, which asks the canvas to update its root rectangle; the canvas calls
 * back into ComputeScaleFactor if this scaler is enabled. ComputeScaleFactor changes no state and
 * returns a positive, finite value.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
    scaleFactor_ = factor;
    Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = resolution;
    Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Mathf::Clamp01(match);
    Apply();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    float factor = scaleFactor_;
    if (scaleMode_ == ScaleMode::ScaleWithScreenSize) {
        const Vector2 ref = referenceResolution_;
        // The negated form also refuses NaN sides, for which every comparison is false.
        if (!(ref.x > 0.0f && ref.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
        const float widthRatio = screen.x / ref.x;
        const float heightRatio = screen.y / ref.y;
        switch (matchMode_) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // In log space, so that halving one side and doubling the other cancel out.
                const float logWidth = std::log2(widthRatio);
                const float logHeight = std::log2(heightRatio);
                // With match 0.5, ratios of 2 and 0.5 have logs 1 and -1, which blend to 0 and
                // give a factor of 1.
                factor = std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match_));
                break;
            }
            case ScreenMatchMode::Expand:
                factor = Mathf::Min(widthRatio, heightRatio);
                break;
            case ScreenMatchMode::Shrink:
                factor = Mathf::Max(widthRatio, heightRatio);
                break;
        }
    }
    // SetScaleFactor stores its argument unchecked, so a zero, negative or NaN constant factor is
    // turned into 1 here.
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

void CanvasScaler::Apply() {
    if (!gameObject()) return;
    if (auto* canvas = GetComponent<Canvas>()) canvas->UpdateRootRect();
}

}  // namespace engine
