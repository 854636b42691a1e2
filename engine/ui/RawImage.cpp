/*
 * Stores the texture with its pixel size and can fit the rectangle to the part shown.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetTexture(std::string id, Vector2 sizeInPixels) {
    texture_ = std::move(id);
    textureSize_ = sizeInPixels;
    SetLayoutDirty();
}

void RawImage::SetNativeSize() {
    if (texture_.empty()) return;
    RectTransform* rt = rectTransform();
    // Equal anchors make sizeDelta the real size: 200 pixels at a UV width of 0.5 give 100.
    rt->SetRect(rt->anchorMin(), rt->anchorMin(), rt->anchoredPosition(),
                {textureSize_.x * uvRect_.width, textureSize_.y * uvRect_.height});
}

}  // namespace engine
