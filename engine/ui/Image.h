#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite drawn in the rectangle: whole (Simple), nine-sliced, tiled, or partly (Filled, as far as
// fillAmount goes along fillMethod from fillOrigin).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite);
    // Shown instead of sprite() while set (button sprite swaps use it); clear it with an empty sprite.
    const Sprite& overrideSprite() const { return overrideSprite_.empty() ? sprite_ : overrideSprite_; }
    void SetOverrideSprite(Sprite sprite);
    bool hasSprite() const { return !overrideSprite().empty(); }

    Type type() const { return type_; }
    void SetType(Type type);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1; NaN counts as 0
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // Which edge or corner the fill starts from: 0..1 for Horizontal/Vertical (left/bottom first),
    // 0..3 for the radial methods.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

    // The rectangle takes the sprite's size (anchors drawn together). Without a sprite nothing changes.
    void SetNativeSize();

    // Layout: the sprite's size for Simple and Filled; sliced and tiled images have no preference.
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    Sprite sprite_;
    Sprite overrideSprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
