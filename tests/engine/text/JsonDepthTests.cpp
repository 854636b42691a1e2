/*
 * Checks the nesting depth of JSON text, counted over brackets and braces outside strings, and the
 * limit at which counting stops.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/JsonDepth.h"

using engine::JsonDepth;

TEST(JsonDepthTest, CountsNestingOutsideStringsOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t depth;
    };
    // Depth is the deepest point reached, not the number of openers: the siblings row has five but
    // peaks at 3.
    const Case cases[] = {
        {"a scalar", "42", 0},
        {"empty text", "", 0},
        {"siblings do not add up", R"([[1],[2],{"a":[3]}])", 3},
        {"objects and arrays alike", R"({"a":{"b":[{"c":1}]}})", 4},
        {"brackets in a string", R"(["[[{{"])", 1},
        {"an escaped quote keeps the string open", R"(["\"[[["])", 1},
        {"an escaped backslash closes it", R"(["\\",[[]]])", 3},
        {"stray closers never go below zero", "]]][[", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonDepth::Of(c.text), c.depth);
    }
}

TEST(JsonDepthTest, StopsCountingOncePastTheLimit) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The result is one more than the limit, not the true 100,000, which still tells "too deep"
    // from "exactly at the limit".
    EXPECT_EQ(JsonDepth::Of(deep, 10), 11u);
    EXPECT_FALSE(JsonDepth::Within(deep));
    EXPECT_TRUE(JsonDepth::Within(std::string(JsonDepth::Max, '[') + std::string(JsonDepth::Max, ']')));
    EXPECT_FALSE(
        JsonDepth::Within(std::string(JsonDepth::Max + 1, '[') + std::string(JsonDepth::Max + 1, ']')));
}
