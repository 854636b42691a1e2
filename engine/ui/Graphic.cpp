/*
 * Implements what graphics share: it combines colour and alpha, finds the canvas above, tests a
 * point against the rectangle, and asks for a layout rebuild when the graphic is enabled or
 * disabled.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
    Color c = target;
    // Without useAlpha the current alpha stays, so a tint does not undo an earlier CrossFadeAlpha.
    if (!useAlpha) c.a = rendererColor_.a;
    rendererColor_ = c;
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    rendererColor_.a = alpha;
}

float Graphic::effectiveAlpha() const {
    return color_.a * rendererColor_.a * CanvasGroup::EffectiveAlpha(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Ensure(gameObject());
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::SetLayoutDirty() {
    // Marking needs the object's rectangle, so an unattached or dying graphic is left out.
    if (!gameObject() || IsDestroying()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::Awake() {
    RectTransform::Ensure(gameObject());
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

}  // namespace engine
