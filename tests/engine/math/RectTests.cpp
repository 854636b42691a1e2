/*
 * Pins the half-open rule of the float and integer rectangles, where min edges belong to a rect
 * and max edges do not, and checks which values stay fixed when an edge, the centre or the size is
 * set. Normalized coordinates are checked in both directions, including input outside the range.
 * The tests that call setters chain them on one rect, so each expectation depends on the calls
 * before it.
 */
#include <gtest/gtest.h>

#include "MathAsserts.h"
#include "engine/math/Rect.h"

using engine::Rect;
using engine::RectInt;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using mathtest::Near;

namespace {

TEST(RectTest, ContainsIncludesTheMinEdgesAndExcludesTheMaxEdges) {
    const Rect rect(0, 0, 10, 5);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true},      {{5, 2}, true},      {{9.999f, 4.999f}, true}, {{10, 2}, false},
        {{5, 5}, false},     {{10, 5}, false},    {{-0.001f, 2}, false},    {{5, -0.001f}, false},
        {{0, 4.999f}, true}, {{9.999f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(rect.Contains(c.point), c.inside);
        // A z far outside the rect must not change the answer, because the Vector3 overload looks
        // at x and y only.
        EXPECT_EQ(rect.Contains(Vector3(c.point.x, c.point.y, 123)), c.inside);
    }
    // Two rects sharing an edge never both hold a point on it.
    const Rect right(10, 0, 10, 5);
    EXPECT_FALSE(rect.Contains(Vector2(10, 1)));
    EXPECT_TRUE(right.Contains(Vector2(10, 1)));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
    const Rect rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(rect.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(rect.Overlaps(Rect(10, 0, 5, 5)));   // touching edge
    EXPECT_FALSE(rect.Overlaps(Rect(0, -5, 10, 5)));  // touching edge below
    EXPECT_FALSE(rect.Overlaps(Rect(20, 20, 1, 1)));
}

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
    Rect rect = Rect::MinMaxRect(1, 2, 11, 22);
    EXPECT_EQ(rect.width, 10.0f);
    EXPECT_EQ(rect.height, 20.0f);
    EXPECT_TRUE(Near(rect.center(), {6, 12}));
    // Moving xMin from 1 to 3 holds xMax at 11, so the width shrinks from 10 to 8.
    rect.SetXMin(3);
    EXPECT_EQ(rect.xMax(), 11.0f);
    EXPECT_EQ(rect.width, 8.0f);
    rect.SetYMax(30);
    EXPECT_EQ(rect.yMin(), 2.0f);
    EXPECT_EQ(rect.height, 28.0f);
    // The size stays 8 by 28, so min lands half of it below the new centre, at (-4, -14).
    rect.SetCenter(Vector2(0, 0));
    EXPECT_TRUE(Near(rect.min(), {-4, -14}));
    EXPECT_TRUE(Near(rect.size(), {8, 28}));
    rect.SetPosition(Vector2(1, 1));
    EXPECT_TRUE(Near(rect.max(), {9, 29}));
    // SetMin holds max and grows the size to 9 by 29, while SetPosition above moved both corners
    // and SetSize below holds min.
    rect.SetMin(Vector2(0, 0));
    EXPECT_TRUE(Near(rect.max(), {9, 29}));
    rect.SetSize(Vector2(2, 3));
    EXPECT_TRUE(Near(rect.max(), {2, 3}));
}

TEST(RectTest, NormalizedCoordinatesRoundTripAndClamp) {
    const Rect rect(10, 20, 100, 50);
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(rect, Vector2(0.5f, 0.2f)), {60, 30}));
    // The factors are clamped to 0..1 first, so 2 and -1 act as 1 and 0: 10 + 1 * 100 = 110 and 20
    // + 0 * 50 = 20.
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(rect, Vector2(2, -1)), {110, 20}));
    EXPECT_TRUE(Near(Rect::PointToNormalized(rect, Vector2(60, 30)), {0.5f, 0.2f}));
    EXPECT_TRUE(Near(Rect::PointToNormalized(rect, Vector2(0, 100)), {0, 1}));
    // A rect without extent would divide zero by zero, so the expected answer is 0 rather than
    // NaN.
    EXPECT_TRUE(Near(Rect::PointToNormalized(Rect(5, 5, 0, 0), Vector2(5, 5)), {0, 0}));
}

TEST(RectIntTest, ContainsAndOverlapsWithExclusiveMax) {
    RectInt rect(0, 0, 3, 3);
    EXPECT_TRUE(rect.Contains(Vector2Int(0, 0)));
    EXPECT_TRUE(rect.Contains(Vector2Int(2, 2)));
    EXPECT_FALSE(rect.Contains(Vector2Int(3, 0)));
    EXPECT_FALSE(rect.Contains(Vector2Int(0, 3)));
    EXPECT_TRUE(rect.Overlaps(RectInt(2, 2, 2, 2)));
    EXPECT_FALSE(rect.Overlaps(RectInt(3, 0, 2, 2)));
    rect.SetXMin(1);
    EXPECT_EQ(rect.width, 2);
    EXPECT_EQ(rect.xMax(), 3);
    // The centre of an integer rect is fractional: 1 + 2 / 2 = 2 and 0 + 3 / 2 = 1.5.
    EXPECT_TRUE(Near(rect.center(), {2, 1.5f}));
    EXPECT_EQ(rect.max(), Vector2Int(3, 3));
}

}  // namespace
