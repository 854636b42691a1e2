#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

// Chooses the scale factor of the canvas on its object from the screen size (engine::Device).
//
// ScaleWithScreenSize: the canvas keeps the reference resolution's proportions. MatchWidthOrHeight blends
// the width ratio and the height ratio in log space by matchWidthOrHeight (0 = width, 1 = height); Expand
// takes the smaller ratio (the whole reference area stays visible), Shrink the larger. A non-positive
// reference or screen side gives no usable ratio; the factor then falls back to 1.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode);
    // ConstantPixelSize: the factor itself.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1

    float ComputeScaleFactor(Vector2 screenSize) const;

private:
    void Apply();

    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
};

}  // namespace engine
