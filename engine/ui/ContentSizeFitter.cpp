/*
 * Resizes the object's rectangle to its content, one axis at a time. Changing a fit mode, enabling
 * or disabling only marks the rectangle for a layout rebuild; the sizing happens in Fit, reached
 * through SetLayoutHorizontal and SetLayoutVertical.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (mode == horizontal_) return;
    horizontal_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode == vertical_) return;
    vertical_ = mode;
    SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontal_ : vertical_;
    // Returning before any write leaves the size of an unconstrained axis as it is.
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Ensure(gameObject());
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

void ContentSizeFitter::Awake() {
    RectTransform::Ensure(gameObject());
}

void ContentSizeFitter::SetDirty() {
    // OnDisable leads here too, so an object being destroyed must not ask for a rebuild.
    if (!gameObject() || IsDestroying()) return;
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

}  // namespace engine
