#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Canvas;
class RectTransform;

// Something the UI draws in its rectangle: the base of images and labels, and the thing the hit test
// looks for. Render state for the backends: colour, material name and the effective alpha.
//
// Two colours multiply: color() belongs to game code and scene data; the renderer colour is where control
// transitions (a pressed button's tint, a toggle's check mark fading) put theirs, so neither overwrites the
// other. Cross-fades take effect at once: the null backend has nothing to animate, and the state a test
// reads is the end state. Subclasses that override Awake, OnEnable or OnDisable call the base version.
class Graphic : public Behaviour, public ILayoutElement {
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Takes part in the hit test; a graphic that does not still draws.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // Empty: the default UI material.
    const std::string& material() const { return material_; }
    void SetMaterial(std::string name) { material_ = std::move(name); }

    Color rendererColor() const { return rendererColor_; }
    void SetRendererColor(Color color) { rendererColor_ = color; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // color().a x renderer alpha x the alpha of the canvas groups above.
    float effectiveAlpha() const;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this object.
    Canvas* canvas() const;

    // Whether a screen point hits this graphic (its rectangle; subclasses may narrow it).
    virtual bool Raycast(Vector2 screenPoint) const;

    // This graphic's size preferences changed: its layout is rebuilt before the next draw.
    void SetLayoutDirty();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::White();
    Color rendererColor_ = Color::White();
    bool raycastTarget_ = true;
    std::string material_;
};

}  // namespace engine
