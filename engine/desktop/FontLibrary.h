#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/TextMetrics.h"

namespace engine {

// The UI's typeface, DejaVu Sans in its regular, bold, oblique and bold oblique cuts, through SDL2_ttf.
// The files are read once and kept in memory; a font at a pixel size is made the first time it is asked
// for. Measurements scale linearly from a reference size, so layout does not depend on the size glyphs
// are drawn at. A missing cut falls back to the regular file with SDL_ttf's own bold or italic style.
// Main thread.
class FontLibrary {
public:
    enum Style { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

    static constexpr int kReferenceSize = 64;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    // The DejaVu Sans files in `folder`; null, with the reason, when the regular cut is missing.
    static std::shared_ptr<FontLibrary> Open(const std::string& folder, std::string* error);
    // The folder of the installed DejaVu fonts, empty when none is found.
    static std::string FindDejaVuFolder();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static Style StyleOf(bool bold, bool italic) {
        return static_cast<Style>((bold ? Bold : 0) | (italic ? Italic : 0));
    }

    // The font at a pixel size (clamped to kMinPixelSize..kMaxPixelSize); null only when the file does not
    // open.
    TTF_Font* At(Style style, int pixelSize);

    // Measures in the units of `size` (font size = pixels at scale 1).
    float Advance(char32_t codePoint, Style style, float size);
    float LineHeight(float size) const { return lineSkip_ * size; }
    float ascent() const { return ascent_; }    // fractions of the font size
    float descent() const { return descent_; }  // positive

private:
    FontLibrary() = default;
    TTF_Font* Make(Style style, int pixelSize);

    std::vector<std::uint8_t> files_[4];
    bool synthetic_[4] = {false, false, false, false};  // drawn from the regular file with a style flag
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, float> advances_;
    float lineSkip_ = 1.2f;
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
};

// The metrics of the real font, installed by the desktop front end so layouts match what is drawn.
class TtfTextMeasurer final : public TextMeasurer {
public:
    explicit TtfTextMeasurer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}
    float Advance(char32_t codePoint, const TextStyle& style) const override;
    float SpriteAdvance(const TextStyle& style) const override { return style.size; }
    float LineHeight(float size) const override { return fonts_->LineHeight(size); }

private:
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace engine
