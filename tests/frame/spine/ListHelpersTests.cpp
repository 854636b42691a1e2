/*
 * Tests small helpers for lists, random picks, curves, strings and layer masks. Random code is
 * made exact by ScriptedRandom, which replays queued raw draws: a test queues the outcomes it
 * wants, runs the helper, and then compares both the result and the number of draws. Helpers that
 * use the shared random source get the script through SharedRandomScope, which clears that source
 * when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/helpers/LayerUtils.h"
#include "frame/helpers/ListExtensions.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/helpers/StringExtensions.h"
#include "frame/spine/Utils.h"

namespace {

// Hands out scripted raw draws and counts them; running out of script is a test failure.
class ScriptedRandom : public engine::RandomSource {
public:
    ScriptedRandom() : engine::RandomSource(1) {}

    // Queues the raw draw for which Next(n) (and Next(0, n)) gives k.
    void QueueNext(int k, int n) {
        // Computes k * 2^32 / n rounded up, the smallest raw value r for which r * n / 2^32 rounds
        // down to k. For k = 2 and n = 3 that is 2863311531, and three times it is just above 2 *
        // 2^32. Rounding down instead would give a value that maps to 1. k must lie in 0 to n - 1.
        raw_.push_back(static_cast<std::uint32_t>(((static_cast<std::uint64_t>(k) << 32) + n - 1) / n));
    }
    // Queues the raw draw for which Next(1, 100) gives roll.
    void QueueRoll(int roll) { QueueNext(roll - 1, 99); }

    std::uint32_t NextUInt32() override {
        // Counted before the script is checked, so a draw beyond the script still shows up in the
        // total.
        ++draws;
        if (raw_.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            // ADD_FAILURE does not stop the test, so a value is still needed to let the helper
            // finish.
            return 0;
        }
        std::uint32_t value = raw_.front();
        raw_.pop_front();
        return value;
    }

    int draws = 0;

private:
    std::deque<std::uint32_t> raw_;
};

// Clears the shared source in the destructor, so it is reset even when a failed assertion leaves
// the test early.
class SharedRandomScope {
public:
    explicit SharedRandomScope(std::shared_ptr<engine::RandomSource> source) {
        engine::Random::SetShared(std::move(source));
    }
    ~SharedRandomScope() { engine::Random::SetShared(nullptr); }
};

TEST(ListExtensionsTest, ChunkByCutsConsecutiveRunsInOrder) {
    std::vector<int> source(1000);
    std::iota(source.begin(), source.end(), 0);
    auto chunks = ListExtensions::ChunkBy(source, 400);
    // An assertion that stops the test, because the lines below index into the three chunks.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].size(), 400u);
    EXPECT_EQ(chunks[1].size(), 400u);
    EXPECT_EQ(chunks[2].size(), 200u);
    EXPECT_EQ(chunks[0].front(), 0);
    EXPECT_EQ(chunks[1].front(), 400);
    EXPECT_EQ(chunks[2].back(), 999);

    EXPECT_TRUE(ListExtensions::ChunkBy(std::vector<int>{}, 400).empty());
    // A length that divides evenly must not leave an empty chunk at the end.
    EXPECT_EQ(ListExtensions::ChunkBy(std::vector<int>{1, 2}, 2).size(), 1u);
    EXPECT_THROW(ListExtensions::ChunkBy(source, 0), std::invalid_argument);
    EXPECT_THROW(ListExtensions::ChunkBy(source, -3), std::invalid_argument);
}

TEST(SceneObjectExtensionsTest, ShuffleOfOneElementDrawsNothing) {
    // Nothing is queued, so a single draw would fail the test on its own.
    ScriptedRandom rng;
    std::vector<std::string> one{"only"};
    SceneObjectExtensions::Shuffle(rng, one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
    std::vector<std::string> none;
    SceneObjectExtensions::Shuffle(rng, none);
    EXPECT_EQ(rng.draws, 0);
}

TEST(SceneObjectExtensionsTest, ShuffleSwapsTheLastOpenSlotWithEachDraw) {
    ScriptedRandom rng;
    rng.QueueNext(0, 4);  // n = 4: swap 0 and 3 -> d b c a
    rng.QueueNext(1, 3);  // n = 3: swap 1 and 2 -> d c b a
    rng.QueueNext(1, 2);  // n = 2: swap 1 and 1 -> unchanged
    std::vector<char> list{'a', 'b', 'c', 'd'};
    SceneObjectExtensions::Shuffle(rng, list);
    EXPECT_EQ(list, (std::vector<char>{'d', 'c', 'b', 'a'}));
    EXPECT_EQ(rng.draws, 3);
}

TEST(SceneObjectExtensionsTest, GetRandomUsesTheSharedSourceAndRefusesAnEmptyList) {
    auto rng = std::make_shared<ScriptedRandom>();
    SharedRandomScope scope(rng);
    rng->QueueNext(2, 3);
    std::vector<int> list{10, 20, 30};
    EXPECT_EQ(SceneObjectExtensions::GetRandom(list), 30);
    std::vector<int> empty;
    EXPECT_THROW(SceneObjectExtensions::GetRandom(empty), std::out_of_range);
    // Still one draw: the empty list is refused before a random number is taken.
    EXPECT_EQ(rng->draws, 1);
}

TEST(SceneObjectExtensionsTest, SelectRandomElementsRaisesTheChanceAfterEverySkip) {
    struct Case {
        const char* name;
        std::vector<int> rolls;  // one per element looked at
        int wanted;
        std::vector<int> expected;
    };
    // Five elements; each is taken when roll / 100 < pending / 5, and every skip adds one to pending.
    const Case cases[] = {
        // pending 2 (0.4): 10 and 39 both take, and two is enough.
        {"stops when enough", {10, 39}, 2, {0, 1}},
        // pending 1 (0.2): 20 / 100 is not below it, skip; now 0.4 and 39 takes.
        {"equal is not below", {20, 39}, 1, {1}},
        // 0.2, 0.4, 0.6, 0.8 skipped with 99; at 1.0 even 99 takes.
        {"chance grows to certainty", {99, 99, 99, 99, 99}, 1, {4}},
        // Taken 0 and 2; skipping 1 and 3 lifts the chance for element 4 to 1.0.
        {"skips in between", {30, 70, 50, 90, 99}, 3, {0, 2, 4}},
        // More asked than there are: every element is taken and the result is short.
        {"may return fewer", {99, 99, 99, 99, 99}, 7, {0, 1, 2, 3, 4}},
    };
    // In "skips in between", pending starts at 3: 30 is below 0.6 and takes 0, 70 is not and
    // raises the chance to 0.8, 50 takes 2, 90 raises it to 1.0, and 99 takes 4. Taking an element
    // does not lower pending.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom rng;
        for (int roll : c.rolls) rng.QueueRoll(roll);
        auto picked = SceneObjectExtensions::SelectRandomElementsFromListAlloc(
            rng, std::vector<int>{0, 1, 2, 3, 4}, c.wanted);
        EXPECT_EQ(picked, c.expected);
        // Equal counts mean one draw per element looked at, with no script left over after an
        // early stop.
        EXPECT_EQ(rng.draws, static_cast<int>(c.rolls.size()));
    }
}

TEST(SceneObjectExtensionsTest, SelectingNoElementsGivesNoneAndDrawsNothing) {
    ScriptedRandom rng;
    EXPECT_TRUE(
        SceneObjectExtensions::SelectRandomElementsFromListAlloc(rng, std::vector<int>{1, 2, 3}, 0).empty());
    EXPECT_TRUE(
        SceneObjectExtensions::SelectRandomElementsFromListAlloc(rng, std::vector<int>{1, 2, 3}, -2).empty());
    EXPECT_TRUE(SceneObjectExtensions::SelectRandomElementsFromListAlloc(rng, std::vector<int>{}, 3).empty());
    EXPECT_EQ(rng.draws, 0);
}

TEST(UtilsTest, CubicBezierStartsAtP0AndEndsAtP3) {
    engine::Vector3 p0(1.0f, 2.0f, 3.0f), p1(4.0f, -5.0f, 6.0f), p2(-7.0f, 8.0f, 9.0f),
        p3(10.0f, 11.0f, -12.0f);
    engine::Vector3 start = Utils::CubicBezier(p0, p1, p2, p3, 0.0f);
    engine::Vector3 end = Utils::CubicBezier(p0, p1, p2, p3, 1.0f);
    EXPECT_FLOAT_EQ(start.x, 1.0f);
    EXPECT_FLOAT_EQ(start.y, 2.0f);
    EXPECT_FLOAT_EQ(start.z, 3.0f);
    EXPECT_FLOAT_EQ(end.x, 10.0f);
    EXPECT_FLOAT_EQ(end.y, 11.0f);
    EXPECT_FLOAT_EQ(end.z, -12.0f);
    // Half way: (p0 + 3 p1 + 3 p2 + p3) / 8.
    engine::Vector3 mid = Utils::CubicBezier(p0, p1, p2, p3, 0.5f);
    // The weights 1, 3, 3, 1 over 8 give x = 2 / 8 = 0.25, y = 22 / 8 = 2.75 and z = 36 / 8 = 4.5.
    EXPECT_FLOAT_EQ(mid.x, (1.0f + 12.0f - 21.0f + 10.0f) / 8.0f);
    EXPECT_FLOAT_EQ(mid.y, (2.0f - 15.0f + 24.0f + 11.0f) / 8.0f);
    EXPECT_FLOAT_EQ(mid.z, (3.0f + 18.0f + 27.0f - 12.0f) / 8.0f);
}

// The gap before 7 matters: an index cast straight to the enum would give 2, which is not a
// declared value.
enum class Ground { Sand = 0, Grass = 1, Dirt = 7 };

}  // namespace

// A specialization has to sit in the namespace of its template, so the unnamed namespace is closed
// around it. It must also come before the first use of RandomEnumValue with this enum.
template <>
struct EnumValues<Ground> {
    static constexpr std::array values{Ground::Sand, Ground::Grass, Ground::Dirt};
};

namespace {

TEST(UtilsTest, RandomEnumValuePicksAmongTheDeclaredValues) {
    auto rng = std::make_shared<ScriptedRandom>();
    SharedRandomScope scope(rng);
    // Indexes 2 and 0 of the three listed values give Dirt and then Sand.
    rng->QueueNext(2, 3);
    rng->QueueNext(0, 3);
    EXPECT_EQ(Utils::RandomEnumValue<Ground>(), Ground::Dirt);
    EXPECT_EQ(Utils::RandomEnumValue<Ground>(), Ground::Sand);
}

TEST(StringExtensionsTest, ContainsUnderEachComparison) {
    const std::string source = "Currency_Gold";
    struct Case {
        // A pointer, so that a null source can be told apart from an empty one. Null contains
        // nothing, not even the empty string, while a real string does contain it.
        const std::string* source;
        std::string toCheck;
        StringComparison comparison;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, "Gold", StringComparison::Ordinal, false},
        {nullptr, "", StringComparison::OrdinalIgnoreCase, false},
        {&source, "", StringComparison::Ordinal, true},
        {&source, "Gold", StringComparison::Ordinal, true},
        {&source, "gold", StringComparison::Ordinal, false},
        {&source, "gold", StringComparison::OrdinalIgnoreCase, true},
        {&source, "CURRENCY_", StringComparison::InvariantCultureIgnoreCase, true},
        {&source, "CURRENCY_", StringComparison::InvariantCulture, false},
        {&source, "y_G", StringComparison::CurrentCulture, true},
        {&source, "Y_g", StringComparison::CurrentCultureIgnoreCase, true},
        {&source, "Gems", StringComparison::OrdinalIgnoreCase, false},
        {&source, "Currency_Gold_", StringComparison::Ordinal, false},
        // Folding is ASCII only: '_' and '\x7f' are not letters and '@' is not 'a' minus 32.
        {&source, "y\x7fg", StringComparison::OrdinalIgnoreCase, false},
    };
    // The last case guards against folding by adding 32 to any character: '_' is 0x5F, and 0x5F +
    // 0x20 is 0x7F, so such folding would wrongly match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toCheck);
        EXPECT_EQ(StringExtensions::Contains(c.source, c.toCheck, c.comparison), c.expected);
    }
}

TEST(LayerUtilsTest, MaskQueries) {
    // Bits 3 and 5 are set, and the lowest one is the answer.
    EXPECT_EQ(LayerUtils::GetLayerFromMask((1 << 3) | (1 << 5)), 3);
    EXPECT_EQ(LayerUtils::GetLayerFromMask(0), -1);
    EXPECT_EQ(LayerUtils::GetLayerFromMask(1), 0);
    // Layer 31 is the sign bit, so the mask is negative as a 32-bit integer and must still be read
    // as bits.
    EXPECT_EQ(LayerUtils::GetLayerFromMask(static_cast<std::int32_t>(0x80000000u)), 31);
    EXPECT_TRUE(LayerUtils::Contains((1 << 3) | (1 << 5), 5));
    EXPECT_FALSE(LayerUtils::Contains((1 << 3) | (1 << 5), 4));
    EXPECT_TRUE(LayerUtils::Contains(-1, 31));
    // A mask of -1 has all 32 bits set, so the false results for 32 and -1 come from the layer
    // being out of range, not from a clear bit.
    EXPECT_FALSE(LayerUtils::Contains(-1, 32));
    EXPECT_FALSE(LayerUtils::Contains(-1, -1));
}

}  // namespace
