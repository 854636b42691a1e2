/*
 * Checks rays, axis-aligned boxes and planes with numbers small enough to work out by hand. Rays
 * normalise their direction, so the distances from box and plane queries are true lengths along
 * the ray. The ray-box cases form a table run through both overloads, while the bounds test
 * changes one box step by step, so its later expectations depend on the calls above them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathAsserts.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Ray2D;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

TEST(RayTest, DirectionIsNormalisedOnConstruction) {
    Ray ray(Vector3(1, 0, 0), Vector3(0, 0, 10));
    EXPECT_TRUE(Near(ray.direction(), Vector3::Forward()));
    EXPECT_TRUE(Near(ray.GetPoint(2.5f), {1, 0, 2.5f}));
    ray.SetDirection(Vector3(0, -3, 0));
    EXPECT_TRUE(Near(ray.direction(), Vector3::Down()));
    // (3, 4) has length 5 and becomes (0.6, 0.8), so 5 units on from (1, 1) is (4, 5).
    Ray2D ray2(Vector2(1, 1), Vector2(3, 4));
    EXPECT_TRUE(Near(ray2.GetPoint(5), {4, 5}));
    // A zero direction cannot be normalised; it stays zero instead of becoming NaN.
    EXPECT_EQ(Ray(Vector3::Zero(), Vector3::Zero()).direction(), Vector3::Zero());
}

TEST(BoundsRayTest, IntersectRayTable) {
    const Bounds box(Vector3::Zero(), Vector3(2, 2, 2));  // -1..1 on every axis
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // Straight on, the way from x = -5 to the face at -1 is 4. On the diagonal, (-3, -3, -3) to
    // (-1, -1, -1) is 2 on each axis, so sqrt(12). A start inside or on a face hits at 0, even
    // when pointing outward.
    const Case cases[] = {
        {"straight on", {-5, 0, 0}, {1, 0, 0}, true, 4},
        {"pointing away", {-5, 0, 0}, {-1, 0, 0}, false, 0},
        {"from inside", {0.5f, 0, 0}, {0, 1, 0}, true, 0},
        {"parallel outside the slab", {-5, 2, 0}, {1, 0, 0}, false, 0},
        {"parallel inside the slab", {-5, 0.5f, 0.5f}, {1, 0, 0}, true, 4},
        {"grazing the top face", {-5, 1, 0}, {1, 0, 0}, true, 4},
        {"diagonal to a corner", {-3, -3, -3}, {1, 1, 1}, true, std::sqrt(12.0f)},
        {"passing beside", {-5, 0, 3}, {1, 0, 0.1f}, false, 0},
        {"box behind", {5, 5, 5}, {1, 1, 1}, false, 0},
        {"from the face outward", {1, 0, 0}, {1, 0, 0}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1;
        Ray ray(c.origin, c.direction);
        EXPECT_EQ(box.IntersectRay(ray, &distance), c.hit);
        // The distance is checked for hits only; the 0 in the other rows is filler.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
        EXPECT_EQ(box.IntersectRay(ray), c.hit);
    }
}

TEST(BoundsTest, GrowsContainsAndMeasures) {
    Bounds box(Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_TRUE(Near(box.min(), {0, 0, 0}));
    EXPECT_TRUE(Near(box.max(), {2, 2, 2}));
    EXPECT_TRUE(box.Contains(Vector3(2, 2, 2)));  // faces are inside
    EXPECT_TRUE(box.Contains(Vector3(0, 1, 1)));
    EXPECT_FALSE(box.Contains(Vector3(2.001f, 1, 1)));
    // Growing works per axis: x drops to -2 and z rises to 5, while y already fits.
    box.Encapsulate(Vector3(-2, 1, 5));
    EXPECT_TRUE(Near(box.min(), {-2, 0, 0}));
    EXPECT_TRUE(Near(box.max(), {2, 2, 5}));
    // This box spans 9.5 to 10.5 in y and -0.5 to 0.5 in z, so it also lowers min z to -0.5, which
    // the next check of min relies on.
    box.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(box.max(), {2, 10.5f, 5}));
    // The amount is added to the full size, so each face moves out by half of it, here 1.
    box.Expand(2);
    EXPECT_TRUE(Near(box.min(), {-3, -1, -1.5f}));
    box.SetMinMax(Vector3(0, 0, 0), Vector3(4, 2, 6));
    EXPECT_TRUE(Near(box.center, {2, 1, 3}));
    EXPECT_TRUE(Near(box.size(), {4, 2, 6}));
    EXPECT_TRUE(Near(box.ClosestPoint(Vector3(10, 1, -5)), {4, 1, 0}));
    EXPECT_TRUE(Near(box.ClosestPoint(Vector3(1, 1, 1)), {1, 1, 1}));
    // The closest point is (4, 1, 0), so the squared distance is 3 * 3 + 4 * 4 = 25.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(7, 1, -4)), 25.0f);
    EXPECT_EQ(box.SqrDistance(Vector3(1, 1, 1)), 0.0f);
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(5, 1, 3), Vector3(2, 2, 2))));  // touching at x = 4
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(5.5f, 1, 3), Vector3(2, 2, 2))));
}

TEST(PlaneTest, ConstructionSidesAndRaycast) {
    // The normal is scaled to length 1 and distance is minus its dot product with the point, hence
    // -2. The signed distance of a point is then y - 2.
    Plane ground(Vector3(0, 5, 0), Vector3(0, 2, 0));  // y = 2, normal up
    EXPECT_TRUE(Near(ground.normal, Vector3::Up()));
    EXPECT_FLOAT_EQ(ground.distance, -2.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(4, 5, 4)), 3.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 3, 0)));
    EXPECT_FALSE(ground.GetSide(Vector3(0, 1, 0)));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane(Vector3(7, -3, 1)), {7, 2, 1}));

    // Three points: the normal follows Cross(b - a, c - a), which for these is +z.
    Plane wall(Vector3(0, 0, 4), Vector3(1, 0, 4), Vector3(0, 1, 4));
    EXPECT_TRUE(Near(wall.normal, Vector3::Forward()));
    EXPECT_NEAR(wall.GetDistanceToPoint(Vector3(3, 3, 4)), 0.0f, 1e-6f);

    float enter = -1;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::Down()), enter));
    EXPECT_FLOAT_EQ(enter, 8.0f);
    // A miss still writes enter: negative when the plane lies behind the ray, 0 when the ray runs
    // parallel to it.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::Up()), enter));
    EXPECT_FLOAT_EQ(enter, -8.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::Right()), enter));
    EXPECT_EQ(enter, 0.0f);
    // Dropping 1 in y at 45 degrees takes sqrt(2) along the normalised ray.
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 3, 0), Vector3(1, -1, 0)), enter));
    EXPECT_NEAR(enter, std::sqrt(2.0f), 1e-5f);
}

}  // namespace
