/*
 * Checks the float and integer vector types: conversions, indexing, normalizing, angles,
 * projection, interpolation, damping and rounding. Much of it concerns input with no natural
 * answer, such as zero, parallel or opposite vectors, where a defined result is expected instead
 * of NaN. Float vector equality is itself approximate, so tests that need an exact zero compare
 * single components. The damping tests feed value and velocity from one step into the next, so
 * their steps depend on each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "MathAsserts.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/VectorInt.h"

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;
using mathtest::Near;

namespace {

// Trivially copyable types may be copied as raw bytes. Giving one of these a user-written copy
// constructor or destructor stops the build here.
static_assert(std::is_trivially_copyable_v<Vector2> && std::is_trivially_copyable_v<Vector3> &&
              std::is_trivially_copyable_v<Vector4> && std::is_trivially_copyable_v<Vector3Int>);
// Right cross up gives forward, (1, 0, 0) x (0, 1, 0) = (0, 0, 1). Being checked at compile time,
// it also requires Cross, the direction helpers and operator== to stay constexpr.
static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()) == Vector3::Forward());

// The near values still differ from the exact ones as floats, so a bitwise comparison would fail
// here. For Vector3 a difference of 1e-6 counts as equal and one of 1e-4 does not, and every
// EXPECT_EQ on float vectors below has that slack.
TEST(VectorTest, EqualityIsApproximate) {
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
    EXPECT_EQ(Vector2(1, 2), Vector2(1.000002f, 2));
    EXPECT_NE(Vector2(1, 2), Vector2(1.0001f, 2));
    EXPECT_EQ(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.000001f));
    EXPECT_NE(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.001f));
}

TEST(VectorTest, ConversionsBetweenDimensions) {
    // The conversions are written as copy initialisation, so they must stay implicit to compile.
    // Widening fills the new components with 0, and narrowing drops the trailing ones.
    Vector3 fromTwo = Vector2(1, 2);
    EXPECT_EQ(fromTwo.z, 0.0f);
    EXPECT_EQ(fromTwo.x, 1.0f);
    Vector2 fromThree = Vector3(4, 5, 6);
    EXPECT_EQ(fromThree.x, 4.0f);
    EXPECT_EQ(fromThree.y, 5.0f);
    Vector4 fromThreeToFour = Vector3(1, 2, 3);
    EXPECT_EQ(fromThreeToFour.w, 0.0f);
    Vector3 fromFour = Vector4(7, 8, 9, 10);
    EXPECT_EQ(fromFour.z, 9.0f);
    Vector2 intToFloat = Vector2Int(3, -4);
    EXPECT_EQ(intToFloat.y, -4.0f);
    Vector3 int3ToFloat = Vector3Int(3, -4, 5);
    EXPECT_EQ(int3ToFloat.z, 5.0f);
}

TEST(VectorTest, IndexerCoversComponentsAndRejectsOthers) {
    Vector3 v(1, 2, 3);
    // Writing through the indexer must change the vector itself, so it has to return a reference
    // for a non-const vector.
    v[2] = 7;
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    Vector2 w(1, 2);
    EXPECT_EQ(w[1], 2.0f);
    EXPECT_THROW(w[2], std::out_of_range);
    Vector4 q(1, 2, 3, 4);
    EXPECT_EQ(q[3], 4.0f);
    EXPECT_THROW(q[4], std::out_of_range);
    Vector3Int i(1, 2, 3);
    EXPECT_EQ(i[2], 3);
    EXPECT_THROW(i[3], std::out_of_range);
}

TEST(VectorTest, NormalizeKeepsTinyVectorsAtZero) {
    // Dividing by the length would give the unit vector (1, 0, 0), but lengths this small count as
    // zero, so that rounding noise does not become a direction.
    EXPECT_EQ(Vector3::Normalize(Vector3(1e-6f, 0, 0)), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f}));
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
    Vector2 v(0, 1e-6f);
    v.Normalize();
    // Vector equality is approximate and could accept an unchanged 1e-6, so each component is
    // compared exactly.
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_TRUE(Near(Vector2(3, 4).normalized(), {0.6f, 0.8f}));
    // The length is sqrt(4) = 2, so each component becomes 1 / 2.
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).normalized().x, 0.5f);
    EXPECT_EQ(Vector4::Normalize(Vector4(0, 0, 0, 1e-7f)), Vector4::Zero());
}

TEST(VectorTest, AnglesAreDegreesAndUnsigned) {
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 1, 0), Vector3::Right()), 45.0f, 1e-4f);
    // A zero vector has no direction, and the angle is defined as 0 instead of the NaN a division
    // by its length would give.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
    EXPECT_NEAR(Vector2::Angle(Vector2::Right(), Vector2::Down()), 90.0f, 1e-4f);
}

TEST(VectorTest, SignedAnglesFollowTheAxis) {
    // Looking down from above (left-handed, y up), forward to right is a positive turn about up.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    // Reversing either the target or, as in the next line, the axis flips the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f, 1e-4f);
    // In 2D there is no axis to choose: counter-clockwise, from right to up, is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
}

TEST(VectorTest, ProjectReflectAndPlanes) {
    Vector3 v(2, 3, 4);
    // The vector projected onto need not have unit length, as its squared length is divided out:
    // the dot product is 15, and 15 / 25 * 5 = 3.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0, 5, 0)), {0, 3, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::Up()), {2, 0, 4}));
    // Projecting onto a zero vector gives zero, not a division by zero.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    // Reflection subtracts twice the part along the normal: the dot product is -1, so y goes from
    // -1 to -1 + 2 = 1.
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector2::Reflect(Vector2(1, -1), Vector2::Up()), {1, 1}));
    EXPECT_TRUE(Near(Vector2::Perpendicular(Vector2::Right()), Vector2::Up()));
    EXPECT_TRUE(Near(Vector3::Scale(v, Vector3(2, 0, -1)), {4, 0, -4}));
    EXPECT_TRUE(Near(Vector2(2, 3) * Vector2(4, -1), {8, -3}));
}

TEST(VectorTest, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::Zero(), Vector3(10, 0, 0), 3), {3, 0, 0}));
    // Only 1 unit remains, less than the step of 3, so the result is the target and not 12.
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3), {10, 0, 0}));
    EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2::Zero(), Vector2(0, 1), 5), {0, 1}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), {0, 0, 2}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), {0, 1, 0}));
    // Lerp clamps the factor 2 to 1 and stops at the end point, while LerpUnclamped carries on to
    // twice the distance.
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::Zero(), Vector3::One(), 2.0f), Vector3::One()));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::Zero(), Vector3::One(), 2.0f), {2, 2, 2}));
    EXPECT_TRUE(Near(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 2, 0)), {1, 2, -2}));
    EXPECT_TRUE(Near(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 2, 0)), {3, 5, 0}));
}

TEST(VectorTest, OrthoNormalizeGivesAnOrthonormalPair) {
    // The degenerate rows have many valid answers, so the loop asks only for unit length and a
    // right angle, not for particular vectors.
    const Vector3 cases[][2] = {
        {{0, 2, 0}, {1, 1, 0}},   // ordinary
        {{0, 0, 3}, {0, 0, -5}},  // tangent parallel to normal
        {{1, 1, 1}, {0, 0, 0}},   // zero tangent
        {{0, 0, 0}, {0, 1, 0}},   // zero normal
    };
    for (const auto& c : cases) {
        Vector3 normal = c[0], tangent = c[1];
        Vector3::OrthoNormalize(normal, tangent);
        EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(tangent.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(normal, tangent), 0.0f, 1e-5f);
    }
    // Both arguments are changed in place. The normal is scaled to length 1, then the tangent
    // loses its part along it: (1, 1, 0) becomes (1, 0, 0).
    Vector3 normal(0, 2, 0), tangent(1, 1, 0);
    Vector3::OrthoNormalize(normal, tangent);
    EXPECT_TRUE(Near(normal, Vector3::Up()));
    EXPECT_TRUE(Near(tangent, Vector3::Right()));
}

TEST(VectorTest, RotateTowardsTurnsInThePlaneAndMovesLength) {
    // Angle and length have separate limits: the turn covers 30 of the 90 degrees, and the length
    // goes from 1 towards 4 by at most 1, giving 2.
    Vector3 turned = Vector3::RotateTowards(Vector3::Forward(), Vector3(4, 0, 0), 30.0f, 1.0f);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::Forward()), 30.0f, 1e-3f);
    // Both vectors have y = 0, so a turn in their plane keeps it at 0, and a positive x shows it
    // went towards the target.
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    EXPECT_GT(turned.x, 0.0f);
    EXPECT_NEAR(turned.magnitude(), 2.0f, 1e-5f);
    // A big enough step lands on the target.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Forward(), Vector3(4, 0, 0), 120.0f, 10.0f), {4, 0, 0}));
    // Exactly opposite vectors still turn, by the requested angle.
    Vector3 fromOpposite = Vector3::RotateTowards(Vector3::Forward(), Vector3::Back(), 45.0f, 0.0f);
    EXPECT_NEAR(Vector3::Angle(fromOpposite, Vector3::Forward()), 45.0f, 1e-3f);
    // A negative angle turns away, but not past opposite.
    Vector3 away = Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), -200.0f, 0.0f);
    // The vectors start 90 degrees apart. Turning away by 200 would make 290 and come round the
    // other side, so the turn stops at 180.
    EXPECT_NEAR(Vector3::Angle(away, Vector3::Right()), 180.0f, 1e-3f);
}

TEST(VectorTest, SmoothDampArrivesWithoutOvershoot) {
    // The 300 steps of 1/60 s make 5 s, 25 times the smooth time of 0.2 s. SmoothDamp updates
    // velocity through the reference, so the same variable must be passed on every step.
    Vector3 target(3, -2, 5), value = Vector3::Zero(), velocity = Vector3::Zero();
    for (int i = 0; i < 300; ++i) {
        Vector3 next = Vector3::SmoothDamp(value, target, velocity, 0.2f, 1 / 60.0f);
        // The small slack absorbs rounding once the value has all but settled.
        EXPECT_LE(Vector3::Distance(next, target), Vector3::Distance(value, target) + 1e-6f);
        EXPECT_GE(Vector3::Dot(target - next, target), -1e-5f);  // never passes the target
        value = next;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));
    // At a speed of 100 a step of 0.1 s would cover about 10 units, though the target is 1 away.
    // The result must stop at the target and the velocity drop to zero, or the next step would
    // carry on past it.
    Vector3 fast(100, 0, 0);
    EXPECT_TRUE(Near(Vector3::SmoothDamp(Vector3::Zero(), Vector3(1, 0, 0), fast, 0.3f, 0.1f), {1, 0, 0}));
    EXPECT_EQ(fast, Vector3::Zero());

    Vector2 v2 = Vector2::Zero(), velocity2 = Vector2::Zero();
    for (int i = 0; i < 300; ++i) v2 = Vector2::SmoothDamp(v2, Vector2(1, 1), velocity2, 0.2f, 1 / 60.0f);
    EXPECT_TRUE(Near(v2, {1, 1}, 1e-3f));
}

TEST(VectorIntTest, RoundingFromFloatVectors) {
    // Halves go to the even neighbour: 2.5 gives 2, where rounding away from zero would give 3.
    // The Vector3Int case shows the same with 0.5 giving 0.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -1.5f)), Vector2Int(2, -2));
    // Floor goes towards negative infinity, so -0.5 gives -1, where a plain cast to int would give
    // 0.
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 1.9f)), Vector2Int(-1, 1));
    EXPECT_EQ(Vector2Int::CeilToInt(Vector2(-0.5f, 1.1f)), Vector2Int(0, 2));
    EXPECT_EQ(Vector3Int::RoundToInt(Vector3(0.5f, 1.5f, 3.5f)), Vector3Int(0, 2, 4));
    EXPECT_EQ(Vector3Int::FloorToInt(Vector3(-0.1f, 0.9f, 2)), Vector3Int(-1, 0, 2));
    EXPECT_EQ(Vector3Int::CeilToInt(Vector3(-0.1f, 0.9f, 2)), Vector3Int(0, 1, 2));
}

TEST(VectorIntTest, ArithmeticClampAndDistance) {
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, 4), Vector2Int(4, 6));
    EXPECT_EQ(Vector2Int(1, 2) - Vector2Int(3, 4), Vector2Int(-2, -2));
    EXPECT_EQ(Vector2Int(1, 2) * 3, Vector2Int(3, 6));
    EXPECT_EQ(Vector3Int(1, 2, 3) * Vector3Int(2, 0, -1), Vector3Int(2, 0, -3));
    EXPECT_FLOAT_EQ(Vector2Int(3, 4).magnitude(), 5.0f);
    // The difference is (0, 3, 4), so the distance is sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(Vector3Int::Distance(Vector3Int(1, 1, 1), Vector3Int(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vector2Int::Min(Vector2Int(1, 5), Vector2Int(3, 2)), Vector2Int(1, 2));
    EXPECT_EQ(Vector3Int::Max(Vector3Int(1, 5, 0), Vector3Int(3, 2, 0)), Vector3Int(3, 5, 0));
    Vector2Int v(-5, 50);
    // Clamp works in place and on each component by itself: -5 rises to 0 and 50 drops to 10.
    v.Clamp(Vector2Int(0, 0), Vector2Int(10, 10));
    EXPECT_EQ(v, Vector2Int(0, 10));
    Vector3Int w(5, -50, 3);
    w.Clamp(Vector3Int(0, 0, 0), Vector3Int(4, 10, 10));
    EXPECT_EQ(w, Vector3Int(4, 0, 3));
}

}  // namespace
