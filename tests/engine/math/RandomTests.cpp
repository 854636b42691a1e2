/*
 * Tests RandomSource and the static Random facade over it. Known sequences pin down the generator
 * and its seeding, while ScriptedSource replaces the raw draws, so that range ends can be hit on
 * purpose and the draws of each call counted. Longer runs with fixed seeds then check spread and
 * bounds. The facade tests swap the process-wide shared source and have to put the default back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "MathAsserts.h"
#include "engine/math/Random.h"

using engine::Quaternion;
using engine::Random;
using engine::RandomSource;
using engine::RandomState;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr std::uint32_t kMaxRaw = 0xFFFFFFFFu;

// Hands out the given raw values in turn (repeating the last one) and counts the draws.
class ScriptedSource : public RandomSource {
public:
    // The list must not be empty, because the last index is computed as size() - 1. The base class
    // seed has no effect on the values handed out.
    explicit ScriptedSource(std::vector<std::uint32_t> values)
        : RandomSource(0), values_(std::move(values)) {}
    std::uint32_t NextUInt32() override {
        ++draws;
        std::uint32_t v = values_[next_ < values_.size() ? next_ : values_.size() - 1];
        ++next_;
        return v;
    }
    int draws = 0;

private:
    std::vector<std::uint32_t> values_;
    std::size_t next_ = 0;
};

TEST(RandomSourceTest, XoshiroKnownAnswer) {
    RandomSource source(0);
    // The first results can be followed by hand: the second word, 2, times 5 is 10, rotated left
    // by 7 is 1280, times 9 is 11520. The update then turns that word into 2 ^ (3 ^ 1) = 0, so the
    // next result is 0.
    source.SetState(RandomState{{1, 2, 3, 4}});
    const std::uint32_t expected[] = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
    for (std::uint32_t e : expected) EXPECT_EQ(source.NextUInt32(), e);
}

TEST(RandomSourceTest, SeedingIsSplitMixIntoTheState) {
    RandomSource source(42);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(source.State(), (RandomState{{0x2feb6e95u, 0xbdd73226u, 0xb266f103u, 0x28efe333u}}));
    EXPECT_EQ(source.NextUInt32(), 0x69e85a2au);
    EXPECT_EQ(source.NextUInt32(), 0xf843fad0u);
}

TEST(RandomSourceTest, SameSeedSameSequenceAndStateResumes) {
    RandomSource a(2024), b(2024), c(2025);
    bool anyDifferent = false;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t va = a.NextUInt32();
        ASSERT_EQ(va, b.NextUInt32());
        anyDifferent |= va != c.NextUInt32();
    }
    EXPECT_TRUE(anyDifferent);

    RandomState saved = a.State();
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(a.Range(0.0f, 100.0f));
    a.SetState(saved);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0.0f, 100.0f), first[i]);

    a.Seed(7);
    RandomSource fresh(7);
    EXPECT_EQ(a.State(), fresh.State());
    // Xoshiro maps an all-zero state to itself and would return 0 for ever, so it is refused; the
    // check after it shows that the old state stays in place.
    EXPECT_THROW(a.SetState(RandomState{}), std::invalid_argument);
    EXPECT_EQ(a.State(), fresh.State());
}

struct IntCase {
    const char* name;
    std::uint32_t raw;
    int min, max, expected;
};

TEST(RandomSourceTest, IntegerRangesExcludeTheUpperEnd) {
    // A draw counts as the fraction raw / 2^32 of the span: 0x80000000 is one half and gives 5 out
    // of 10, where a remainder would give 8. The full int span is 2^32 - 1 wide and overflows int,
    // so the width needs an unsigned or wider type.
    const IntCase cases[] = {
        {"lowest draw", 0, 0, 10, 0},
        {"highest draw", kMaxRaw, 0, 10, 9},
        {"middle draw", 0x80000000u, 0, 10, 5},
        {"negative span, highest", kMaxRaw, -3, 3, 2},
        {"negative span, lowest", 0, -3, 3, -3},
        {"width one", kMaxRaw, 4, 5, 4},
        {"full int span, highest", kMaxRaw, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
         std::numeric_limits<int>::max() - 1},
        {"full int span, lowest", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
         std::numeric_limits<int>::min()},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSource range({c.raw}), next({c.raw});
        EXPECT_EQ(range.Range(c.min, c.max), c.expected);
        EXPECT_EQ(next.Next(c.min, c.max), c.expected);
        EXPECT_EQ(range.draws, 1);
        EXPECT_EQ(next.draws, 1);
    }
}

TEST(RandomSourceTest, IntegerEdgeCases) {
    ScriptedSource source({kMaxRaw});
    // Even a range with one possible result uses up a draw, which keeps a seeded sequence in step
    // when the bounds change.
    EXPECT_EQ(source.Next(5, 5), 5);
    EXPECT_EQ(source.Range(5, 5), 5);
    EXPECT_EQ(source.Range(5, 2), 5);  // max <= min gives min
    EXPECT_EQ(source.Next(0), 0);
    EXPECT_EQ(source.Next(1), 0);
    EXPECT_EQ(source.Next(10), 9);
    EXPECT_EQ(source.Next(), std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(source.draws, 7);  // one draw per call, whatever the arguments

    // Next refuses the reversed bounds that Range accepts, and does so before drawing.
    EXPECT_THROW(source.Next(5, 4), std::invalid_argument);
    EXPECT_THROW(source.Next(-1), std::invalid_argument);
    EXPECT_EQ(source.draws, 7);  // rejected calls draw nothing

    ScriptedSource low({0});
    EXPECT_EQ(low.Next(), 0);
    EXPECT_EQ(low.Next(std::numeric_limits<int>::max()), 0);
}

TEST(RandomSourceTest, FloatRangeIncludesBothEnds) {
    struct Case {
        std::uint32_t raw;
        float min, max, expected;
    };
    // The ends must be hit exactly, though min + (max - min) can miss max by a rounding step.
    // Reversed bounds run from min down to max.
    const Case cases[] = {
        {0, 1.0f, 2.0f, 1.0f},
        {kMaxRaw, 1.0f, 2.0f, 2.0f},
        {kMaxRaw, 0.1f, 0.7f, 0.7f},
        {0, 0.1f, 0.7f, 0.1f},
        {kMaxRaw, -5.0f, -1.0f, -1.0f},
        {kMaxRaw, 3.0f, -3.0f, -3.0f},
        {0, 3.0f, -3.0f, 3.0f},
        {kMaxRaw, 2.5f, 2.5f, 2.5f},
        {kMaxRaw, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
         std::numeric_limits<float>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " in [" << c.min << ", " << c.max << "]");
        ScriptedSource source({c.raw});
        EXPECT_EQ(source.Range(c.min, c.max), c.expected);
    }
    ScriptedSource ends({0, kMaxRaw, 0x80000000u, 0xFFFFFF00u, 0x000000FFu});
    EXPECT_EQ(ends.value(), 0.0f);
    EXPECT_EQ(ends.value(), 1.0f);
    EXPECT_NEAR(ends.value(), 0.5f, 1e-6f);
    EXPECT_EQ(ends.value(), 1.0f);  // the low 8 bits do not matter
    EXPECT_EQ(ends.value(), 0.0f);

    ScriptedSource huge({0x7FFFFFFFu});
    // max - min overflows to infinity here, so the result cannot be computed as min plus a share
    // of that difference.
    float middle = huge.Range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isfinite(middle));
}

TEST(RandomSourceTest, NextDoubleStaysBelowOne) {
    ScriptedSource source({0, kMaxRaw});
    EXPECT_EQ(source.NextDouble(), 0.0);
    // Unlike value(), the upper end is excluded. kMaxRaw / 2^32 is below 1 as a double but would
    // round to 1 as a float.
    double top = source.NextDouble();
    EXPECT_LT(top, 1.0);
    EXPECT_GT(top, 0.9999999);
}

TEST(RandomSourceTest, ManyDrawsStayInRangeAndCoverIt) {
    RandomSource source(5);
    std::set<int> seen;
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        int v = source.Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
        int w = source.Next(-2, 3);
        ASSERT_GE(w, -2);
        ASSERT_LT(w, 3);
        float f = source.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        float u = source.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        sawMin |= u < 1e-3f;
        sawMax |= u > 1 - 1e-3f;
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_TRUE(sawMin && sawMax);
}

TEST(RandomSourceTest, GeometricDrawsAreOnOrInsideTheUnitShapes) {
    RandomSource source(11);
    Vector3 sphereSum, ballSum;
    Vector2 discSum;
    int ballOutsideHalf = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vector3 on = source.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sphereSum += on;
        Vector3 in = source.insideUnitSphere();
        ASSERT_LE(in.magnitude(), 1.0f + 1e-6f);
        ballSum += in;
        ballOutsideHalf += in.magnitude() > 0.5f ? 1 : 0;
        Vector2 disc = source.insideUnitCircle();
        ASSERT_LE(disc.magnitude(), 1.0f + 1e-6f);
        discSum += disc;
        Quaternion q = source.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Centred, and uniform in volume: 7/8 of the ball lies beyond half the radius.
    EXPECT_LT((sphereSum / n).magnitude(), 0.03f);
    // The mean of 20000 centred vectors of about unit size is typically near 1 / sqrt(20000) =
    // 0.007 long, so 0.03 leaves ample room.
    EXPECT_LT((ballSum / n).magnitude(), 0.03f);
    EXPECT_LT((discSum / n).magnitude(), 0.03f);
    // The share follows from 1 - 0.5^3. A radius drawn uniformly, without a cube root, would give
    // only 0.5.
    EXPECT_NEAR(ballOutsideHalf / static_cast<float>(n), 0.875f, 0.01f);
}

TEST(RandomSourceTest, GeometricDrawsTakeFixedDrawCountsEvenForStuckSources) {
    // A source stuck on its highest value would trap a rejection sampler for ever.
    ScriptedSource stuck({kMaxRaw});
    // The counts below are running totals: 3 draws for the ball, 2 for the sphere, 2 for the disc
    // and 3 for the rotation. Fixed counts keep later draws aligned whatever the values are.
    Vector3 in = stuck.insideUnitSphere();
    EXPECT_LE(in.magnitude(), 1.0f + 1e-6f);
    EXPECT_EQ(stuck.draws, 3);
    stuck.onUnitSphere();
    EXPECT_EQ(stuck.draws, 5);
    Vector2 disc = stuck.insideUnitCircle();
    EXPECT_LE(disc.magnitude(), 1.0f + 1e-6f);
    EXPECT_EQ(stuck.draws, 7);
    stuck.rotation();
    EXPECT_EQ(stuck.draws, 10);
    ScriptedSource zero({0});
    EXPECT_TRUE(mathtest::Near(zero.onUnitSphere(), Vector3(0, 0, 1)));
    EXPECT_TRUE(mathtest::Near(zero.insideUnitSphere(), Vector3::Zero()));
}

// The shared source is static and outlives a test, so TearDown puts the default back even after a
// failed one; otherwise a scripted source would leak into later tests.
class SharedRandomTest : public testing::Test {
protected:
    void TearDown() override { Random::SetShared(nullptr); }
};

TEST_F(SharedRandomTest, InjectedSourceDrivesTheStaticFacade) {
    // The script is used up in call order: 9 from the highest draw, 0.0f from the lowest, 1.0f
    // from the highest again.
    auto scripted = std::make_shared<ScriptedSource>(std::vector<std::uint32_t>{kMaxRaw, 0, kMaxRaw});
    Random::SetShared(scripted);
    EXPECT_EQ(Random::Shared(), scripted);
    EXPECT_EQ(Random::Range(0, 10), 9);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), 0.0f);
    EXPECT_EQ(Random::value(), 1.0f);
    EXPECT_EQ(scripted->draws, 3);
}

TEST_F(SharedRandomTest, InitStateMakesTheSharedSequenceRepeatable) {
    // A source of its own keeps InitState from reseeding the default one, whose state TearDown
    // would not bring back.
    Random::SetShared(std::make_shared<RandomSource>(1));
    Random::InitState(77);
    RandomSource reference(77);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(-100, 100), reference.Range(-100, 100));
        EXPECT_EQ(Random::value(), reference.value());
    }
    EXPECT_TRUE(mathtest::Near(Random::onUnitSphere(), reference.onUnitSphere()));
    EXPECT_TRUE(mathtest::Near(Random::insideUnitSphere(), reference.insideUnitSphere()));
    EXPECT_TRUE(mathtest::Near(Random::insideUnitCircle(), reference.insideUnitCircle()));
    EXPECT_EQ(Random::rotation(), reference.rotation());
}

TEST_F(SharedRandomTest, NullRestoresTheOneDefaultSource) {
    // Keeping the pointer lets the test ask for the very same object, with its sequence so far,
    // and not just a new default.
    std::shared_ptr<RandomSource> original = Random::Shared();
    ASSERT_NE(original, nullptr);
    Random::SetShared(std::make_shared<RandomSource>(3));
    EXPECT_NE(Random::Shared(), original);
    Random::SetShared(nullptr);
    EXPECT_EQ(Random::Shared(), original);
}

}  // namespace
