#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// The look of a stretch of text.
struct TextStyle {
    float size = 36.0f;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    friend bool operator==(const TextStyle& a, const TextStyle& b) {
        return a.size == b.size && a.color.r == b.color.r && a.color.g == b.color.g &&
               a.color.b == b.color.b && a.color.a == b.color.a && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline && a.strikethrough == b.strikethrough;
    }
};

// One stretch of parsed markup: plain text in one style, an inline sprite, or a line break.
struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };

    Kind kind = Kind::Text;
    std::string text;  // UTF-8, Text runs only
    TextStyle style;
    int spriteIndex = -1;    // <sprite=N> and <sprite index=N>
    std::string spriteName;  // <sprite name="x">
};

struct ParsedText {
    std::vector<TextRun> runs;

    // What a reader sees: text runs, line breaks as '\n', sprites left out.
    std::string plainText() const;
    // Characters as the typewriter counts them: each code point, each sprite and each line break is one.
    int characterCount() const;
};

// The markup of labels. Tags, matched without regard to case:
//   <b> <i> <u> <s>                         bold, italic, underline, strikethrough
//   <color=#RRGGBB> <color=#RRGGBBAA> <color="name"> (also #RGB, #RGBA and unquoted names)
//   <size=N> <size=N%>                      absolute, or a percentage of the label's size
//   <alpha=#AA>                             the alpha of what follows
//   <sprite=N> <sprite index=N> <sprite name="x">
//   <br>                                    line break (as is '\n')
//   </b> </i> </u> </s> </color> </size> </alpha>   end the innermost tag of that kind
// Anything else between '<' and '>' (unknown names, bad values, a '<' without a '>') is shown as it is
// written. The entities &lt; &gt; and &amp; stand for < > and &; that is how Escape keeps outside text
// (server texts, player names) from ever becoming markup.
class RichText {
public:
    static ParsedText Parse(std::string_view markup, const TextStyle& base);
    // Text that Parse shows exactly as given, whatever it holds.
    static std::string Escape(std::string_view text);
    // The markup without its tags: the plain text a reader sees.
    static std::string StripTags(std::string_view markup);
};

}  // namespace engine
