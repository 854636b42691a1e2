#include <gtest/gtest.h>

#include <string>

#include "engine/text/Ascii.h"

namespace engine {
namespace {

TEST(AsciiTest, OnlyAsciiLettersFoldCase) {
    EXPECT_TRUE(Ascii::EqualsIgnoreCase("Content-Type", "content-TYPE"));
    EXPECT_TRUE(Ascii::EqualsIgnoreCase("", ""));
    EXPECT_FALSE(Ascii::EqualsIgnoreCase("auth", "auth "));
    EXPECT_FALSE(Ascii::EqualsIgnoreCase("[", "{"));  // 0x5B and 0x7B differ by the case bit, not letters
    // UTF-8 bytes compare as they are: "É" and "é" are different words here.
    EXPECT_FALSE(Ascii::EqualsIgnoreCase("\xC3\x89", "\xC3\xA9"));
}

TEST(AsciiTest, PrintableMasksControlCharactersAndKeepsTheRest) {
    EXPECT_EQ(Ascii::Printable("a\nb\rc\x1b\x7f"
                               "d"),
              "a?b?c??d");
    EXPECT_EQ(Ascii::Printable("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(Ascii::Printable("abcdef", 3), "abc");
    EXPECT_TRUE(Ascii::HasControl(std::string("ok\0", 3)));
    EXPECT_FALSE(Ascii::HasControl("plain text"));
}

}  // namespace
}  // namespace engine
