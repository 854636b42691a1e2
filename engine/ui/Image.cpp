/*
 * Holds the image state that bears on layout: a changed sprite or type marks the layout dirty,
 * while the fill amount, which the preferred size does not use, leaves it alone.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(Sprite sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetLayoutDirty();
}

void Image::SetOverrideSprite(Sprite sprite) {
    if (sprite == overrideSprite_) return;
    overrideSprite_ = std::move(sprite);
    SetLayoutDirty();
}

void Image::SetType(Type type) {
    if (type == type_) return;
    type_ = type;
    SetLayoutDirty();
}

void Image::SetFillAmount(float amount) {
    // NaN is tested first because comparisons with it are false, so a clamp may let it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    const Sprite& s = overrideSprite();
    if (s.empty()) return;
    RectTransform* rt = rectTransform();
    // anchorMin serves for both anchors, so the size no longer depends on the parent's.
    rt->SetRect(rt->anchorMin(), rt->anchorMin(), rt->anchoredPosition(), s.size());
}

float Image::preferredWidth() const {
    if (!hasSprite() || type_ == Type::Sliced || type_ == Type::Tiled) return 0.0f;
    return overrideSprite().width;
}

float Image::preferredHeight() const {
    if (!hasSprite() || type_ == Type::Sliced || type_ == Type::Tiled) return 0.0f;
    return overrideSprite().height;
}

}  // namespace engine
