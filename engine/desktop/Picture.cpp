/*
 * Turns encoded image bytes or a sprite table shape into RGBA pixels in memory, and writes such
 * pixels out as a PNG. Both ways in give the same layout, four bytes a pixel with no padding
 * between rows, which is what the writer's row stride of width * 4 relies on. No state is kept
 * from one call to the next.
 */
#include "engine/desktop/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

std::optional<Picture> Pictures::Decode(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so a longer span is turned away before the casts below could
    // change its value.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    // The size first: a header that claims a huge picture is refused before anything is allocated.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ||
        width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
    // The last argument asks for four channels whatever the file holds; channels still reports the
    // file's own count, so the copy below multiplies by 4 instead.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels,
                        pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return picture;
}

Picture Pictures::Rasterise(const SpriteEntry& entry) {
    Picture picture;
    // A size that rounds to 0 still gives one pixel, and a side stops at 1024.
    picture.width = std::clamp(static_cast<int>(std::lround(entry.size.x)), 1, 1024);
    picture.height = std::clamp(static_cast<int>(std::lround(entry.size.y)), 1, 1024);
    // Only alpha is rewritten below, so soft edge pixels stay white and take the tint without a
    // dark fringe.
    picture.rgba.assign(
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4, 255);
    const float w = static_cast<float>(picture.width);
    const float h = static_cast<float>(picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Sampling at pixel centres keeps the shape symmetric: at width 4 the centres 0.5 to
            // 3.5 lie evenly about 2.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Signed distance to the shape's edge (negative inside), in pixels.
            float distance = -1.0f;
            if (entry.shape == SpriteEntry::Shape::Circle) {
                const float r = std::min(w, h) / 2.0f;
                distance = std::hypot(px - w / 2.0f, py - h / 2.0f) - r;
            } else if (entry.shape == SpriteEntry::Shape::Ring) {
                const float r = std::min(w, h) / 2.0f;
                // With r = 32 and no thickness given, t is 8: the band's middle lies at 28 and it
                // covers 24 to 32.
                const float t = entry.thickness > 0.0f ? std::min(entry.thickness, r) : r / 4.0f;
                // Inside the band between the outer edge and the hole.
                distance = std::fabs(std::hypot(px - w / 2.0f, py - h / 2.0f) - (r - t / 2.0f)) - t / 2.0f;
            } else if (entry.shape == SpriteEntry::Shape::Rounded) {
                // The corner radius stops at half the shorter side: a 100 x 40 shape with radius
                // 30 gets 20, so its ends become half circles.
                const float r = std::clamp(entry.radius, 0.0f, std::min(w, h) / 2.0f);
                const float qx = std::fabs(px - w / 2.0f) - (w / 2.0f - r);
                const float qy = std::fabs(py - h / 2.0f) - (h / 2.0f - r);
                distance =
                    std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            }
            // The edge fades over one pixel: distance -0.5 gives full alpha, 0 gives 128 and 0.5
            // gives 0. A shape with no branch above keeps -1 and fills the whole picture.
            const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    return picture;
}

bool Pictures::WritePng(const std::string& path, const Picture& picture) {
    // This looks at width and height alone; the caller must supply rgba with width * height * 4
    // bytes.
    if (picture.empty()) return false;
    return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                          picture.width * 4) != 0;
}

}  // namespace engine
