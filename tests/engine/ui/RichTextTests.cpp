/*
 * Checks the path from markup to styled runs, and from there to what a label measures and shows.
 * The parser tests feed strings with a fixed base style and compare the runs, mostly through a
 * compact text picture of them; the label tests set text on a real component and check wrapping,
 * overflow and the visible part. Both rest on the same rules: malformed markup is kept as text,
 * and a sprite or line break counts as one character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// The size of 40 matters: percentage sizes are checked against it, and text after a closed size
// tag must return to it.
TextStyle Base() {
    TextStyle s;
    s.size = 40;
    s.color = Color::White();
    return s;
}

// A compact picture of the runs: text runs as their text with style marks, sprites and breaks as tokens.
std::string Describe(const ParsedText& parsed) {
    std::string out;
    // The bars make run borders visible, so a test notices text that was split or merged wrongly.
    // Colour and size are not shown here and are checked on the runs themselves.
    for (const TextRun& run : parsed.runs) {
        if (!out.empty()) out += "|";
        switch (run.kind) {
            case TextRun::Kind::LineBreak:
                out += "<br>";
                break;
            case TextRun::Kind::Sprite:
                out += run.spriteName.empty() ? "#" + std::to_string(run.spriteIndex) : "@" + run.spriteName;
                break;
            case TextRun::Kind::Text:
                if (run.style.bold) out += "B:";
                if (run.style.italic) out += "I:";
                if (run.style.underline) out += "U:";
                if (run.style.strikethrough) out += "S:";
                out += run.text;
        }
    }
    return out;
}

}  // namespace

TEST(RichTextTest, TagsParseCaseInsensitivelyAndNest) {
    struct Case {
        const char* markup;
        const char* runs;
    };
    // Beyond plain nesting, the rows fix some less obvious rules. Neighbouring text of equal style
    // merges into one run, as in "I:both?"; a newline and a br tag give the same break; a closer
    // with nothing open disappears; and a decoded "&lt;" stays text instead of starting a tag.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> not", "B:bold| not"},
        {"<B>bold</b><I>both<i>?</I></i>", "B:bold|I:both?"},
        {"<b><i>x</i>y</b>z", "B:I:x|B:y|z"},
        {"<u>u</u><s>s</S>", "U:u|S:s"},
        {"a<br>b\nc", "a|<br>|b|<br>|c"},
        {"<sprite=1> 100", "#1| 100"},
        {"<sprite index=2>", "#2"},
        {"<SPRITE name=\"coin\">", "@coin"},
        {"</b>stray closer", "stray closer"},
        {"&lt;b&gt; &amp; &x", "<b> & &x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.markup, Base())), c.runs) << c.markup;
}

TEST(RichTextTest, MalformedAndUnknownTagsStayLiteral) {
    const char* literal[] = {
        "<blink>x</blink>",
        "<color=#GG0000>x",
        "<color=#12345>x",
        "<size=abc>x",
        "<size=-5>x",
        "<sprite=>x",
        "<sprite=-1>x",
        "<alpha=#F>x",
        "<color=\"red>x",
        "a < b",
        "<b",
        "x<",
        "<<b>>",
    };
    for (const char* markup : literal) {
        ParsedText parsed = RichText::Parse(markup, Base());
        std::string shown = parsed.plainText();
        // Everything written is still there, except a well-formed tag nested inside the broken one.
        if (std::string(markup) == "<<b>>") {
            // The first '<' is followed by another one, so it is literal; "<b>" is then a proper
            // tag and vanishes, which leaves the last '>' as text.
            EXPECT_EQ(shown, "<>") << markup;
        } else {
            EXPECT_EQ(shown, markup) << markup;
        }
    }
}

// Server texts reach labels: a text of unclosed '<' must cost one pass, not one scan of the rest per '<'.
// Quadratic parsing took seconds per megabyte; this size would run for minutes, past the suite's time-out.
TEST(RichTextTest, UnclosedOpenersParseInOnePass) {
    const std::size_t size = 8 * 1024 * 1024;
    const std::string openers(size, '<');
    EXPECT_EQ(RichText::Parse(openers, Base()).plainText(), openers);
    // A '>' at the very end closes none of them: each '<' up to it is followed by another '<'.
    const std::string closedAtTheEnd = openers + "b>x";
    // Just the last '<' pairs with "b>" to form a tag, so one opener fewer than was written stays
    // as text and the x turns bold.
    EXPECT_EQ(Describe(RichText::Parse(closedAtTheEnd, Base())), std::string(size - 1, '<') + "|B:x");
}

TEST(RichTextTest, ColourSizeAndAlphaValues) {
    ParsedText p = RichText::Parse(
        "<color=#FF000080>r<color=\"blue\">b</color>r</color><size=20>s<size=25%>h</size></size><alpha=#33>a",
        Base());
    // The six runs are r, b, r, s, h and a, so the indices below follow the letters in the markup.
    ASSERT_EQ(p.runs.size(), 6u);
    EXPECT_FLOAT_EQ(p.runs[0].style.color.r, 1);
    EXPECT_NEAR(p.runs[0].style.color.a, 128 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.runs[1].style.color.b, 1);
    EXPECT_FLOAT_EQ(p.runs[2].style.color.r, 1) << "closing restores the outer colour";
    EXPECT_FLOAT_EQ(p.runs[3].style.size, 20);
    // The percentage is taken from the base size even inside another size tag: 25% of 40 is 10,
    // where 25% of the enclosing 20 would be 5.
    EXPECT_FLOAT_EQ(p.runs[4].style.size, 10) << "percent of the label's size (40)";
    EXPECT_NEAR(p.runs[5].style.color.a, 0x33 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.runs[5].style.size, 40);
}

TEST(RichTextTest, EscapedOutsideTextNeverBecomesMarkup) {
    const std::string outside[] = {"<b>hacker</b>",        "<sprite=1>", "Tom & Jerry &lt;",
                                   "<color=red>x</color>", "a<br>b",     "<<>>&&;"};
    for (const std::string& text : outside) {
        ParsedText p = RichText::Parse(RichText::Escape(text), Base());
        EXPECT_EQ(p.plainText(), text);
        // One run proves that nothing inside the text became a style change, sprite or break,
        // which the plain text alone would not show.
        ASSERT_EQ(p.runs.size(), 1u) << text;
        EXPECT_FALSE(p.runs[0].style.bold);
        EXPECT_EQ(RichText::StripTags(RichText::Escape(text)), text);
    }
    // Composed markup keeps its own tags and shows the inserted name as written.
    ParsedText p = RichText::Parse("<b>" + RichText::Escape("<i>Bob</i>") + "</b>", Base());
    EXPECT_EQ(Describe(p), "B:<i>Bob</i>");
}

TEST(RichTextTest, StripTagsAndCharacterCount) {
    const std::string markup = "<color=#ff677a>3</color>/5 <sprite=1>\n\xC3\xA9t\xC3\xA9";
    // The sprite leaves no trace in the stripped text, yet it is one of the nine characters
    // counted below.
    EXPECT_EQ(RichText::StripTags(markup), "3/5 \n\xC3\xA9t\xC3\xA9");
    // 3 / 5 space, the sprite, the line break, and three letters (two of them two bytes long).
    EXPECT_EQ(RichText::Parse(markup, Base()).characterCount(), 4 + 1 + 1 + 3);
}

using LabelTest = UiTest;

TEST_F(LabelTest, MeasuresWithTheSimpleMetric) {
    Label* label = MakeRect("Label", root(), {0, 0}, {200, 100})->gameObject()->AddComponent<Label>();
    label->SetFontSize(20);  // 10 per character, 24 per line
    label->SetText("hello world");
    EXPECT_FLOAT_EQ(label->preferredWidth(), 110);
    // The 11 characters need 110, more than 80, so the line breaks at the space, and that space
    // belongs to neither line.
    TextLayout wrapped = label->GetLayout(80);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0].text, "hello");
    EXPECT_EQ(wrapped.lines[1].text, "world");
    EXPECT_FLOAT_EQ(wrapped.height, 48);

    label->SetText("abcdefghij");  // one long word breaks where it must
    // Four characters of 10 fit into 45, so the ten letters split into 4, 4 and 2.
    EXPECT_EQ(label->GetLayout(45).lines.size(), 3u);

    label->SetText("<size=40>big</size> small<sprite=0>");
    // A width of 0 means no wrapping limit. The sprite is as wide as the label's font size, 20,
    // and the line height is 1.2 times the largest size, 40.
    TextLayout mixed = label->GetLayout(0);
    ASSERT_EQ(mixed.lines.size(), 1u);
    EXPECT_FLOAT_EQ(mixed.width, 3 * 20 + 6 * 10 + 20);
    EXPECT_FLOAT_EQ(mixed.height, 48) << "the tallest size sets the line";

    label->SetEnableWordWrapping(false);
    label->SetText("a\nb\n");
    // The closing newline opens a third, empty line; three lines of 24 still fit into the height
    // of 100.
    EXPECT_EQ(label->layout().lines.size(), 3u);
    EXPECT_FALSE(label->isTextOverflowing());
    // With wrapping off, 34 characters need 340 against a width of 200.
    label->SetText("a very long text that does not fit");
    EXPECT_TRUE(label->isTextOverflowing());
}

TEST_F(LabelTest, TypewriterShowsTheFirstCharactersOnly) {
    Label* label = MakeRect("Label", root(), {0, 0}, {200, 100})->gameObject()->AddComponent<Label>();
    label->SetText("<b>Hi</b> <sprite=2>yo\nok");
    // H, i, the space, the sprite, y, o, the line break, o and k. Tags count for nothing, so the
    // typewriter never pauses on markup.
    EXPECT_EQ(label->characterCount(), 9);
    label->SetMaxVisibleCharacters(0);
    EXPECT_EQ(label->visibleText(), "");
    label->SetMaxVisibleCharacters(4);
    EXPECT_EQ(label->visibleText(), "Hi ");  // the fourth is the sprite
    label->SetMaxVisibleCharacters(7);
    EXPECT_EQ(label->visibleText(), "Hi yo\n");
    // Negative limits are clamped to 0, so they hide the text instead of meaning "no limit".
    label->SetMaxVisibleCharacters(-3);
    EXPECT_EQ(label->maxVisibleCharacters(), 0);
}

TEST_F(LabelTest, RichTextOffShowsMarkupAsWritten) {
    Label* label = MakeRect("Label", root(), {0, 0}, {200, 100})->gameObject()->AddComponent<Label>();
    label->SetRichText(false);
    label->SetText("<b>x</b>");
    EXPECT_EQ(label->GetParsedText(), "<b>x</b>");
    EXPECT_FALSE(label->parsed().runs[0].style.bold);
}
