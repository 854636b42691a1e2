/*
 * Checks Quaternion by what its rotations do to vectors and by comparing them with rotations built
 * another way. Fixed turns settle the handedness and the Euler order first; later tests rely on
 * both when they use Euler and AngleAxis to state expected results. Angles read back are judged by
 * the rotation they rebuild as well as by value, since different triples can describe one turn.
 * Degenerate inputs, such as zero axes, parallel vectors and opposite directions, must still give
 * usable rotations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "MathAsserts.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

static_assert(std::is_trivially_copyable_v<Quaternion>);

// q and -q turn vectors in the same way, so this shows whether an operation goes by the rotation
// or by the four numbers.
Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

struct TurnCase {
    const char* name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

TEST(QuaternionTest, LeftHandedTurns) {
    // The frame is left-handed, so positive yaw takes forward to right. The axis (0, 7, 0) has to
    // be normalised, or its length would distort the quaternion, and a zero axis has no direction
    // to turn about.
    const TurnCase cases[] = {
        {"yaw 90: forward to right", Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
        {"yaw -90: forward to left", Quaternion::Euler(0, -90, 0), Vector3::Forward(), Vector3::Left()},
        {"yaw 180: forward to back", Quaternion::Euler(0, 180, 0), Vector3::Forward(), Vector3::Back()},
        {"yaw 90: right to back", Quaternion::Euler(0, 90, 0), Vector3::Right(), Vector3::Back()},
        {"pitch 90: forward to down", Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
        {"pitch 90: up to forward", Quaternion::Euler(90, 0, 0), Vector3::Up(), Vector3::Forward()},
        {"roll 90: right to up", Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
        {"roll 90: up to left", Quaternion::Euler(0, 0, 90), Vector3::Up(), Vector3::Left()},
        {"axis up 90", Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Forward(), Vector3::Right()},
        {"axis unnormalised", Quaternion::AngleAxis(90, Vector3(0, 7, 0)), Vector3::Forward(),
         Vector3::Right()},
        {"axis right 90", Quaternion::AngleAxis(90, Vector3::Right()), Vector3::Forward(), Vector3::Down()},
        {"axis forward 90", Quaternion::AngleAxis(90, Vector3::Forward()), Vector3::Right(), Vector3::Up()},
        {"identity", Quaternion::Identity(), Vector3(1, 2, 3), Vector3(1, 2, 3)},
        {"zero axis is identity", Quaternion::AngleAxis(45, Vector3::Zero()), Vector3(1, 2, 3),
         Vector3(1, 2, 3)},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.rotation * c.input, c.expected));
    }
}

// In the first case pitch takes forward to down and yaw leaves down alone; with yaw first, forward
// would become right and pitch would leave it there.
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // Each case tells the orders apart: another order sends the vector somewhere else.
    const TurnCase cases[] = {
        {"x before y", Quaternion::Euler(90, 90, 0), Vector3::Forward(), Vector3::Down()},
        {"z before y", Quaternion::Euler(0, 90, 90), Vector3::Right(), Vector3::Up()},
        {"z before x", Quaternion::Euler(90, 0, 90), Vector3::Right(), Vector3::Forward()},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.rotation * c.input, c.expected));
    }
    const Vector3 angles[] = {{10, 20, 30}, {-35, 170, 80}, {89, -45, 200}, {300, 10, 5}};
    for (Vector3 e : angles) {
        // The rightmost factor acts first, so the order z, x, y is written as y * x * z.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                              Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed));
    }
}

// Compares around the circle, so 359.999 matches 0.
bool AngleMatches(float actual, float expected) {
    return std::fabs(Mathf::DeltaAngle(actual, expected)) < 1e-2f;
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 180, 270}, {45, 180, 270}},
        {{89, 10, 20}, {89, 10, 20}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{-89, 300, 359}, {271, 300, 359}},
        {{0, 720.5f, -0.5f}, {0, 0.5f, 359.5f}},
        {{120, 0, 0}, {60, 180, 180}},  // x past the pole comes back as the equivalent triple
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        Vector3 e = Quaternion::Euler(c.input).eulerAngles();
        EXPECT_TRUE(AngleMatches(e.x, c.expected.x)) << e.x;
        EXPECT_TRUE(AngleMatches(e.y, c.expected.y)) << e.y;
        EXPECT_TRUE(AngleMatches(e.z, c.expected.z)) << e.z;
        // AngleMatches would accept -10 in place of 350, so the range gets its own check, with 360
        // itself outside it.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.input)));
    }
}

// With x at 90 or -90, y and z turn about the same line and only one combination of them survives.
// At 90 it is y - z: 30 - 40 = -10, reported as 350. At -90 it is y + z: 30 + 40 = 70. The whole
// turn goes into y, and z is 0.
TEST(QuaternionTest, EulerAnglesAtThePolesPutTheTurnInY) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{90, 30, 0}, {90, 30, 0}},    {{90, 30, 40}, {90, 350, 0}}, {{90, 0, 90}, {90, 270, 0}},
        {{-90, 30, 40}, {270, 70, 0}}, {{270, 0, 0}, {270, 0, 0}},   {{90, 0, 0}, {90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        Vector3 e = Quaternion::Euler(c.input).eulerAngles();
        EXPECT_TRUE(AngleMatches(e.x, c.expected.x)) << e.x;
        EXPECT_TRUE(AngleMatches(e.y, c.expected.y)) << e.y;
        EXPECT_TRUE(AngleMatches(e.z, c.expected.z)) << e.z;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.input)));
    }
    // Next to the pole the angles are still a faithful description of the rotation.
    for (float x : {89.99f, 90.01f, 89.9999f, 269.999f}) {
        Quaternion q = Quaternion::Euler(x, 25, 60);
        // The sine of 89.99 degrees is about 1 - 1.5e-8, which a float rounds to 1, so x is hard
        // to recover precisely here; hence the wider tolerance.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 1e-3f)) << x;
    }
}

TEST(QuaternionTest, EulerAnglesRebuildAnyRotation) {
    engine::RandomSource random(1234);
    for (int i = 0; i < 500; ++i) {
        Quaternion q = random.rotation();
        Vector3 e = q.eulerAngles();
        // ASSERT stops at the first bad sample, and the fixed seed makes its index reproducible.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << i;
        ASSERT_TRUE(e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360) << i;
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUp) {
    struct Case {
        Vector3 forward, up, expectedRight;
    };
    // Forward and up are perpendicular in these rows, so both must come through unchanged apart
    // from length. Right is the cross product of up and forward; in the last row (1, 0, 0) x (0,
    // 0, 1) = (0, -1, 0), which is down.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up(), Vector3::Right()},
        {Vector3::Right(), Vector3::Up(), Vector3::Back()},
        {Vector3::Back(), Vector3::Up(), Vector3::Left()},
        {Vector3(0, 0, 5), Vector3::Right(), Vector3::Down()},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.normalized()));
        EXPECT_TRUE(Near(q * Vector3::Up(), c.up.normalized()));
        EXPECT_TRUE(Near(q * Vector3::Right(), c.expectedRight));
    }
    // Up need not be perpendicular: it is bent to the nearest perpendicular.
    Quaternion diagonal = Quaternion::LookRotation(Vector3(1, 0, 1), Vector3(1, 2, 1));
    EXPECT_TRUE(Near(diagonal * Vector3::Forward(), Vector3(1, 0, 1).normalized()));
    // (1, 2, 1) loses its part along the forward direction, (1, 0, 1), which leaves (0, 2, 0).
    EXPECT_TRUE(Near(diagonal * Vector3::Up(), Vector3::Up()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3(1, 0, 1)), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::Up(), Vector3::Back()), Quaternion::Euler(-90, 0, 0)));
}

TEST(QuaternionTest, LookRotationDegenerateInputsStayFinite) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
    // With up along forward their cross product is zero and the roll is undetermined, so the
    // checks ask only for the right forward, finite values and unit length.
    Quaternion parallel = Quaternion::LookRotation(Vector3::Up(), Vector3::Up());
    EXPECT_TRUE(Near(parallel * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(std::isfinite(parallel.x) && std::isfinite(parallel.w));
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(parallel, parallel)), 1.0f, 1e-5f);
}

TEST(QuaternionTest, FromToRotationIsTheShortestTurn) {
    // Lengths must not matter: the fourth row scales one direction and needs no turn. In the last
    // two rows the vectors are opposite, so their cross product is zero and a perpendicular axis
    // has to be chosen for the half turn.
    const Vector3 cases[][2] = {
        {Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), Vector3::Forward()},
        {{1, 2, 3}, {-2, 1, 0.5f}},
        {{0, 0, 2}, {0, 0, 5}},
        {Vector3::Forward(), Vector3::Back()},
        {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const auto& c : cases) {
        Vector3 from = c[0], to = c[1];
        SCOPED_TRACE(testing::Message() << from.x << "," << from.y << "," << from.z << " -> " << to.x << ","
                                        << to.y << "," << to.z);
        Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(Near(q * from.normalized(), to.normalized()));
        // Reaching the target is not enough, since an added twist about it would still pass; the
        // total angle must equal the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(from, to), 1e-2f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()),
                             Quaternion::Euler(0, 90, 0)));
}

TEST(QuaternionTest, SlerpMidpointsAndConstantSpeed) {
    Quaternion quarter = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::Identity(), quarter, 0.5f), Quaternion::Euler(0, 45, 0)));
    // This case tells Slerp from a normalised straight blend, which would reach about 21.6
    // degrees; at 0.5 the two agree.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), quarter, 0.25f),
                             Quaternion::Euler(0, 22.5f, 0)));
    Quaternion wide = Quaternion::AngleAxis(170, Vector3::Right());
    EXPECT_NEAR(
        Quaternion::Angle(Quaternion::Identity(), Quaternion::Slerp(Quaternion::Identity(), wide, 0.5f)),
        85.0f, 1e-2f);
    // Clamped and unclamped.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), quarter, 2.0f), quarter));
    EXPECT_TRUE(SameRotation(
        Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::AngleAxis(30, Vector3::Up()), 2.0f),
        Quaternion::AngleAxis(60, Vector3::Up())));
    // Nearly equal ends take the straight path but stay unit length.
    Quaternion near = Quaternion::Euler(0, 0.01f, 0);
    // The dot product of these ends is about 1 - 4e-9, which is 1 in a float, so weights divided
    // by the sine of the angle between them would divide by zero.
    Quaternion mid = Quaternion::Slerp(Quaternion::Identity(), near, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 0.005f, 0)));
}

TEST(QuaternionTest, SlerpAndLerpTakeTheShortestPath) {
    // The same 90 degree turn written with the opposite sign, and a 270 degree turn (which is -90).
    Quaternion negatedQuarter = Negated(Quaternion::Euler(0, 90, 0));
    // Half of 270 degrees has a negative cosine, so the dot product with the identity is about
    // -0.707. The blend has to flip the sign of one end, or it would pass through 135 degrees.
    Quaternion threeQuarters = Quaternion::AngleAxis(270, Vector3::Up());
    for (auto blend : {&Quaternion::Slerp, &Quaternion::Lerp}) {
        EXPECT_TRUE(
            SameRotation(blend(Quaternion::Identity(), negatedQuarter, 0.5f), Quaternion::Euler(0, 45, 0)));
        EXPECT_TRUE(
            SameRotation(blend(Quaternion::Identity(), threeQuarters, 0.5f), Quaternion::Euler(0, -45, 0)));
        // Unit length is a real test for Lerp, as a straight blend of two different rotations is
        // shorter than 1 until normalised.
        Quaternion mid = blend(Quaternion::Euler(10, 20, 30), Quaternion::Euler(40, -60, 5), 0.3f);
        EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
    }
}

TEST(QuaternionTest, AngleInverseAndEquality) {
    Quaternion q = Quaternion::Euler(30, 60, 90);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Right())), 90.0f,
                1e-3f);
    // Exact zeros are required: a dot product one float step below 1 would come out of acos as
    // roughly 0.04 degrees, so values that near 1 have to count as equal. Its sign must be ignored
    // as well.
    EXPECT_EQ(Quaternion::Angle(q, Negated(q)), 0.0f);
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    // Composition order: (a * b) rotates by b first.
    Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), yaw * (pitch * Vector3::Forward())));
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
    // Equality allows a small difference: a ten-thousandth of a degree passes, a whole degree does
    // not.
    EXPECT_TRUE(q == Quaternion::Euler(30, 60, 90.0001f));
    EXPECT_FALSE(q == Quaternion::Euler(30, 61, 90));
    EXPECT_FALSE(q == Negated(q));  // same rotation, but equality is on the dot product
    EXPECT_TRUE(q != Negated(q));
}

TEST(QuaternionTest, ToAngleAxisInvertsAngleAxis) {
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(73, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 73.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).normalized()));
    // Both variables still hold the 73 degree result, so this also proves that they are written.
    // The identity has no axis of its own, and right is the fixed answer.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Near(axis, Vector3::Right()));
}

TEST(QuaternionTest, NormalizeAndRotateTowards) {
    Quaternion scaled(0, 0, 0, 3);
    EXPECT_TRUE(SameRotation(scaled.normalized(), Quaternion::Identity()));
    // A zero quaternion has no length to divide by and becomes the identity.
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)).w, 1.0f);
    Quaternion target = Quaternion::AngleAxis(90, Vector3::Up());
    Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), target, 10);
    EXPECT_TRUE(SameRotation(step, Quaternion::AngleAxis(10, Vector3::Up())));
    // The step exceeds the 90 degrees left and stops at the target. With equal ends, as below, the
    // angle is 0 and must not be divided by.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), target, 200), target));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(target, target, 5), target));
}

}  // namespace
