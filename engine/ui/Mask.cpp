/*
 * Lets a screen point through to the hit test only when it falls inside the mask's rectangle.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool Mask::IsRaycastLocationValid(Vector2 screenPoint) const {
    // A disabled mask vetoes nothing.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform::Ensure(gameObject()),
                                                              screenPoint);
}

void Mask::Awake() {
    RectTransform::Ensure(gameObject());
}

}  // namespace engine
