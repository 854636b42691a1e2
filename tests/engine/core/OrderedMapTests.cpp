/*
 * Checks a map that keeps insertion order by comparing two views of it: the order in which a walk
 * meets the entries, and what a lookup by key returns. Entries are added, overwritten, erased and
 * put back, and the outcome is held against lists worked out beside the map. Each test builds its
 * own map, so nothing carries over from one to the next. Sizes run from one entry to 3000, since
 * small and large maps find their keys in different ways.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"

namespace {

using engine::OrderedMap;

// Gathers the keys through the iterators alone, not through Keys(), so that comparing the two
// checks one view of the order against the other.
template <class K, class V, class H>
std::vector<K> KeysByIteration(const OrderedMap<K, V, H>& map) {
    std::vector<K> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(OrderedMapTests, IteratesInInsertionOrderAndOverwriteKeepsThePosition) {
    OrderedMap<std::string, int> map;
    map["zeta"] = 1;
    map["alpha"] = 2;
    map.insert({"mid", 3});
    map.emplace("last", 4);

    map["zeta"] = 10;                              // overwrite through operator[]
    map.insert_or_assign("alpha", 20);             // overwrite through insert_or_assign
    EXPECT_FALSE(map.insert({"mid", 30}).second);  // insert leaves an existing key alone
    EXPECT_FALSE(map.emplace("last", 40).second);

    EXPECT_EQ(KeysByIteration(map), (std::vector<std::string>{"zeta", "alpha", "mid", "last"}));
    EXPECT_EQ(map.Keys(), KeysByIteration(map));
    EXPECT_EQ(map.at("zeta"), 10);
    EXPECT_EQ(map.at("alpha"), 20);
    EXPECT_EQ(map.at("mid"), 3);
    EXPECT_EQ(map.at("last"), 4);
    EXPECT_EQ(map.size(), 4u);
}

TEST(OrderedMapTests, EraseKeepsTheOrderOfTheRestAndReinsertGoesToTheEnd) {
    // Sizes on both sides of the switch from linear search to the hash index.
    for (const int count : {5, 9, 40}) {
        // With count 5 the keys are 0, 7, 14, 21 and 28; erasing 0 and 14 and adding 0 again must
        // leave 7, 21, 28, 0.
        OrderedMap<int, int> map;
        for (int i = 0; i < count; ++i) map[i * 7] = i;
        EXPECT_EQ(map.erase(0), 1u);
        EXPECT_EQ(map.erase(14), 1u);
        EXPECT_EQ(map.erase(14), 0u);
        EXPECT_EQ(map.erase(12345), 0u);
        map[0] = 99;  // back in, now at the end

        std::vector<int> expected;
        for (int i = 1; i < count; ++i) {
            if (i != 2) expected.push_back(i * 7);
        }
        expected.push_back(0);
        EXPECT_EQ(KeysByIteration(map), expected) << "count " << count;
        // A walk in the right order does not prove that lookups still land on the right entries
        // after an erase, so every key is also looked up.
        for (int i = 1; i < count; ++i) {
            if (i == 2) {
                EXPECT_FALSE(map.contains(14));
            } else {
                EXPECT_EQ(map.at(i * 7), i) << "count " << count;
            }
        }
        EXPECT_EQ(map.at(0), 99);
    }
}

TEST(OrderedMapTests, LookupsStayCorrectAcrossIndexGrowthAndErasure) {
    OrderedMap<std::string, int> map;
    constexpr int kCount = 3000;
    for (int i = 0; i < kCount; ++i) {
        map["key" + std::to_string(i)] = i;
        // After every growth step, the oldest and newest keys are still found.
        ASSERT_EQ(map.at("key0"), 0);
        ASSERT_EQ(map.at("key" + std::to_string(i)), i);
    }
    for (int i = 0; i < kCount; i += 3) map.erase("key" + std::to_string(i));

    int expectedNext = 1;
    for (const auto& [key, value] : map) {
        ASSERT_EQ(key, "key" + std::to_string(expectedNext));
        ASSERT_EQ(value, expectedNext);
        // Multiples of 3 are gone, so the walk goes 1, 2, 4, 5, 7: from 2 (2 % 3 == 2) it skips 3
        // and lands on 4, from 4 it moves one on to 5.
        expectedNext += (expectedNext % 3 == 2) ? 2 : 1;
    }
    for (int i = 0; i < kCount; ++i) {
        const bool kept = i % 3 != 0;
        ASSERT_EQ(map.contains("key" + std::to_string(i)), kept) << i;
        ASSERT_EQ(map.count("key" + std::to_string(i)), kept ? 1u : 0u) << i;
    }
    // Erasing 0, 3, ... 2997 removes (3000 + 2) / 3 = 1000 keys, rounded up because 0 counts too;
    // 2000 stay.
    EXPECT_EQ(map.size(), static_cast<std::size_t>(kCount - (kCount + 2) / 3));
}

TEST(OrderedMapTests, KeysThatShareLowBitsDoNotDegradeIntoMisses) {
    // Integer keys hash to themselves; multiples of a large power of two must still spread.
    OrderedMap<long long, int> map;
    // Shifting by 32 leaves the low 32 bits of every key zero, so a table that picked slots by
    // those bits alone would put all 500 in one place.
    for (int i = 0; i < 500; ++i) map[static_cast<long long>(i) << 32] = i;
    for (int i = 0; i < 500; ++i) ASSERT_EQ(map.at(static_cast<long long>(i) << 32), i);
    EXPECT_FALSE(map.contains(1));
}

TEST(OrderedMapTests, AtOnAMissingKeyThrowsAndFindReportsEnd) {
    OrderedMap<std::string, int> map{{"a", 1}};
    EXPECT_THROW(map.at("b"), std::out_of_range);
    const auto& constMap = map;
    EXPECT_THROW(constMap.at("b"), std::out_of_range);
    EXPECT_EQ(map.find("b"), map.end());
    // Asserted, not just expected, because the next line dereferences the iterator.
    ASSERT_NE(map.find("a"), map.end());
    EXPECT_EQ(map.find("a")->second, 1);
    EXPECT_EQ(map.size(), 1u);  // a failed lookup inserts nothing
}

TEST(OrderedMapTests, EraseByIteratorWhileWalking) {
    OrderedMap<int, int> map;
    for (int i = 0; i < 20; ++i) map[i] = i;
    for (auto it = map.begin(); it != map.end();) {
        // The iterator must come from what erase returns, as the erased position can't be
        // advanced; end() is asked for again on each pass because an erase moves it.
        it = (it->first % 2 == 0) ? map.erase(it) : it + 1;
    }
    std::vector<int> expected;
    for (int i = 1; i < 20; i += 2) expected.push_back(i);
    EXPECT_EQ(KeysByIteration(map), expected);
    EXPECT_EQ(map.at(19), 19);
    EXPECT_FALSE(map.contains(4));
}

TEST(OrderedMapTests, EqualityLooksAtEntriesAndTheirOrder) {
    const OrderedMap<std::string, int> ab{{"a", 1}, {"b", 2}};
    const OrderedMap<std::string, int> abAgain{{"a", 1}, {"b", 2}};
    const OrderedMap<std::string, int> ba{{"b", 2}, {"a", 1}};
    const OrderedMap<std::string, int> abOther{{"a", 1}, {"b", 3}};
    EXPECT_EQ(ab, abAgain);
    EXPECT_NE(ab, ba);
    EXPECT_NE(ab, abOther);
}

TEST(OrderedMapTests, ClearEmptiesAndTheMapIsReusable) {
    OrderedMap<int, std::string> map;
    for (int i = 0; i < 50; ++i) map[i] = std::to_string(i);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains(3));
    map[3] = "three";
    map[1] = "one";
    // 3 comes before 1, so the order starts afresh after clear() and owes nothing to the 0 to 49
    // of the earlier fill.
    EXPECT_EQ(KeysByIteration(map), (std::vector<int>{3, 1}));
    EXPECT_EQ(map.at(3), "three");
}

}  // namespace
