#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

TEST(Utf8Test, EveryEncodingLengthRoundTripsAtItsBoundaries) {
    struct Case {
        char32_t cp;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        std::string encoded;
        Utf8::Append(encoded, c.cp);
        EXPECT_EQ(encoded, c.bytes) << std::hex << static_cast<unsigned>(c.cp);
        std::size_t i = 0;
        EXPECT_EQ(Utf8::Decode(encoded, i), c.cp);
        EXPECT_EQ(i, encoded.size());
        EXPECT_EQ(Utf8::ValidSequenceLength(encoded, 0), encoded.size());
    }
}

TEST(Utf8Test, BrokenBytesDecodeAsOneReplacementCharacterEach) {
    // A lone continuation byte, a lead cut off by the end, a lead followed by ASCII.
    const std::string text =
        "a\x80"
        "b\xE2\x82"
        "c";
    std::vector<char32_t> decoded;
    for (std::size_t i = 0; i < text.size();) decoded.push_back(Utf8::Decode(text, i));
    EXPECT_EQ(decoded, (std::vector<char32_t>{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD, U'c'}));
    EXPECT_EQ(Utf8::Count(text), 6u);
}

TEST(Utf8Test, PopBackRemovesAWholeCharacter) {
    std::string text = "x\xE2\x82\xAC";  // "x€"
    Utf8::PopBack(text);
    EXPECT_EQ(text, "x");
    Utf8::PopBack(text);
    EXPECT_EQ(text, "");
    Utf8::PopBack(text);  // nothing left: no change, no fault
    EXPECT_EQ(text, "");
}

TEST(Utf8Test, TheStrictCheckRefusesWhatTheLenientDecoderLetsThrough) {
    const std::vector<std::string> invalid = {
        "\x80",              // continuation byte without a lead
        "\xC0\xAF",          // overlong "/"
        "\xE0\x80\xAF",      // overlong three-byte form
        "\xED\xA0\x80",      // U+D800, a surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xF5\x80\x80\x80",  // lead byte that never starts a sequence
        "\xE2\x82",          // cut off by the end
        "\xE2\x28\xA1",      // second byte is not a continuation
    };
    for (const std::string& bytes : invalid)
        EXPECT_EQ(Utf8::ValidSequenceLength(bytes, 0), 0u) << testing::PrintToString(bytes);
}

}  // namespace
}  // namespace engine
