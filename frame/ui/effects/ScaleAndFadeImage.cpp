/*
 * Starts two tweens together and leaves them to run. With the default 0.45 the growth ends after
 * 0.45 seconds and the fade after 0.9.
 */
#include "frame/ui/effects/ScaleAndFadeImage.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

void ScaleAndFadeImage::Start() {
    engine::Image* image = GetComponent<engine::Image>();
    if (image == nullptr) {
        LogMissing("ScaleAndFadeImage", "image");
        return;
    }
    _baseColor = image->color();
    engine::UiTweens::ColorTo(image, engine::Color(_baseColor.r, _baseColor.g, _baseColor.b, 0.0f),
                              2.0f * _timeToScaleAndFade);
    engine::Tweens::Scale(transform(), 3.0f, _timeToScaleAndFade);
}
