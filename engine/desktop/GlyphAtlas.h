#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/GlApi.h"

namespace engine {

// Rasterised glyphs in one texture, packed in shelves. A glyph is drawn once per style and pixel size
// (white, its alpha the coverage) and kept until the atlas is full; then the owner draws what it has
// batched and empties the atlas. Main thread, with the window's context current.
class GlyphAtlas {
public:
    struct Entry {
        bool empty = true;  // nothing to draw (a space, a glyph the font lacks)
        // Where the bitmap goes, relative to the pen on the baseline, in pixels, y up.
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        // Texture window, (0, 0) at the bottom-left of the texture as the UI shader samples.
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    };

    static constexpr int kSize = 1024;

    GlyphAtlas(GlApi& gl, FontLibrary& fonts);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null when the atlas has no room left: Reset() and ask again.
    const Entry* Get(char32_t codePoint, FontLibrary::Style style, int pixelSize);
    void Reset();
    GLuint texture() const { return texture_; }

private:
    GlApi& gl_;
    FontLibrary& fonts_;
    GLuint texture_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
};

}  // namespace engine
