#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "frame/ui/widgets/ColorGradient.h"

// Colours an image, every frame, by the gradient's colour at the image's own fill amount. Needs an image.
class ImageFillGradient : public engine::Behaviour {
public:
    // Scene data.
    ColorGradient _gradient;
    engine::Ref<engine::Image> _image;  // the element's own when absent

    engine::Image* image();

protected:
    void Update() override;

private:
    bool reportedMissing_ = false;
};
