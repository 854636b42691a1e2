#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A texture (a render texture, a remote picture) drawn in the rectangle through a UV window.
class RawImage : public Graphic {
public:
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string id, Vector2 sizeInPixels);
    Vector2 textureSize() const { return textureSize_; }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect rect) { uvRect_ = rect; }

    // The rectangle takes the size of the shown part of the texture.
    void SetNativeSize();

    float preferredWidth() const override { return textureSize_.x * uvRect_.width; }
    float preferredHeight() const override { return textureSize_.y * uvRect_.height; }

private:
    std::string texture_;
    Vector2 textureSize_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
