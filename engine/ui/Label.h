#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

// The lines a label's text falls into at some width.
struct TextLayout {
    // One character or inline sprite as placed on its line; renderers draw from these.
    struct Glyph {
        std::string utf8;  // empty for an inline sprite
        TextStyle style;
        float x = 0.0f;  // pen position from the start of the line
        float advance = 0.0f;
        int character = 0;  // index as maxVisibleCharacters counts characters
        bool sprite = false;
        int spriteIndex = -1;
        std::string spriteName;
    };
    struct Line {
        std::string text;  // plain text of the line (sprites left out)
        float width = 0.0f;
        float height = 0.0f;
        float size = 0.0f;  // the largest size on the line (the label's size when it is empty)
        std::vector<Glyph> glyphs;
    };
    std::vector<Line> lines;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // all lines
};

// The rich-text label: markup (see RichText) in a rectangle. Text set from outside the game (server texts,
// player names) goes through RichText::Escape first, or the label's rich text is switched off.
//
// maxVisibleCharacters shows only the first N characters (as ParsedText counts them) without moving the
// rest of the layout: the typewriter effect. Word wrapping breaks lines at spaces (a word longer than the
// width breaks where it must) at the rectangle's width; the overflow mode says what the renderer does
// with lines below the rectangle.
class Label : public Graphic {
public:
    enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
    enum class OverflowMode { Overflow, Ellipsis, Truncate };
    enum FontStyle : unsigned { Normal = 0, Bold = 1, Italic = 2, Underline = 4, Strikethrough = 8 };

    static constexpr int kAllCharacters = 99999;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    unsigned fontStyle() const { return fontStyle_; }
    void SetFontStyle(unsigned style);
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }
    bool richText() const { return richText_; }
    void SetRichText(bool value);
    bool enableWordWrapping() const { return wordWrapping_; }
    void SetEnableWordWrapping(bool value);
    OverflowMode overflowMode() const { return overflow_; }
    void SetOverflowMode(OverflowMode mode) { overflow_ = mode; }
    int maxVisibleCharacters() const { return maxVisible_; }
    void SetMaxVisibleCharacters(int count);  // negative counts as 0

    // The parsed text in the label's base style (size, colour and font style).
    const ParsedText& parsed() const;
    int characterCount() const { return parsed().characterCount(); }
    // The text without markup, and the part of it maxVisibleCharacters lets through.
    std::string GetParsedText() const { return parsed().plainText(); }
    std::string visibleText() const;

    // Lines at the rectangle's width (or unwrapped when wrapping is off), and at a given width.
    TextLayout layout() const;
    TextLayout GetLayout(float width) const;
    // Width and height the text wants: unwrapped width; height when wrapped at the given width.
    Vector2 GetPreferredValues() const;
    Vector2 GetPreferredValues(float width) const;
    // The laid-out text does not fit the rectangle.
    bool isTextOverflowing() const;

    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    TextStyle BaseStyle() const;
    void Changed();

    std::string text_;
    float fontSize_ = 36.0f;
    unsigned fontStyle_ = Normal;
    Alignment alignment_ = Alignment::TopLeft;
    bool richText_ = true;
    bool wordWrapping_ = true;
    OverflowMode overflow_ = OverflowMode::Overflow;
    int maxVisible_ = kAllCharacters;

    mutable bool parsedValid_ = false;
    mutable TextStyle parsedStyle_;
    mutable ParsedText parsed_;
};

}  // namespace engine
