/*
 * Caches this object's own RectTransform on enable; each Update then hands it and the target to
 * the shared helper, or skips the frame while either is null.
 */
#include "menus/home/MatchOtherRectTransformPositionAndScale.h"

#include "frame/helpers/SceneObjectExtensions.h"

void MatchOtherRectTransformPositionAndScale::OnEnable() {
    rectTransform_ = dynamic_cast<engine::RectTransform*>(transform());
}

void MatchOtherRectTransformPositionAndScale::Update() {
    engine::RectTransform* own = rectTransform_.Get();
    engine::RectTransform* other = otherRectTransform.Get();
    if (own == nullptr || other == nullptr) return;
    SceneObjectExtensions::MoveRectTransformOnTop(own, other);
}
