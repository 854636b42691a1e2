/*
 * Reads the image's fill amount on each update and writes the matching gradient colour back to it.
 */
#include "frame/ui/widgets/ImageFillGradient.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

engine::Image* ImageFillGradient::image() {
    // The lookup repeats until an image is found, so one added later is picked up.
    if (!_image) _image = GetComponent<engine::Image>();
    return _image.Get();
}

void ImageFillGradient::Update() {
    engine::Image* target = image();
    if (target == nullptr) {
        if (!reportedMissing_) engine::Log::Error("ImageFillGradient: the element has no image");
        reportedMissing_ = true;
        return;
    }
    target->SetColor(_gradient.Evaluate(target->fillAmount()));
}
