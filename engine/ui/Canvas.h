#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// The root of a UI tree. A root canvas in a screen-space mode covers the screen: its rectangle is the
// screen size divided by the scale factor, its scale is the scale factor and its centre is the screen
// centre, so UI world coordinates are screen pixels. The scale factor comes from a CanvasScaler on the
// same object, or from SetScaleFactor. The canvas follows screen-size changes each frame.
//
// Drawing (and hit-test) order: root canvases by sortingOrder, ties in hierarchy order; a nested canvas
// with overrideSorting sorts its subtree by its own sortingOrder; within a canvas, later siblings lie on
// top of earlier ones and children on top of their parent.
class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // The factor in use (the scaler's when there is one). Nested canvases report their root's.
    float scaleFactor() const;
    // The factor used when no scaler is present; values that are not positive and finite are refused.
    void SetScaleFactor(float factor);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // Brings every canvas up to date now: root rectangles, rectangle positions and pending layouts.
    static void ForceUpdateCanvases();

    // Puts a root screen-space canvas over the current screen. Called each frame by the UI system.
    void UpdateRootRect();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    float appliedScaleFactor_ = 1.0f;
};

}  // namespace engine
