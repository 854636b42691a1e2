/*
 * Pins down the results of Mathf and RoundHalfToEven for fixed inputs. Rounding and angle cases
 * sit in tables whose loops add a trace, so a failure names its row. Exact equality is used where
 * one particular float must come back, such as a clamped end, and a tolerance where arithmetic may
 * round. SmoothDamp carries state between calls through a velocity passed by reference, so its
 * tests step it frame by frame or inspect that velocity after one call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::RoundHalfToEven;

namespace {

struct RoundCase {
    float input;
    float expected;
};

// 0.49999997f and 8388609.0f catch the floor(x + 0.5) shortcut: in float arithmetic the first sum
// rounds up to 1, and the second, 8388609.5, rounds to 8388610.
TEST(MathfRoundTest, RoundsHalfToEvenAndKeepsTheSignOfZero) {
    const RoundCase cases[] = {
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-0.5f, -0.0f},
        {-1.5f, -2.0f},
        {-2.5f, -2.0f},
        {0.49999997f, 0.0f},
        {2.4f, 2.0f},
        {2.6f, 3.0f},
        {-2.6f, -3.0f},
        {0.0f, 0.0f},
        {8388609.0f, 8388609.0f},
        {-0.2f, -0.0f},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.input);
        float rounded = Mathf::Round(c.input);
        EXPECT_EQ(rounded, c.expected);
        // -0.0f == 0.0f is true, so the comparison above cannot see a lost sign.
        EXPECT_EQ(std::signbit(rounded), std::signbit(c.expected));
        EXPECT_EQ(RoundHalfToEven(c.input), c.expected);
        EXPECT_EQ(RoundHalfToEven(static_cast<double>(c.input)), static_cast<double>(c.expected));
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.expected));
    }
}

TEST(MathfRoundTest, DoubleOverloadHandlesLargeAndSpecialValues) {
    EXPECT_EQ(RoundHalfToEven(4503599627370497.0), 4503599627370497.0);  // 2^52 + 1, already whole
    EXPECT_EQ(RoundHalfToEven(1e300), 1e300);
    EXPECT_EQ(RoundHalfToEven(12345.5), 12346.0);
    EXPECT_EQ(RoundHalfToEven(12346.5), 12346.0);
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundHalfToEven(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

TEST(MathfRoundTest, IntConversionsFloorCeilAndSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
    // Casting an out-of-range or NaN float to int is undefined behaviour in C++, so these inputs
    // must be caught first: they saturate at the int limits, and NaN gives 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(2.0f), 1.0f);
}

TEST(MathfTest, MinMaxOverListsAndEmptyList) {
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 2.0f}), 3.0f);
    EXPECT_EQ(Mathf::Min({4, 9, -7}), -7);
    EXPECT_EQ(Mathf::Max({4, 9, -7}), 9);
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
}

TEST(MathfTest, LerpClampsAndInverseLerpOfEqualEndsIsZero) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -0.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    // Equal ends would make (value - a) / (b - a) divide 0 by 0.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

struct AngleCase {
    float a;
    float b;
    float expected;
};

// The difference b - a is wrapped by whole turns into the range above -180 up to and including
// 180: 10 - 350 = -340 becomes 20, while exactly 180 stays positive.
TEST(MathfAngleTest, DeltaAngleTakesTheShortWayRound) {
    const AngleCase cases[] = {
        {0, 90, 90}, {0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {720, 0, 0}, {-45, 45, 90},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f);
    }
}

TEST(MathfAngleTest, LerpAngleAndMoveTowardsAngleWrap) {
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The remaining 20 degrees fit in the step, so the target comes back exactly as given, 10 and
    // not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.0f), 1.5f, 1e-5f);
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 3.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(1.0f, 3.0f), 1.0f, 1e-5f);
    // The value rises to 3 and falls again with period 6, so 4 is one past the peak: 3 - 1 = 2.
    EXPECT_NEAR(Mathf::PingPong(4.0f, 3.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(6.0f, 3.0f), 0.0f, 1e-5f);
}

TEST(MathfTest, MoveTowardsStopsAtTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathfTest, SmoothStepEasesBetweenEnds) {
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f, 1e-5f);
    // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(MathfTest, ApproximatelyIsRelativeWithADenormalFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: a gap of 0.5 passes at 1e6, although 1e-5 fails at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    // Near zero a purely relative tolerance shrinks to nothing, so a tiny absolute floor takes
    // over, still below 1e-40f.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
}

TEST(MathfTest, PowersOfTwo) {
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(-8));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(12));

    const int next[][2] = {{-5, 1}, {0, 1},     {1, 1},       {2, 2},
                           {3, 4},  {100, 128}, {1024, 1024}, {1 << 30, 1 << 30}};
    for (const auto& c : next) EXPECT_EQ(Mathf::NextPowerOfTwo(c[0]), c[1]) << c[0];
    EXPECT_THROW(Mathf::NextPowerOfTwo((1 << 30) + 1), std::out_of_range);

    // Ties go up: 3 lies midway between 2 and 4 and gives 4. Otherwise distance decides, as 90 is
    // 26 from 64 but 38 from 128. The largest int is capped at 2^30 instead of throwing.
    const int closest[][2] = {
        {0, 1}, {1, 1}, {3, 4}, {5, 4}, {6, 8}, {7, 8}, {100, 128}, {90, 64}, {2147483647, 1 << 30}};
    for (const auto& c : closest) EXPECT_EQ(Mathf::ClosestPowerOfTwo(c[0]), c[1]) << c[0];
}

// Steps a SmoothDamp with a fixed frame time and returns every value it produced.
std::vector<float> RunSmoothDamp(float start, float target, float smoothTime, float maxSpeed, float dt,
                                 int frames, float* finalVelocity = nullptr) {
    std::vector<float> values;
    // SmoothDamp reads and updates velocity, so it has to live outside the loop; resetting it per
    // frame would restart the motion from rest.
    float value = start, velocity = 0.0f;
    for (int i = 0; i < frames; ++i) {
        value = Mathf::SmoothDamp(value, target, velocity, smoothTime, maxSpeed, dt);
        values.push_back(value);
    }
    if (finalVelocity) *finalVelocity = velocity;
    return values;
}

TEST(MathfSmoothDampTest, ApproachesMonotonicallyWithoutOvershootAndArrives) {
    struct Case {
        float start, target, smoothTime, dt;
    };
    const Case cases[] = {
        {0, 10, 0.3f, 1 / 60.0f}, {10, -4, 0.1f, 1 / 30.0f}, {0, 1, 0.05f, 0.25f}, {5, 5.001f, 1, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " dt " << c.dt);
        float velocity = 0.0f;
        // Twenty smoothing times plus ten frames leave time to settle. The extra ten matter for
        // the 0.25 second step, where twenty smoothing times are only about 4 frames.
        std::vector<float> values =
            RunSmoothDamp(c.start, c.target, c.smoothTime, Mathf::Infinity, c.dt,
                          static_cast<int>(20.0f * c.smoothTime / c.dt) + 10, &velocity);
        // Multiplying by the direction lets one pair of checks serve rising and falling runs: from
        // 10 toward -4, a step of -1 times -1 is positive.
        float direction = Mathf::Sign(c.target - c.start);
        float previous = c.start;
        for (float v : values) {
            EXPECT_GE((v - previous) * direction, 0.0f);  // never turns back
            EXPECT_LE((v - c.target) * direction, 0.0f);  // never passes the target
            previous = v;
        }
        EXPECT_NEAR(values.back(), c.target, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

TEST(MathfSmoothDampTest, StepThatWouldPassTheTargetStopsOnItAtRest) {
    // At this speed a 0.1 second step could cover 100 units against a distance of 10. Leftover
    // velocity would push the value off the target in the next call.
    float velocity = 1000.0f;
    float value = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f, 0.1f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfSmoothDampTest, MaxSpeedLimitsTheApproach) {
    std::vector<float> values = RunSmoothDamp(0.0f, 100.0f, 0.5f, 2.0f, 0.02f, 50);  // one second
    EXPECT_LE(values.back(), 2.0f + 1e-3f);
    EXPECT_GT(values.back(), 1.5f);
}

TEST(MathfSmoothDampTest, ZeroFrameTimeChangesNothing) {
    float velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    velocity = 0.0f;
    // With no distance and no time, a velocity computed as distance over time would be 0 / 0, a
    // NaN that would spread into later frames.
    float value = Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, 0.0f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_FALSE(std::isnan(velocity));
}

}  // namespace
