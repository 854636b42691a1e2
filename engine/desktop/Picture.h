#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/desktop/SpriteTable.h"

namespace engine {

// RGBA pixels, 8 bits a channel, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

class Pictures {
public:
    static constexpr int kMaxSide = 8192;

    // PNG or JPEG bytes (as downloaded) through stb_image; nullopt for anything else, a broken file or a
    // picture larger than kMaxSide on a side.
    static std::optional<Picture> Decode(std::span<const std::uint8_t> bytes);
    // A sprite table shape in white (its colour tints it when drawn), with soft edges.
    static Picture Rasterise(const SpriteEntry& entry);
    // Writes a PNG through stb_image_write; false when the file cannot be written.
    static bool WritePng(const std::string& path, const Picture& picture);
};

}  // namespace engine
