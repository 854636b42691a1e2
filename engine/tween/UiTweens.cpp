/*
 * Builds tweeners for UI components by handing Tweens::Shortcut a target, a label, an end value, a
 * duration and two small lambdas, one that reads the animated property and one that writes it. The
 * lambdas capture nothing and receive the component by reference, so they hold no state of their
 * own. Writes go through the components' public setters, so a setter's own rules apply to the
 * tweened values too.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

// SetAlpha clamps, so with an endAlpha of 1.5 a written value above 1 is stored as 1.
Tweener<float> UiTweens::Fade(CanvasGroup* group, float endAlpha, float duration) {
    return Tweens::Shortcut(
        group, "Fade", endAlpha, duration, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

Tweener<float> UiTweens::Fade(Graphic* graphic, float endAlpha, float duration) {
    return Tweens::Shortcut(
        graphic, "Fade", endAlpha, duration, [](Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            Color c = g.color();
            c.a = a;
            g.SetColor(c);
        });
}

// Writes the whole colour, alpha included, so it competes with a Fade running on the same graphic.
Tweener<Color> UiTweens::ColorTo(Graphic* graphic, Color endColor, float duration) {
    return Tweens::Shortcut(
        graphic, "ColorTo", endColor, duration, [](Graphic& g) { return g.color(); },
        [](Graphic& g, Color c) { g.SetColor(c); });
}

Tweener<Vector2> UiTweens::AnchorPos(RectTransform* rect, Vector2 endPosition, float duration) {
    return Tweens::Shortcut(
        rect, "AnchorPos", endPosition, duration, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 p) { r.SetAnchoredPosition(p); });
}

Tweener<Vector2> UiTweens::SizeDelta(RectTransform* rect, Vector2 endSize, float duration) {
    return Tweens::Shortcut(
        rect, "SizeDelta", endSize, duration, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vector2 s) { r.SetSizeDelta(s); });
}

Tweener<float> UiTweens::Value(Slider* slider, float endValue, float duration) {
    return Tweens::Shortcut(
        slider, "Value", endValue, duration, [](Slider& s) { return s.value(); },
        [](Slider& s, float v) { s.SetValue(v); });
}

}  // namespace engine
