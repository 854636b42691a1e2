/*
 * Opens the four font cuts from memory and answers both drawing and layout from them. Open reads
 * the files and takes the line metrics at the reference size; At then makes sized fonts on demand
 * through Make and keeps them, while Advance keeps glyph widths as fractions of the font size. The
 * sized fonts read from the file bytes the library holds, so the bytes must stay unchanged for as
 * long as the fonts are open.
 */
#include "engine/desktop/FontLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Files.h"

namespace engine {
namespace {

// In the order of FontLibrary::Style, whose values index this table: bit 0 is bold and bit 1 is
// italic.
const char* const kFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                               "DejaVuSans-BoldOblique.ttf"};

}  // namespace

std::string FontLibrary::FindDejaVuFolder() {
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                               "/usr/share/fonts/TTF", "/usr/local/share/fonts/dejavu"})
        if (Files::Exists(std::string(folder) + "/" + kFiles[0])) return folder;
    return {};
}

std::shared_ptr<FontLibrary> FontLibrary::Open(const std::string& folder, std::string* error) {
    if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf does not start: ") + TTF_GetError();
        return nullptr;
    }
    // From here the library's destructor gives SDL_ttf back (its start-up is counted).
    std::shared_ptr<FontLibrary> library(new FontLibrary());
    for (int i = 0; i < 4; ++i) {
        std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(folder + "/" + kFiles[i]);
        if (bytes && !bytes->empty()) {
            library->files_[i] = std::move(*bytes);
        } else if (i == Regular) {
            if (error) *error = "no font file " + folder + "/" + kFiles[0];
            return nullptr;
        } else {
            library->synthetic_[i] = true;
        }
    }
    TTF_Font* reference = library->At(Regular, kReferenceSize);
    if (!reference) {
        if (error) *error = std::string("the font does not open: ") + TTF_GetError();
        return nullptr;
    }
    const float size = static_cast<float>(kReferenceSize);
    library->lineSkip_ = static_cast<float>(TTF_FontLineSkip(reference)) / size;
    library->ascent_ = static_cast<float>(TTF_FontAscent(reference)) / size;
    // SDL_ttf reports the descent as a negative distance below the baseline; the sign is turned so
    // that it is kept positive.
    library->descent_ = static_cast<float>(-TTF_FontDescent(reference)) / size;
    return library;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before SDL_ttf shuts down, and while files_ still exists, which holds
    // here because members are destroyed after this body.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    TTF_Quit();
}

TTF_Font* FontLibrary::Make(Style style, int pixelSize) {
    const int file = synthetic_[style] ? Regular : style;
    // This wraps the bytes without copying them. The 1 passed to TTF_OpenFontRW hands over the
    // wrapper, which SDL_ttf then closes even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(files_[file].data(), static_cast<int>(files_[file].size()));
    if (!rw) return nullptr;
    TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!font) return nullptr;
    if (synthetic_[style])
        TTF_SetFontStyle(font,
                         ((style & Bold) ? TTF_STYLE_BOLD : 0) | ((style & Italic) ? TTF_STYLE_ITALIC : 0));
    // Light hinting keeps advances close to the linear ones layout uses.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

TTF_Font* FontLibrary::At(Style style, int pixelSize) {
    // Clamping before the key is built lets sizes beyond the limit share one font: 300 and 256
    // both find the entry for 256. The library keeps ownership of the returned pointer. A failed
    // open is not stored, so the next call tries again.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = Make(style, pixelSize);
    if (font) fonts_.emplace(key, font);
    return font;
}

float FontLibrary::Advance(char32_t codePoint, Style style, float size) {
    // The style fits in the low two bits, so code point 65 in Bold has the key 65 * 4 + 1 = 261.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(codePoint) << 2) | static_cast<std::uint64_t>(style);
    auto it = advances_.find(key);
    if (it == advances_.end()) {
        // Half the font size stands in for a glyph that cannot be measured, and that fallback is
        // cached too. A measured advance of 40 at the reference size 64 is kept as 0.625, which
        // gives 20 at size 32.
        float advance = 0.5f;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_Font* font = At(style, kReferenceSize);
            font && TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &adv) == 0)
            advance = static_cast<float>(adv) / static_cast<float>(kReferenceSize);
        it = advances_.emplace(key, advance).first;
    }
    return it->second * size;
}

float TtfTextMeasurer::Advance(char32_t codePoint, const TextStyle& style) const {
    return fonts_->Advance(codePoint, FontLibrary::StyleOf(style.bold, style.italic), style.size);
}

}  // namespace engine
