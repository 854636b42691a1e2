/*
 * Tests screen points against the padded rectangle in its own local space.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint) const {
    if (!isActiveAndEnabled()) return true;
    RectTransform* rt = RectTransform::Ensure(gameObject());
    Vector2 local;
    // A point that cannot be mapped into the rectangle counts as outside.
    if (!RectTransformUtility::ScreenPointToLocalPoint(rt, screenPoint, local)) return false;
    Rect r = rt->rect();
    // Edges from 0 to 100 with padding x = 10 and z = 20 leave 10 to 80.
    Rect clip = Rect::MinMaxRect(r.xMin() + padding_.x, r.yMin() + padding_.y, r.xMax() - padding_.z,
                                 r.yMax() - padding_.w);
    return clip.Contains(local);
}

void RectMask2D::Awake() {
    RectTransform::Ensure(gameObject());
}

}  // namespace engine
