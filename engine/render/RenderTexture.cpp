/*
 * Validates an off-screen target's description and throws before a bad value can be used: size and
 * depth are checked once, at construction, the sample count at each change.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(width), height_(height), depth_(depth), format_(format) {
    if (width < 1 || width > MaxSize || height < 1 || height > MaxSize)
        throw std::invalid_argument("RenderTexture size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 1.." + std::to_string(MaxSize));
    // 0 passes as well as the three real depths.
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        throw std::invalid_argument("RenderTexture depth of " + std::to_string(depth) +
                                    " bits is not 0, 16, 24 or 32");
}

void RenderTexture::SetAntiAliasing(int samples) {
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        throw std::invalid_argument("RenderTexture anti-aliasing of " + std::to_string(samples) +
                                    " samples is not 1, 2, 4 or 8");
    // Setting the current count again passes even while created; a different one needs Release()
    // first. Both checks run before the assignment, so a refused call leaves the old count in
    // place.
    if (created_ && samples != antiAliasing_)
        throw std::invalid_argument("RenderTexture anti-aliasing cannot change while the texture is created");
    antiAliasing_ = samples;
}

}  // namespace engine
