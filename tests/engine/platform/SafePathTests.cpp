/*
 * Checks which names the path check takes as relative names below one folder, one table for names
 * it must accept and one for names it must refuse. The name itself is printed when a row fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/SafePath.h"

TEST(SafePath, AcceptsPlainRelativeNames) {
    const char* good[] = {"a",           "settings",
                          "fsoc",        "config/cohort_a/638000000000000000",
                          "a/b/c.dat",   "...",
                          "..a",         "a..",
                          ".hidden",     "name with spaces",
                          "caf\xc3\xa9", "\xe2\x9a\xbd/ball",
                          "a:b"};
    for (const char* name : good) EXPECT_TRUE(engine::SafePath::IsValid(name)) << name;
}

TEST(SafePath, RejectsNamesThatCouldLeaveTheFolder) {
    // These are std::string and not char pointers because one row holds a zero byte: without its
    // length of 3 it would end at "a", a valid name. The NEL row is split in two literals so that
    // the b is not read as a further hex digit of the escape.
    const std::string bad[] = {
        "",
        "/etc/passwd",
        "/",
        "..",
        ".",
        "../x",
        "a/../../x",
        "a/./b",
        "a/..",
        "a/.",
        "a//b",
        "a/",
        "//a",
        "a\\b",
        "..\\x",
        std::string("a\0b", 3),
        "a\nb",
        "a\tb",
        "a\rb",
        "\x1b[31m",
        "a\x7f",
        "a\xc2\x85"
        "b",  // NEL, a C1 control
        "a\xc2\x9f",
    };
    for (const std::string& name : bad) EXPECT_FALSE(engine::SafePath::IsValid(name)) << name;
}
