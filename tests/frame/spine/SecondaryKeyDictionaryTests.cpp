/*
 * Checks a dictionary whose values are stored under a primary key and can also be reached through
 * secondary keys linked to it. Each test fills a fresh dictionary with Add and LinkSecondaryKey,
 * then reads it back through the primary, secondary, either-key and indexer lookups. Failures are
 * turned into text by ErrorOf, so exception kind and message are compared in one step. Both
 * template forms are covered: one type shared by the two kinds of key, and a separate type for
 * each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/spine/SecondaryKeyDictionary.h"

namespace {

using Brackenworks::SecondaryKeyDictionary;

// Runs the call and returns the kind and message of what it threw, or "no error" if it returned
// normally. An exception that is not a std::logic_error is not caught here and reaches the test
// framework.
template <class F>
std::string ErrorOf(F&& call) {
    // std::out_of_range derives from std::logic_error, so its handler has to come first. In the
    // other order a failed lookup would be reported as "logic_error: ...".
    try {
        call();
    } catch (const std::out_of_range& e) {
        return std::string("out_of_range: ") + e.what();
    } catch (const std::logic_error& e) {
        return std::string("logic_error: ") + e.what();
    }
    return "no error";
}

TEST(SecondaryKeyDictionaryTest, OneKeyTypeEdgeCases) {
    SecondaryKeyDictionary<std::string, int> dict;
    dict.Add("gold", 1, "coins");
    dict.Add("gems", 2);
    dict.Add("coins", 3);  // "coins" is a primary key as well as a secondary key of "gold"
    dict.LinkSecondaryKey("gems", "diamonds");

    struct Case {
        const char* name;
        std::function<int()> lookup;
        int expected;
    };
    // The lookups capture the dictionary by reference and run later in the loop, so they see all
    // four setup calls. For "coins" the two paths part: the either-key lookup finds the primary
    // entry with 3, while the secondary lookup follows the link to "gold" and gives 1.
    const Case cases[] = {
        {"primary", [&] { return dict.GetValueFromPrimary("gold"); }, 1},
        {"secondary", [&] { return dict.GetValueFromSecondary("diamonds"); }, 2},
        {"a key that is both resolves as the primary key", [&] { return dict.GetValueFromEither("coins"); },
         3},
        {"indexer takes either", [&] { return dict["diamonds"]; }, 2},
        {"secondary lookup of the shared key", [&] { return dict.GetValueFromSecondary("coins"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lookup(), c.expected);
    }
    EXPECT_TRUE(dict.ContainsKey("diamonds"));
    EXPECT_TRUE(dict.ContainsKey("gems"));
    EXPECT_FALSE(dict.ContainsKey("rubies"));
    EXPECT_FALSE(dict.ContainsPrimaryKey("diamonds"));
    EXPECT_TRUE(dict.ContainsSecondaryKey("diamonds"));
}

TEST(SecondaryKeyDictionaryTest, FailuresCarryTheirKindAndMessageAndChangeNothing) {
    SecondaryKeyDictionary<std::string, int> dict;
    dict.Add("gold", 1, "coins");

    struct Case {
        const char* name;
        std::function<void()> call;
        std::string error;
    };
    // All the failing calls act on the same dictionary, one after another, so the checks after the
    // loop cover the damage any of them could have done. The failed link tries to move "coins" to
    // "silver", which is why "coins" must still give 1 at the end.
    const Case cases[] = {
        {"primary twice", [&] { dict.Add("gold", 9); }, "logic_error: Primary key already exist"},
        {"primary twice with a link", [&] { dict.Add("gold", 9, "bullion"); },
         "logic_error: Primary key already exist"},
        {"link to a missing primary", [&] { dict.LinkSecondaryKey("silver", "coins"); },
         "logic_error: Primary key does not exist"},
        {"missing primary", [&] { dict.GetValueFromPrimary("silver"); },
         "out_of_range: primary key not found"},
        {"missing secondary", [&] { dict.GetValueFromSecondary("silver"); },
         "out_of_range: Secondary not found"},
        {"missing either", [&] { dict.GetValueFromEither("silver"); }, "out_of_range: Key not found"},
        {"indexer", [&] { dict["silver"]; }, "out_of_range: Key not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.call), c.error);
    }
    // The first value stays, the link still leads to "gold", and the failed adds linked nothing.
    EXPECT_EQ(dict.GetValueFromPrimary("gold"), 1);
    EXPECT_EQ(dict.GetValueFromSecondary("coins"), 1);
    EXPECT_FALSE(dict.ContainsKey("bullion"));
    EXPECT_FALSE(dict.ContainsKey("silver"));
}

TEST(SecondaryKeyDictionaryTest, RelinkingMovesTheSecondaryKeyAndKeepsTheOldValue) {
    SecondaryKeyDictionary<int, std::string> dict;
    dict.Add(1, "one", 100);
    dict.Add(2, "two");
    // Key 100 first led to 1 and now leads to 2. Linking an already linked secondary key replaces
    // the link without an error, and the value under 1 stays reachable by its primary key.
    dict.LinkSecondaryKey(2, 100);
    EXPECT_EQ(dict.GetValueFromSecondary(100), "two");
    EXPECT_EQ(dict.GetValueFromPrimary(1), "one");
    EXPECT_EQ(dict[1], "one");
}

TEST(SecondaryKeyDictionaryTest, SeparateKeyTypes) {
    SecondaryKeyDictionary<std::string, int, double> dict;
    dict.Add("a", 1.5, 10);
    dict.Add("b", 2.5);
    dict.LinkSecondaryKey("b", 20);
    dict.LinkSecondaryKey("b", 10);  // moves 10 from "a" to "b"

    EXPECT_EQ(dict[std::string("a")], 1.5);
    EXPECT_EQ(dict[10], 2.5);
    EXPECT_EQ(dict.GetValueFromEither("a", 20), 1.5);  // primary first
    EXPECT_EQ(dict.GetValueFromEither("zzz", 20), 2.5);
    EXPECT_EQ(ErrorOf([&] { dict.GetValueFromEither("zzz", 30); }), "out_of_range: Key not found");
    // With separate types the argument type selects the lookup, so a miss names the kind of key
    // searched. With one shared type the indexer tries both and reports "Key not found" instead.
    EXPECT_EQ(ErrorOf([&] { dict[30]; }), "out_of_range: Secondary not found");
    EXPECT_EQ(ErrorOf([&] { dict[std::string("zzz")]; }), "out_of_range: primary key not found");
    EXPECT_EQ(ErrorOf([&] { dict.LinkSecondaryKey("zzz", 40); }), "logic_error: Primary key does not exist");
    EXPECT_FALSE(dict.ContainsKey(40));
    EXPECT_TRUE(dict.ContainsKey(std::string("b")));
    EXPECT_TRUE(dict.ContainsKey(20));
    EXPECT_FALSE(dict.ContainsKey(std::string("zzz")));
    dict[10] = 3.5;  // the indexer reaches the stored value
    EXPECT_EQ(dict.GetValueFromPrimary("b"), 3.5);
}

}  // namespace
