/*
 * Renders glyphs on first request and packs them into one square texture, side by side on shelves.
 * Get looks a glyph up and, on a miss, renders it, finds room, uploads the pixels and stores an
 * entry. The entries and the shelf cursor describe what the texture holds, so Reset clears all
 * three together.
 */
#include "engine/desktop/GlyphAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {

GlyphAtlas::GlyphAtlas(GlApi& gl, FontLibrary& fonts) : gl_(gl), fonts_(fonts) {
    texture_ = gl_.NewTexture();
    Reset();
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) gl_.DeleteTextures(1, &texture_);
}

// Pointers handed out by Get die here with the entries. The zero fill keeps the one-texel gaps
// between glyphs transparent.
void GlyphAtlas::Reset() {
    entries_.clear();
    shelfX_ = 1;
    shelfY_ = 1;
    shelfHeight_ = 0;
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
}

const GlyphAtlas::Entry* GlyphAtlas::Get(char32_t codePoint, FontLibrary::Style style, int pixelSize) {
    pixelSize = std::clamp(pixelSize, FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
    // Style starts at bit 0, size at bit 2 and code point at bit 12: 'A' (65) at 16 pixels gives
    // 266304 plus the style. Clamping comes first, so sizes beyond a limit share one entry.
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 12) |
                              (static_cast<std::uint64_t>(pixelSize) << 2) |
                              static_cast<std::uint64_t>(style);
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;

    Entry entry;
    TTF_Font* font = fonts_.At(style, pixelSize);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    SDL_Surface* rendered = nullptr;
    if (font && TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) == 0 && maxx > minx)
        rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    // The empty entry is stored as well, so a space or a failed glyph is not rendered again before
    // the next Reset.
    if (!surface) return &entries_.emplace(key, entry).first->second;

    const int w = surface->w;
    const int h = surface->h;
    // A glyph too big even for a blank atlas gets an empty entry; null would make the caller reset
    // and retry without end.
    if (w + 2 > kSize || h + 2 > kSize) {
        SDL_FreeSurface(surface);
        return &entries_.emplace(key, entry).first->second;
    }
    // With the cursor at 950, a glyph 100 wide would need 1051 texels, so it opens a new shelf one
    // texel past the tallest glyph of the last.
    if (shelfX_ + w + 1 > kSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kSize) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // Rows packed tightly for the upload.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        std::copy_n(static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(row) * surface->pitch,
                    static_cast<std::size_t>(w) * 4, pixels.data() + static_cast<std::size_t>(row) * w * 4);
    SDL_FreeSurface(surface);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    // SDL_ttf lays a glyph out as a line of text: the bitmap starts at the pen (or at the ink, when the ink
    // starts left of the pen) and its top is the font's ascent (or the ink's top, when that is higher).
    entry.empty = false;
    // A minx of -2 gives -2, but a minx of 3 gives 0, because the bitmap itself includes that gap.
    entry.left = static_cast<float>(std::min(0, minx));
    entry.top = static_cast<float>(std::max(TTF_FontAscent(font), maxy));
    entry.width = static_cast<float>(w);
    entry.height = static_cast<float>(h);
    const float size = static_cast<float>(kSize);
    entry.u0 = static_cast<float>(shelfX_) / size;
    entry.u1 = static_cast<float>(shelfX_ + w) / size;
    // Texture rows run top-down; the shader samples with (0, 0) at the bottom.
    entry.v1 = 1.0f - static_cast<float>(shelfY_) / size;
    entry.v0 = 1.0f - static_cast<float>(shelfY_ + h) / size;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return &entries_.emplace(key, entry).first->second;
}

}  // namespace engine
