/*
 * Checks a curve through keyframes: evaluation by cubic Hermite segments, and edits to the key
 * list. Evaluation picks the two keys around a time, scales their facing tangents by the interval
 * and holds the end values outside the range. That relies on keys being sorted with no two at the
 * same time, which the constructor, AddKey and MoveKey each have to preserve.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/AnimationCurve.h"

using namespace engine;

namespace {

// Keys in the table are written as time, value, in-tangent, out-tangent; tangents left out are
// zero, which makes the curve flat at that key.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveEvaluateTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluateTest, MatchesHandValue) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

// Hand values of the Hermite basis: at s = 0.5, h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125.
INSTANTIATE_TEST_SUITE_P(
    Values, CurveEvaluateTest,
    ::testing::Values(
        CurveCase{"flat tangents at a quarter: 3u^2 - 2u^3", AnimationCurve{{0, 0}, {1, 1}}, 0.25f, 0.15625f},
        CurveCase{"flat tangents at the middle", AnimationCurve{{0, 0}, {1, 1}}, 0.5f, 0.5f},
        // 0.125 * 2 (interval) * 2 (out) + 0.5 * 1 + (-0.125) * 2 * (-1) (in) = 1.25
        CurveCase{"tangents scaled by the interval", AnimationCurve{{0, 0, 0, 2}, {2, 1, -1, 0}}, 1.0f,
                  1.25f},
        // The left key's in-tangent and the right key's out-tangent play no part.
        CurveCase{"only the facing tangents count", AnimationCurve{{0, 0, 99, 2}, {2, 1, -1, -99}}, 1.0f,
                  1.25f},
        CurveCase{"overshoot between keys", AnimationCurve{{0, 0, 0, 4}, {1, 1, -4, 0}}, 0.5f, 1.5f},
        CurveCase{"before the first key: its value", AnimationCurve{{1, 3}, {2, 5}}, -4.0f, 3.0f},
        CurveCase{"after the last key: its value", AnimationCurve{{1, 3, 0, 9}, {2, 5, 9, 9}}, 7.0f, 5.0f},
        CurveCase{"on a middle key", AnimationCurve{{0, 0}, {1, 8}, {2, 0}}, 1.0f, 8.0f},
        CurveCase{"second segment", AnimationCurve{{0, 0}, {1, 1}, {2, 0}}, 1.5f, 0.5f},
        CurveCase{"one key everywhere", AnimationCurve{{0.5f, 7}}, -1.0f, 7.0f},
        CurveCase{"no keys", AnimationCurve{}, 0.3f, 0.0f},
        CurveCase{"keys given out of order", AnimationCurve{{1, 1}, {0, 0}}, 0.25f, 0.15625f},
        CurveCase{"Linear", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        CurveCase{"EaseInOut", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        CurveCase{"Constant", AnimationCurve::Constant(0, 1, 0.7f), 0.4f, 0.7f}));

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesATakenTime) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed: 0.0 goes in front of 1.0, and 0.5 between
    // them at 1.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 99.0f), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[1].value, 5.0f);
    EXPECT_EQ(curve.keys()[2].time, 1.0f);
}

TEST(AnimationCurveTest, MoveKeyResortsAndRefusesCollisions) {
    AnimationCurve curve{{0, 0}, {1, 1}, {2, 2}};
    // At time 1.5 the moved key passes its neighbour, so it lands at index 1 and the key at time 1
    // drops to index 0.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(1.5f, 9.0f)), 1);
    EXPECT_EQ(curve.keys()[0].time, 1.0f);
    EXPECT_EQ(curve.keys()[1].value, 9.0f);
    // The copy shows that a refused move leaves the list as it was, with the key not removed
    // first.
    const AnimationCurve before = curve;
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.0f, 0.0f)), -1);
    EXPECT_EQ(curve, before);
    // Moving a key onto its own time only changes its value.
    EXPECT_EQ(curve.MoveKey(2, Keyframe(2.0f, 4.0f)), 2);
    EXPECT_EQ(curve.keys()[2].value, 4.0f);
    // A bad index throws, while a taken time only returns -1.
    EXPECT_THROW(curve.MoveKey(3, Keyframe(5.0f, 0.0f)), std::out_of_range);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe(5.0f, 0.0f)), std::out_of_range);
}

TEST(AnimationCurveTest, DuplicateTimesInTheConstructorKeepTheFirst) {
    AnimationCurve curve{{0, 0}, {1, 1}, {1, 5}};
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[1].value, 1.0f);
}

}  // namespace
