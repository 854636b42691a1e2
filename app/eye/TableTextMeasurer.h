#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/TextMetrics.h"

// The window's font metrics without the font: the advances of the desktop front end's typeface for the
// characters the game's texts use, and its line height, read from content/ui/text-metrics.json, so a
// headless run lays text out (and the screen audit measures it) as the window does. Written from the real
// font by the desktop tests, which also check that it still matches:
//
//   {"lineHeight": 1.1641, "advances": {"regular": {"32": 0.3178, ...}, "bold": {...}, "italic": {...},
//    "boldItalic": {...}}}
//
// Advances are fractions of the font size, keyed by code point; a character the table lacks advances like
// 'n' of its style. An inline sprite is one font size wide, as in the window.
class TableTextMeasurer final : public engine::TextMeasurer {
public:
    // Nullopt, with the reason, when the text is not a table of that form.
    static std::optional<TableTextMeasurer> Parse(std::string_view json, std::string* error);
    // The shipped table; null, with the reason logged, when it does not read.
    static std::shared_ptr<const TableTextMeasurer> LoadShipped();

    float Advance(char32_t codePoint, const engine::TextStyle& style) const override;
    float SpriteAdvance(const engine::TextStyle& style) const override { return style.size; }
    float LineHeight(float size) const override { return lineHeight_ * size; }

    // The style names of the table, by bold and italic.
    static const char* StyleName(bool bold, bool italic);

private:
    std::map<std::string, std::map<char32_t, float>> advances_;
    float lineHeight_ = 1.2f;
};
