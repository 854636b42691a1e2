/*
 * Checks the shape-against-shape maths on plain Shape values, with no game objects or physics step
 * involved. Small builders fill in the fields that one kind of shape needs and leave the rest at
 * their defaults, and the tests hand the results straight to Measure, SweepShape or Raycast. The
 * expected numbers follow from the sizes and positions written in each case, so a change to a
 * builder shifts the results of the tests that use it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/Geometry.h"

using namespace engine;
using namespace engine::geometry;

namespace {

Shape Ball(Vector3 centre, float radius) {
    Shape s;
    s.kind = ShapeKind::Point;
    s.a = centre;
    s.radius = radius;
    return s;
}

Shape Capsule(Vector3 from, Vector3 to, float radius) {
    Shape s;
    s.kind = ShapeKind::Segment;
    s.a = from;
    s.b = to;
    s.radius = radius;
    return s;
}

// The turn is stored as three rotated unit axes and the half sizes run along them, so a 2 m cube
// has half {1, 1, 1} whatever its rotation.
Shape Box(Vector3 centre, Vector3 half, Quaternion rotation = Quaternion::Identity()) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.a = centre;
    s.half = half;
    s.axes[0] = rotation * Vector3::Right();
    s.axes[1] = rotation * Vector3::Up();
    s.axes[2] = rotation * Vector3::Forward();
    return s;
}

// Sets nothing but the kind, so the plane comes from the Shape defaults; the ground cases need
// that to be y = 0 with the normal up.
Shape Ground() {
    Shape s;
    s.kind = ShapeKind::HalfSpace;
    return s;
}

struct MeasureCase {
    const char* name;
    Shape a, b;
    float distance;  // signed gap between the surfaces
    Vector3 normal;  // from b towards a
};

void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class MeasureTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTest, GapAndNormalBothWays) {
    const MeasureCase& c = GetParam();
    Proximity p = Measure(c.a, c.b);
    EXPECT_NEAR(p.distance, c.distance, 1e-4f);
    EXPECT_NEAR(p.normal.x, c.normal.x, 1e-3f);
    EXPECT_NEAR(p.normal.y, c.normal.y, 1e-3f);
    EXPECT_NEAR(p.normal.z, c.normal.z, 1e-3f);
    // The half-space appears only as the second shape, so its cases end before the swapped call.
    if (c.b.kind == ShapeKind::HalfSpace) return;
    // Swapping the arguments must keep the gap and flip the normal, because the normal points from
    // the second shape towards the first.
    Proximity back = Measure(c.b, c.a);
    EXPECT_NEAR(back.distance, c.distance, 1e-4f);
    EXPECT_EQ(back.normal, -p.normal);
}

const float kRoot2 = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Pairs, MeasureTest,
    ::testing::Values(
        MeasureCase{"balls apart", Ball({3, 0, 0}, 1), Ball({0, 0, 0}, 1), 1.0f, {1, 0, 0}},
        MeasureCase{"ball on capsule side",
                    Ball({0, 1, 2}, 0.5f),
                    Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
                    1.0f,
                    {0, 0, 1}},
        MeasureCase{"ball beyond capsule end",
                    Ball({0, 4, 0}, 0.5f),
                    Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
                    1.0f,
                    {0, 1, 0}},
        MeasureCase{"ball off box corner", Ball({2, 2, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), kRoot2 - 0.1f,
                    Vector3(1, 1, 0) / kRoot2},
        MeasureCase{
            "ball centre inside box", Ball({0, 0.8f, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), -0.3f, {0, 1, 0}},
        MeasureCase{"crossed capsules",
                    Capsule({-1, 1, 0}, {1, 1, 0}, 0.1f),
                    Capsule({0, -1, -1}, {0, -1, 1}, 0.1f),
                    1.8f,
                    {0, 1, 0}},
        MeasureCase{"capsule over box",
                    Capsule({-3, 2, 0}, {3, 2, 0}, 0.5f),
                    Box({0, 0, 0}, {1, 1, 1}),
                    0.5f,
                    {0, 1, 0}},
        MeasureCase{"boxes apart", Box({3, 0, 0}, {1, 1, 1}), Box({0, 0, 0}, {1, 1, 1}), 1.0f, {1, 0, 0}},
        MeasureCase{"turned box overlapping",
                    Box({2, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0)),
                    Box({0, 0, 0}, {1, 1, 1}),
                    1.0f - kRoot2,
                    {1, 0, 0}},
        MeasureCase{"box on ground",
                    Box({0, 0.9f, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)),
                    Ground(),
                    0.9f - kRoot2,
                    {0, 1, 0}},
        MeasureCase{
            "tilted capsule above ground", Capsule({0, 1, 0}, {1, 3, 0}, 0.25f), Ground(), 0.75f, {0, 1, 0}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so the
        // spaces go.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(SweepTest, FirstTouchAlongTheMove) {
    // A ball of 0.1 m moving 2 m along z towards a post 0.05 m thick at z = 1.
    Shape post = Capsule({0, -1, 1}, {0, 1, 1}, 0.05f);
    // The result is a fraction of the move, not metres. The surfaces meet when the centre is 0.1 +
    // 0.05 short of the post, at z = 0.85, so before is 0.425 and the check multiplies it by the 2
    // m length.
    Sweep hit = SweepShape(Ball({0, 0, 0}, 0.1f), {0, 0, 2}, post);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.before * 2.0f, 0.85f, 1e-5f);
    EXPECT_EQ(hit.contact.normal, Vector3(0, 0, -1));
    // An offset of 0.2 is more than the two radii together, 0.15.
    EXPECT_FALSE(SweepShape(Ball({0.2f, 0, 0}, 0.1f), {0, 0, 2}, post).hit) << "passes beside it";
    // At z = 0.9 the shapes already overlap by 0.05, so the hit comes at the very start of the
    // move.
    Sweep touching = SweepShape(Ball({0, 0, 0.9f}, 0.1f), {0, 0, 2}, post);
    EXPECT_TRUE(touching.hit);
    EXPECT_EQ(touching.before, 0.0f) << "already touching";
    // Surfaces that only meet do not count when a real overlap is asked for: the hit comes just after.
    Sweep overlap = SweepShape(Ball({0, 0, 0.85f}, 0.1f), {0, 0, 2}, post, -1e-6f);
    ASSERT_TRUE(overlap.hit);
    EXPECT_GT(overlap.before, 0.0f);
    EXPECT_LT(overlap.before * 2.0f, 1e-4f);
}

TEST(RaycastShapeTest, MissesFromInsideAndBeyondItsLength) {
    float distance = 0.0f;
    Vector3 normal;
    Shape box = Box({0, 0, 10}, {1, 1, 1});
    // The near face is at z = 9, which also makes the 8.9 ray below fall just short.
    ASSERT_TRUE(Raycast(box, Vector3::Zero(), Vector3::Forward(), 100.0f, distance, normal));
    EXPECT_NEAR(distance, 9.0f, 1e-5f);
    EXPECT_EQ(normal, Vector3::Back());
    EXPECT_FALSE(Raycast(box, Vector3::Zero(), Vector3::Forward(), 8.9f, distance, normal));
    // A ray that starts inside the box does not report the far face on its way out.
    EXPECT_FALSE(Raycast(box, {0, 0, 10}, Vector3::Forward(), 100.0f, distance, normal));
    EXPECT_FALSE(Raycast(box, Vector3::Zero(), Vector3::Back(), 100.0f, distance, normal));
}

}  // namespace
