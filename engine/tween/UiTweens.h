#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Slider;

// Tween shortcuts for UI elements; each takes the element as its target (see Tweens).
class UiTweens {
public:
    static Tweener<float> Fade(CanvasGroup* group, float endAlpha, float duration);
    // The graphic's alpha only; its red, green and blue stay whatever they are at each write.
    static Tweener<float> Fade(Graphic* graphic, float endAlpha, float duration);
    static Tweener<Color> ColorTo(Graphic* graphic, Color endColor, float duration);
    static Tweener<Vector2> AnchorPos(RectTransform* rect, Vector2 endPosition, float duration);
    static Tweener<Vector2> SizeDelta(RectTransform* rect, Vector2 endSize, float duration);
    // Through SetValue, so the slider's listeners hear every step.
    static Tweener<float> Value(Slider* slider, float endValue, float duration);
};

}  // namespace engine
