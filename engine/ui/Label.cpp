/*
 * Turns a label's text into styled runs, the runs into measured glyphs, and the glyphs into lines.
 * parsed() makes the runs and caches them, ToGlyphs splits them into characters with their
 * advances, and LayOut breaks those at a width. Preferred sizes, the overflow test and layout()
 * all go through GetLayout, which computes the lines anew on each call. Changes of text or style
 * drop the cached runs, while word wrapping only marks the layout dirty, since the runs do not
 * depend on it.
 */
#include "engine/ui/Label.h"

#include "engine/text/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {

// Absorbs rounding in summed advances, so a label made exactly as wide as its text neither wraps
// nor counts as overflowing.
constexpr float kFitSlack = 1e-3f;

// One measured character, sprite or line break. run points into the ParsedText given to ToGlyphs,
// which therefore has to stay unchanged until LayOut has finished.
struct Glyph {
    std::string utf8;
    float advance = 0.0f;
    float size = 0.0f;
    bool space = false;
    bool lineBreak = false;
    const TextRun* run = nullptr;
    int character = 0;
};

std::vector<Glyph> ToGlyphs(const ParsedText& parsed) {
    const TextMeasurer& m = TextMetrics::measurer();
    std::vector<Glyph> glyphs;
    // One index runs through all runs, counting breaks and sprites as visibleText() does: "ab", a
    // break and "c" get 0 to 3.
    int character = 0;
    for (const TextRun& run : parsed.runs) {
        switch (run.kind) {
            case TextRun::Kind::LineBreak: {
                Glyph g;
                g.size = run.style.size;
                g.lineBreak = true;
                g.run = &run;
                g.character = character++;
                glyphs.push_back(g);
                break;
            }
            case TextRun::Kind::Sprite: {
                Glyph g;
                g.size = run.style.size;
                g.advance = m.SpriteAdvance(run.style);
                g.run = &run;
                g.character = character++;
                glyphs.push_back(g);
                break;
            }
            case TextRun::Kind::Text:
                for (std::size_t i = 0; i < run.text.size();) {
                    // Decode moves i past the character, so start to i spans its bytes.
                    std::size_t start = i;
                    char32_t cp = Utf8::Decode(run.text, i);
                    Glyph g;
                    g.utf8 = run.text.substr(start, i - start);
                    g.size = run.style.size;
                    g.advance = m.Advance(cp, run.style);
                    g.space = cp == U' ' || cp == U'\t';
                    g.run = &run;
                    g.character = character++;
                    glyphs.push_back(std::move(g));
                }
                break;
        }
    }
    return glyphs;
}

// Trailing spaces count when testing whether another glyph fits, but not in the width a finished
// line reports.
float WidthOf(const std::vector<Glyph>& line, bool withTrailingSpaces) {
    std::size_t end = line.size();
    if (!withTrailingSpaces)
        while (end > 0 && line[end - 1].space) --end;
    float w = 0.0f;
    for (std::size_t i = 0; i < end; ++i) w += line[i].advance;
    return w;
}

// Fills lines greedily; a maxWidth of 0 or less means no wrapping. With advances of 10 and a width
// of 50, "ab cdef" overflows at "e": the line is cut at the space, leaving "ab", and "cd" is
// carried over to become "cdef".
TextLayout LayOut(const std::vector<Glyph>& glyphs, float maxWidth, float baseSize) {
    const TextMeasurer& m = TextMetrics::measurer();
    TextLayout layout;
    std::vector<Glyph> current;
    bool wrappedLast = false;
    // Closes the current glyphs as a line and empties the buffer. emptySize gives a line without
    // glyphs its height, so blank lines still take up room.
    auto finish = [&](float emptySize) {
        TextLayout::Line line;
        float size = 0.0f;
        float x = 0.0f;
        line.glyphs.reserve(current.size());
        for (const Glyph& g : current) {
            line.text += g.utf8;
            if (g.size > size) size = g.size;
            TextLayout::Glyph placed;
            placed.utf8 = g.utf8;
            placed.style = g.run->style;
            placed.x = x;
            placed.advance = g.advance;
            placed.character = g.character;
            placed.sprite = g.run->kind == TextRun::Kind::Sprite;
            placed.spriteIndex = g.run->spriteIndex;
            placed.spriteName = g.run->spriteName;
            line.glyphs.push_back(std::move(placed));
            x += g.advance;
        }
        line.width = WidthOf(current, false);
        line.size = current.empty() ? emptySize : size;
        line.height = m.LineHeight(line.size);
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
        layout.lines.push_back(std::move(line));
        current.clear();
    };

    const bool wrap = maxWidth > 0.0f;
    for (const Glyph& g : glyphs) {
        if (g.lineBreak) {
            finish(g.size);
            // Only wrapping drops leading spaces; after an explicit break they are kept as
            // indentation.
            wrappedLast = false;
            continue;
        }
        // A line takes at least one glyph, so one wider than the whole width is still placed.
        // Spaces never cause a wrap; they hang over the end.
        if (wrap && !current.empty() && !g.space &&
            WidthOf(current, true) + g.advance > maxWidth + kFitSlack) {
            // The size itself means "no space found": the whole buffer then becomes a line and the
            // word is split. At width 30 and advances of 10, "abcdef" gives "abc" and "def".
            std::size_t lastSpace = current.size();
            for (std::size_t k = current.size(); k-- > 0;)
                if (current[k].space) {
                    lastSpace = k;
                    break;
                }
            std::vector<Glyph> tail;
            if (lastSpace < current.size()) {
                // The space at the break goes to neither line.
                tail.assign(current.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, current.end());
                current.resize(lastSpace);
            }
            finish(baseSize);
            current = std::move(tail);
            wrappedLast = true;
        }
        // A space that would start a wrapped line is dropped.
        if (g.space && current.empty() && wrappedLast) continue;
        current.push_back(g);
    }
    // Text ending in a break gets an empty last line, so "a\n" has two lines, while empty text has
    // none.
    if (!current.empty() || (!glyphs.empty() && glyphs.back().lineBreak)) finish(baseSize);
    return layout;
}

}  // namespace

TextStyle Label::BaseStyle() const {
    TextStyle style;
    style.size = fontSize_;
    style.color = color();
    style.bold = (fontStyle_ & Bold) != 0;
    style.italic = (fontStyle_ & Italic) != 0;
    style.underline = (fontStyle_ & Underline) != 0;
    style.strikethrough = (fontStyle_ & Strikethrough) != 0;
    return style;
}

void Label::Changed() {
    parsedValid_ = false;
    SetLayoutDirty();
}

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Label::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}

void Label::SetFontStyle(unsigned style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    Changed();
}

void Label::SetRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    Changed();
}

void Label::SetEnableWordWrapping(bool value) {
    if (value == wordWrapping_) return;
    wordWrapping_ = value;
    SetLayoutDirty();
}

void Label::SetMaxVisibleCharacters(int count) {
    // No layout update is requested, because GetLayout does not look at this limit.
    maxVisible_ = count < 0 ? 0 : count;
}

const ParsedText& Label::parsed() const {
    TextStyle style = BaseStyle();
    // The style is compared as well as the flag because the colour comes from color(), and no
    // setter here clears the cache for it.
    if (parsedValid_ && style == parsedStyle_) return parsed_;
    if (richText_) {
        parsed_ = RichText::Parse(text_, style);
    } else {
        // Shown as written; only line breaks mean something.
        parsed_ = ParsedText{};
        std::size_t start = 0;
        // "a\n\nb" gives a text run, two breaks and a text run; empty stretches add no run. The <=
        // lets start reach the end after a final newline, where the loop then stops.
        while (start <= text_.size()) {
            std::size_t nl = text_.find('\n', start);
            std::size_t end = nl == std::string::npos ? text_.size() : nl;
            if (end > start) {
                TextRun run;
                run.text = text_.substr(start, end - start);
                run.style = style;
                parsed_.runs.push_back(std::move(run));
            }
            if (nl == std::string::npos) break;
            TextRun br;
            br.kind = TextRun::Kind::LineBreak;
            br.style = style;
            parsed_.runs.push_back(std::move(br));
            start = nl + 1;
        }
    }
    parsedStyle_ = style;
    parsedValid_ = true;
    return parsed_;
}

// Breaks and sprites each use up one of the allowed characters, though a sprite adds no text:
// "ab", a sprite and "c" give "ab" at a limit of 3 and "abc" at 4.
std::string Label::visibleText() const {
    std::string out;
    int left = maxVisible_;
    for (const TextRun& run : parsed().runs) {
        if (left <= 0) break;
        if (run.kind == TextRun::Kind::Text) {
            std::size_t i = 0;
            while (i < run.text.size() && left > 0) {
                Utf8::Decode(run.text, i);
                --left;
            }
            // i stands after a whole decoded character, so the cut never splits a UTF-8 sequence.
            out += run.text.substr(0, i);
        } else {
            if (run.kind == TextRun::Kind::LineBreak) out += '\n';
            --left;
        }
    }
    return out;
}

TextLayout Label::GetLayout(float width) const {
    return LayOut(ToGlyphs(parsed()), width, fontSize_);
}

TextLayout Label::layout() const {
    // A rectangle whose width is 0 or less is laid out unwrapped too, as if wrapping were off.
    return GetLayout(wordWrapping_ ? rectTransform()->rect().width : 0.0f);
}

Vector2 Label::GetPreferredValues() const {
    TextLayout unwrapped = GetLayout(0.0f);
    float height = wordWrapping_ ? GetLayout(rectTransform()->rect().width).height : unwrapped.height;
    return {unwrapped.width, height};
}

Vector2 Label::GetPreferredValues(float width) const {
    return {GetLayout(0.0f).width, GetLayout(wordWrapping_ ? width : 0.0f).height};
}

bool Label::isTextOverflowing() const {
    Rect r = rectTransform()->rect();
    TextLayout l = layout();
    // Width is tested only without wrapping, since wrapping already breaks lines at the
    // rectangle's width.
    return l.height > r.height + kFitSlack || (!wordWrapping_ && l.width > r.width + kFitSlack);
}

float Label::preferredWidth() const {
    return GetLayout(0.0f).width;
}

float Label::preferredHeight() const {
    // With wrapping on this depends on the rectangle's current width, so the width has to be
    // settled before the height is asked for.
    return layout().height;
}

}  // namespace engine
