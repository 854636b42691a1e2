/*
 * Turns label markup into a list of styled runs in one walk from left to right. A '<' is tried as
 * a tag, a '&' as an entity, and a newline becomes a line-break run; what is not accepted falls
 * back to plain text. Open tags are held in counters and stacks, and the style is worked out from
 * them when a run is added, so closing a tag changes only what follows. The value readers report
 * failure through an empty optional, and that is what leaves a malformed tag visible.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Works byte by byte and keeps the length, so an offset found in the lowered copy of a tag also
// fits the original.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// A value as written after '=': "quoted" or bare. Empty optional when the quotes do not close.
std::optional<std::string_view> Unquote(std::string_view value) {
    if (!value.empty() && value.front() == '"') {
        // A single quote mark is both the front and the back of its value, so the length has to be
        // checked too.
        if (value.size() < 2 || value.back() != '"') return std::nullopt;
        return value.substr(1, value.size() - 2);
    }
    if (value.find('"') != std::string_view::npos) return std::nullopt;
    return value;
}

// The test of the first character keeps out what from_chars would accept by itself: a minus sign,
// "inf" and "nan". The whole text must be used up, so "12px" is refused, and so is a number out of
// float's range.
std::optional<float> ParseNumber(std::string_view text) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// As ParseNumber, for whole numbers: "-1", "3.5" and a value too large for int give an empty
// optional.
std::optional<int> ParseIndex(std::string_view text) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Holds a view of the markup, so the caller's text must outlive the parser. Run moves the result
// out, which makes a parser good for one run.
class Parser {
public:
    Parser(std::string_view markup, const TextStyle& base) : markup_(markup), base_(base) {}

    ParsedText Run() {
        // The next '>' at or after a position only moves forward, so it is looked up again only once the
        // parser has passed it: a run of unclosed '<' costs one scan of the text, not one per '<'.
        std::size_t close = 0;
        std::size_t i = 0;
        while (i < markup_.size()) {
            char c = markup_[i];
            if (c == '<') {
                if (close != std::string_view::npos && close <= i) close = markup_.find('>', i + 1);
                // This search ends at the next '<', so all of them together read the text once.
                const std::size_t nextOpen = markup_.find('<', i + 1);
                // Another '<' before the '>' means this one opens no tag: in "1 < 2 <b>" the first
                // '<' stays text and the second turns bold on. ApplyTag comes last in the
                // condition because it changes the state when it succeeds.
                if (close != std::string_view::npos &&
                    (nextOpen == std::string_view::npos || nextOpen > close) &&
                    ApplyTag(markup_.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
                // Only the '<' itself is taken as text. Reading goes on right after it, so
                // entities and line breaks inside a refused tag still have their effect.
                AppendText("<");
                ++i;
            } else if (c == '&') {
                i += AppendEntity(markup_.substr(i));
            } else if (c == '\n') {
                Emit(TextRun::Kind::LineBreak);
                ++i;
            } else {
                std::size_t end = markup_.find_first_of("<&\n", i);
                if (end == std::string_view::npos) end = markup_.size();
                AppendText(markup_.substr(i, end - i));
                i = end;
            }
        }
        return std::move(out_);
    }

private:
    // Combines the base style with the innermost open tags. An open alpha tag wins over the
    // colour's own alpha whichever was opened first: <alpha=#80><color=#FF0000FF> gives red at 128
    // / 255. The base's bold or italic cannot be switched off by a closing tag, since the counters
    // are only added to it.
    TextStyle Current() const {
        TextStyle s = base_;
        s.size = sizes_.empty() ? base_.size : sizes_.back();
        s.color = colors_.empty() ? base_.color : colors_.back();
        if (!alphas_.empty()) s.color.a = alphas_.back();
        s.bold = base_.bold || bold_ > 0;
        s.italic = base_.italic || italic_ > 0;
        s.underline = base_.underline || underline_ > 0;
        s.strikethrough = base_.strikethrough || strike_ > 0;
        return s;
    }

    void AppendText(std::string_view text) {
        if (text.empty()) return;
        TextStyle style = Current();
        // Text in an unchanged style joins the previous run, so "a&lt;b" ends up as one run
        // although it arrives in three pieces.
        if (!out_.runs.empty() && out_.runs.back().kind == TextRun::Kind::Text &&
            out_.runs.back().style == style) {
            out_.runs.back().text += text;
            return;
        }
        TextRun run;
        run.kind = TextRun::Kind::Text;
        run.text = std::string(text);
        run.style = style;
        out_.runs.push_back(std::move(run));
    }

    // Returns how many characters it consumed.
    std::size_t AppendEntity(std::string_view rest) {
        static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
        // Entities are matched with their exact case, unlike tags. With no match the '&' alone is
        // consumed and what follows it is read as ordinary markup.
        for (const auto& [entity, text] : kEntities) {
            if (StartsWith(rest, entity)) {
                AppendText(text);
                return entity.size();
            }
        }
        AppendText("&");
        return 1;
    }

    // The returned reference points into the run vector and holds only until the next run is
    // added, so callers fill in their field at once.
    TextRun& Emit(TextRun::Kind kind) {
        TextRun run;
        run.kind = kind;
        run.style = Current();
        out_.runs.push_back(std::move(run));
        return out_.runs.back();
    }

    template <class T>
    static void Pop(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
    }
    // A closing tag with nothing open is still accepted and disappears from the text, but the
    // count does not drop below zero, so a later opening tag works as usual.
    static void Pop(int& count) {
        if (count > 0) --count;
    }

    // True when the tag is one we know, well formed, and now applied.
    bool ApplyTag(std::string_view tag) {
        // The lowered copy serves for matching only. Values are cut from the original tag, at the
        // length of the matched prefix, so a sprite name keeps its case.
        const std::string lower = Lower(tag);
        if (lower == "b") return ++bold_, true;
        if (lower == "i") return ++italic_, true;
        if (lower == "u") return ++underline_, true;
        if (lower == "s") return ++strike_, true;
        if (lower == "/b") return Pop(bold_), true;
        if (lower == "/i") return Pop(italic_), true;
        if (lower == "/u") return Pop(underline_), true;
        if (lower == "/s") return Pop(strike_), true;
        if (lower == "/color") return Pop(colors_), true;
        if (lower == "/size") return Pop(sizes_), true;
        if (lower == "/alpha") return Pop(alphas_), true;
        if (lower == "br" || lower == "br/") {
            Emit(TextRun::Kind::LineBreak);
            return true;
        }
        if (StartsWith(lower, "color=")) return ApplyColor(tag.substr(6));
        if (StartsWith(lower, "size=")) return ApplySize(tag.substr(5));
        if (StartsWith(lower, "alpha=")) return ApplyAlpha(tag.substr(6));
        if (StartsWith(lower, "sprite=")) return ApplySpriteIndex(tag.substr(7));
        if (StartsWith(lower, "sprite index=")) return ApplySpriteIndex(tag.substr(13));
        if (StartsWith(lower, "sprite name=")) return ApplySpriteName(tag.substr(12));
        return false;
    }

    bool ApplyColor(std::string_view value) {
        auto inner = Unquote(value);
        if (!inner || inner->empty()) return false;
        Color color;
        if (!Color::TryParseHtmlString(*inner, color)) return false;
        colors_.push_back(color);
        return true;
    }

    bool ApplySize(std::string_view value) {
        auto inner = Unquote(value);
        if (!inner || inner->empty()) return false;
        bool percent = inner->back() == '%';
        auto number = ParseNumber(percent ? inner->substr(0, inner->size() - 1) : *inner);
        if (!number) return false;
        // A percentage refers to the base size and not to the enclosing size tag: with a base of
        // 36, <size=50%> inside <size=100> gives 18.
        sizes_.push_back(percent ? base_.size * *number / 100.0f : *number);
        return true;
    }

    bool ApplyAlpha(std::string_view value) {
        auto inner = Unquote(value);
        if (!inner || inner->size() != 3 || (*inner)[0] != '#') return false;
        int hi = HexDigit((*inner)[1]), lo = HexDigit((*inner)[2]);
        if (hi < 0 || lo < 0) return false;
        // Two hex digits make 0 to 255, scaled to 0 to 1: #80 is 8 * 16 + 0 = 128, about 0.502.
        alphas_.push_back(static_cast<float>(hi * 16 + lo) / 255.0f);
        return true;
    }

    bool ApplySpriteIndex(std::string_view value) {
        auto inner = Unquote(value);
        if (!inner) return false;
        auto index = ParseIndex(*inner);
        if (!index) return false;
        // The run is emitted after the index has parsed, so a refused tag leaves no empty sprite
        // behind.
        Emit(TextRun::Kind::Sprite).spriteIndex = *index;
        return true;
    }

    bool ApplySpriteName(std::string_view value) {
        auto inner = Unquote(value);
        if (!inner || inner->empty()) return false;
        Emit(TextRun::Kind::Sprite).spriteName = std::string(*inner);
        return true;
    }

    std::string_view markup_;
    TextStyle base_;
    ParsedText out_;
    int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<float> alphas_;
};

int CountCodePoints(const std::string& text) {
    return static_cast<int>(Utf8::Count(text));
}

}  // namespace

std::string ParsedText::plainText() const {
    std::string out;
    for (const TextRun& run : runs) {
        if (run.kind == TextRun::Kind::Text) out += run.text;
        if (run.kind == TextRun::Kind::LineBreak) out += '\n';
    }
    return out;
}

// Can exceed the number of code points in plainText, which leaves sprites out while they count as
// one here.
int ParsedText::characterCount() const {
    int count = 0;
    for (const TextRun& run : runs) count += run.kind == TextRun::Kind::Text ? CountCodePoints(run.text) : 1;
    return count;
}

ParsedText RichText::Parse(std::string_view markup, const TextStyle& base) {
    return Parser(markup, base).Run();
}

// Each input character is replaced once and the output is not read again, so an inserted '&' is
// not escaped a second time. Text that already looks like an entity survives: "&lt;" becomes
// "&amp;lt;", which Parse shows as "&lt;". Newlines pass through and still become line breaks.
std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Runs the full parser, so entities come out decoded and refused tags stay in the text. The base
// style has no influence on the characters.
std::string RichText::StripTags(std::string_view markup) {
    return Parse(markup, TextStyle{}).plainText();
}

}  // namespace engine
