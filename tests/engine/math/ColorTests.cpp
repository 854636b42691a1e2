/*
 * Covers the float colour and its 8-bit counterpart: reading and writing HTML strings, conversion
 * between the two forms, arithmetic, HSV, and the linear and gamma curves. Parsed colours are
 * compared exactly with ones built from bytes, while round trips through HSV and gamma allow a
 * small error in red, green and blue. Rejected strings are also checked for leaving the output
 * untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "MathAsserts.h"
#include "engine/math/Color.h"

using engine::Color;
using engine::Color32;

namespace {

using namespace std::string_view_literals;

// Keeps both types copyable as raw bytes; a hand-written copy constructor would stop the build
// here.
static_assert(std::is_trivially_copyable_v<Color> && std::is_trivially_copyable_v<Color32>);

// Takes ints so the tables can use plain numbers, then converts from Color32 to Color on return.
// Values must be 0 to 255, as the casts wrap larger ones.
Color FromBytes(int r, int g, int b, int a) {
    return Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                   static_cast<std::uint8_t>(a));
}

::testing::AssertionResult ColorNear(Color actual, Color expected) {
    // Each channel must be within 1e-5. A NaN makes its comparison false and so fails.
    if (std::fabs(actual.r - expected.r) < 1e-5f && std::fabs(actual.g - expected.g) < 1e-5f &&
        std::fabs(actual.b - expected.b) < 1e-5f && std::fabs(actual.a - expected.a) < 1e-5f)
        return ::testing::AssertionSuccess();
    // PrintToString picks up the Color printer from MathAsserts.h.
    return ::testing::AssertionFailure()
           << "got " << testing::PrintToString(actual) << ", expected " << testing::PrintToString(expected);
}

struct ParseCase {
    std::string_view text;
    Color expected;
};

TEST(ColorParseTest, AcceptsHexFormsAndNames) {
    // Short forms double each digit, so #F80 means FF 88 00, and #F808 adds alpha 88. Without
    // alpha digits, alpha is 255. Names ignore case, and green is 128 in its channel, not 255.
    const ParseCase cases[] = {
        {"#FF0000", FromBytes(255, 0, 0, 255)},
        {"#ff8000", FromBytes(255, 128, 0, 255)},
        {"#12AbEf", FromBytes(0x12, 0xAB, 0xEF, 255)},
        {"#11223344", FromBytes(0x11, 0x22, 0x33, 0x44)},
        {"#F80", FromBytes(0xFF, 0x88, 0x00, 255)},
        {"#F808", FromBytes(0xFF, 0x88, 0x00, 0x88)},
        {"#FF00", FromBytes(255, 255, 0, 0)},
        {"#000", FromBytes(0, 0, 0, 255)},
        {"red", FromBytes(255, 0, 0, 255)},
        {"RED", FromBytes(255, 0, 0, 255)},
        {"Green", FromBytes(0, 128, 0, 255)},
        {"blue", FromBytes(0, 0, 255, 255)},
        {"white", FromBytes(255, 255, 255, 255)},
        {"black", FromBytes(0, 0, 0, 255)},
        {"yellow", FromBytes(255, 255, 0, 255)},
        {"cyan", FromBytes(0, 255, 255, 255)},
        {"magenta", FromBytes(255, 0, 255, 255)},
        {"grey", FromBytes(128, 128, 128, 255)},
        {"gray", FromBytes(128, 128, 128, 255)},
        {"clear", FromBytes(0, 0, 0, 0)},
        {"orange", FromBytes(255, 165, 0, 255)},
        {"purple", FromBytes(128, 0, 128, 255)},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a colour that no row expects, so a parser that returned true without writing
        // would be caught.
        Color parsed(0.1f, 0.2f, 0.3f, 0.4f);
        ASSERT_TRUE(Color::TryParseHtmlString(c.text, parsed));
        EXPECT_EQ(parsed, c.expected);
    }
}

TEST(ColorParseTest, RejectsBadInputAndLeavesTheColourAlone) {
    // Wrong digit counts, a missing or doubled hash, outer spaces, signs and near-miss names must
    // all fail. The sv suffix keeps the NUL bytes that a plain literal would end at, so that row
    // has a valid length of three but no valid digits.
    const std::string_view cases[] = {
        "",     "#",         "FF0000",   "#FF000",   "#FF00000", "#GG0000",  "#FF0000FF00",
        " red", "red ",      "#ff 000",  "rouge",    "#-12345",  "#12",      "re",
        "redd", "#\0\0\0"sv, "0x112233", "##FF0000", "#FF0000 ", "purple\n", "#ＦＦ0000",
    };
    for (std::string_view text : cases) {
        SCOPED_TRACE(std::string(text));
        Color untouched(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(Color::TryParseHtmlString(text, untouched));
        EXPECT_EQ(untouched, Color(0.1f, 0.2f, 0.3f, 0.4f));
    }
}

TEST(ColorParseTest, HtmlStringsAreUpperCaseHexWithoutHash) {
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(Color::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color(1, 0.5f, 0, 0.2f)), "FF800033");
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color(2, -1, 0.5f, 1)), "FF0080FF");  // clamped first
    EXPECT_EQ(Color::ToHtmlStringRGB(FromBytes(0xAB, 0xCD, 0xEF, 1)), "ABCDEF");
    Color back;
    // The writer leaves out the hash and the parser requires it, so it is added here.
    ASSERT_TRUE(Color::TryParseHtmlString("#" + Color::ToHtmlStringRGBA(FromBytes(1, 2, 254, 7)), back));
    EXPECT_EQ(Color32(back), Color32(1, 2, 254, 7));
}

TEST(Color32Test, ConversionRoundsClampsAndRoundTrips) {
    EXPECT_EQ(Color32(Color(0.5f, 1.0f / 255.0f, 0, 1)), Color32(128, 1, 0, 255));
    // After clamping, 0.998 * 255 = 254.49 rounds to 254 and 0.002 * 255 = 0.51 rounds to 1.
    EXPECT_EQ(Color32(Color(1.5f, -0.5f, 0.998f, 0.002f)), Color32(255, 0, 254, 1));
    float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN must become 0, since casting it straight to an integer is undefined behaviour.
    EXPECT_EQ(Color32(Color(nan, nan, 1, 1)), Color32(0, 0, 255, 255));
    // Each byte value must survive the trip to float and back, so that 8-bit colours pass through
    // Color without loss.
    for (int i = 0; i < 256; ++i) {
        auto v = static_cast<std::uint8_t>(i);
        Color32 original(v, v, v, v);
        ASSERT_EQ(Color32(Color(original)), original) << i;
    }
    EXPECT_EQ(Color32::Lerp(Color32(0, 100, 200, 255), Color32(255, 200, 0, 255), 0.5f),
              Color32(128, 150, 100, 255));
    // The factor is clamped, so 3 acts as 1.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 3.0f),
              Color32(255, 255, 255, 255));
}

TEST(ColorTest, ArithmeticLerpAndMeasures) {
    Color a(0.2f, 0.4f, 0.6f, 0.8f), b(0.4f, 0.4f, 0.2f, 1.0f);
    EXPECT_EQ(a * 2.0f, Color(0.4f, 0.8f, 1.2f, 1.6f));
    EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 0, 1), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    // Going twice as far from black gives 0 + 2 * 0.5 = 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color(0.5f, 0.5f, 0.5f, 1), 2.0f), Color(1, 1, 1, 1));
    EXPECT_NEAR((a + b).r, 0.6f, 1e-6f);
    EXPECT_NEAR((a - b).b, 0.4f, 1e-6f);
    EXPECT_NEAR((a / 2.0f).a, 0.4f, 1e-6f);
    // White gives 1, so the channel weights add up to 1, and red alone shows its own weight.
    EXPECT_NEAR(Color::White().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::Red().grayscale(), 0.299f, 1e-6f);
    // Alpha is left out: it is 0.8 here, yet the answer is 0.6.
    EXPECT_EQ(a.maxColorComponent(), 0.6f);
    EXPECT_NE(a, Color(0.2f, 0.4f, 0.6f, 0.8000001f));  // exact equality
    EXPECT_EQ(Color::Clear().a, 0.0f);
    EXPECT_EQ(Color::Grey(), Color::Gray());
}

TEST(ColorTest, HsvConversionsRoundTrip) {
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0, 1, 1), Color::Red()));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color(0, 1, 0, 1)));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(2.0f / 3.0f, 1, 0.5f), Color(0, 0, 0.5f, 1)));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(1, 1, 1), Color::Red()));  // hue wraps
    // -0.5 wraps to 0.5, halfway round the circle.
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(-0.5f, 1, 1), Color::Cyan()));
    // With no saturation the hue has no effect, and each channel equals the value.
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0.5f, 0, 0.25f), Color(0.25f, 0.25f, 0.25f, 1)));
    // Includes a grey and black, which have no hue of their own but must still give one from 0 up
    // to, not including, 1.
    const Color samples[] = {{1, 0, 0},          {0.2f, 0.8f, 0.4f}, {0.9f, 0.1f, 0.7f},
                             {0.3f, 0.3f, 0.3f}, {0, 0, 0},          {0.1f, 0.2f, 0.9f}};
    for (Color c : samples) {
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
    }
    float h, s, v;
    Color::RGBToHSV(Color(0, 0, 1), h, s, v);
    EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, 1.0f);
}

TEST(ColorTest, LinearAndGammaAreTheSrgbCurvesAndInverse) {
    // 0.02 lies on the straight part of the sRGB curve, where linear is value / 12.92, and 0.5
    // lies on the power part. Alpha passes through unchanged.
    Color c(0.5f, 0.02f, 1.0f, 0.3f);
    Color linear = c.linear();
    EXPECT_NEAR(linear.r, 0.214041f, 1e-5f);
    EXPECT_NEAR(linear.g, 0.02f / 12.92f, 1e-7f);
    EXPECT_NEAR(linear.b, 1.0f, 1e-6f);
    EXPECT_EQ(linear.a, 0.3f);
    Color back = linear.gamma();
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-6f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
    EXPECT_EQ(back.a, 0.3f);
}

}  // namespace
