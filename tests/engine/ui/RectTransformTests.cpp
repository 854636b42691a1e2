/*
 * Checks how a UI rectangle's anchors, pivot, anchored position and size become a local rect, a
 * local position and world corners, and how screen points map back into it. The fixture hangs a
 * 400 x 200 parent right of the canvas centre; tests add children under it or the canvas, change
 * them through setters and read the results at once, without stepping the engine. Expected numbers
 * are worked by hand from the parent's edges at -200, 200, -100 and 100, so resizing the fixture
 * means working them out again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

// One row of the layout table. expectedRect is in the child's own space, with its pivot at (0, 0);
// expectedLocal is that pivot measured from the parent's pivot, the parent's centre.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expectedRect;
    Vector2 expectedLocal;
};

// A failure is reported at the lines in here, so the label is what tells the caller's check apart.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RectTransformTest : public UiTest {
protected:
    // The base SetUp goes first: root() reads the canvas object created there, which is null until
    // then.
    void SetUp() override {
        UiTest::SetUp();
        parent = MakeRect("Parent", root(), {100, 0}, {400, 200});  // local rect (-200, -100, 400, 200)
    }
    RectTransform* parent = nullptr;
};

}  // namespace

TEST_F(RectTransformTest, RectAndLocalPositionFollowAnchorsPivotAndSize) {
    // Size is the anchor span plus sizeDelta, and the pivot sits at its own fraction of the span,
    // shifted by the anchored position. For "bottom strip" the span is 400 x 0, so the size is 400
    // - 40 by 0 + 30; the pivot (0.5, 0) puts the rect's corner at (-180, 0) and the local
    // position at (0, -100 + 5).
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        {"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {0, 0, 50, 50}, {-190, -80}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 50}, {-50, -50, 50, 50}, {190, 80}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-40, 30}, {-180, 0, 360, 30}, {0, -95}},
        {"middle quarter, top-left pivot",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0, 1},
         {0, 0},
         {0, 0},
         {0, -100, 200, 100},
         {-100, 50}},
    };
    for (const RectCase& c : cases) {
        RectTransform* rt = MakeRect(c.name, parent, {0, 0}, {0, 0});
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.expectedRect.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.y, c.expectedRect.y, 1e-3f) << c.name;
        EXPECT_NEAR(r.width, c.expectedRect.width, 1e-3f) << c.name;
        EXPECT_NEAR(r.height, c.expectedRect.height, 1e-3f) << c.name;
        ExpectNear({rt->localPosition().x, rt->localPosition().y}, c.expectedLocal, c.name);
        ExpectNear(rt->anchoredPosition(), c.anchored, c.name);
    }
}

TEST_F(RectTransformTest, WorldCornersComposeTheCanvasAndNestedParents) {
    // The anchored position (10, 20) is set while the anchors are central and survives the later
    // anchor and pivot changes, so it ends up measured from the parent's bottom-left corner.
    RectTransform* rt = MakeRect("Child", parent, {10, 20}, {50, 50});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    auto corners = rt->GetWorldCorners();
    // Canvas centre (500, 1000) + parent (100, 0) + parent's bottom-left (-200, -100) + (10, 20).
    ExpectNear({corners[0].x, corners[0].y}, {410, 920}, "bottom-left");
    // Corners run clockwise from the bottom left, so code that indexes them depends on this order.
    ExpectNear({corners[1].x, corners[1].y}, {410, 970}, "top-left");
    ExpectNear({corners[2].x, corners[2].y}, {460, 970}, "top-right");
    ExpectNear({corners[3].x, corners[3].y}, {460, 920}, "bottom-right");
}

TEST_F(RectTransformTest, OffsetsMoveSingleEdges) {
    RectTransform* rt = MakeRect("Panel", parent, {0, 0}, {0, 0});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // Offsets place the rect's corners relative to the anchors: the width becomes 400 - 10 - 30
    // and the height 200 - 20 - 40. Setting the second must leave the first edge where it was,
    // which reading both back confirms.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_FLOAT_EQ(rt->rect().width, 360);
    EXPECT_FLOAT_EQ(rt->rect().height, 140);
    ExpectNear(rt->offsetMin(), {10, 20}, "offsetMin");
    ExpectNear(rt->offsetMax(), {-30, -40}, "offsetMax");
    // Left edge 10 in from the parent's, bottom edge 20 up.
    EXPECT_NEAR(rt->localPosition().x + rt->rect().xMin(), -190, 1e-3f);
    EXPECT_NEAR(rt->localPosition().y + rt->rect().yMin(), -80, 1e-3f);
}

TEST_F(RectTransformTest, InsetFromEdgeAndSizeWithCurrentAnchors) {
    RectTransform* rt = MakeRect("Bar", parent, {0, 0}, {100, 100});
    // Pinning to the top edge moves both vertical anchors to 1, whatever they were, so the bar
    // then keeps its distance from that edge.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 1);
    EXPECT_FLOAT_EQ(rt->anchorMax().y, 1);
    EXPECT_NEAR(rt->localPosition().y + rt->rect().yMax(), 90, 1e-3f);  // 10 below the top edge (100)
    EXPECT_FLOAT_EQ(rt->rect().height, 30);

    RectTransform* stretched = MakeRect("Stretched", parent, {0, 0}, {0, 0});
    stretched->SetAnchorMin({0.25f, 0});
    stretched->SetAnchorMax({0.75f, 1});
    // The anchors stay and sizeDelta makes up the difference: they span half of 400, so a width of
    // 250 needs 250 - 200 = 50.
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
    EXPECT_FLOAT_EQ(stretched->rect().width, 250);
    EXPECT_FLOAT_EQ(stretched->sizeDelta().x, 50);
}

TEST_F(RectTransformTest, ParentResizeKeepsChildrensAnchoredPositions) {
    RectTransform* badge = MakeRect("Badge", parent, {-10, -10}, {20, 20});
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetAnchoredPosition({-10, -10});
    const float before = badge->position().x;
    // The parent grows about its central pivot, so 200 more width moves its right edge by half of
    // that, from 200 to 300.
    parent->SetSizeDelta({600, 200});
    // The parent's right edge moved 100 to the right; the badge went with it at once.
    EXPECT_NEAR(badge->position().x - before, 100, 1e-3f);
    ExpectNear(badge->anchoredPosition(), {-10, -10}, "anchored");
}

TEST_F(RectTransformTest, LocalPositionWrittenFromOutsideBecomesTheAnchoredPosition) {
    RectTransform* rt = MakeRect("Moved", parent, {0, 0}, {10, 10});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetLocalPosition({30, 40, 5});
    // Reference point: the parent's bottom-left corner (-200, -100).
    ExpectNear(rt->anchoredPosition(), {230, 140}, "anchored");
    EXPECT_FLOAT_EQ(rt->anchoredPosition3D().z, 5);
}

TEST_F(RectTransformTest, ReparentingKeepsWorldOrAnchoredValuesAsAsked) {
    RectTransform* other = MakeRect("Other", root(), {-200, 300}, {100, 100});
    RectTransform* keepWorld = MakeRect("KeepWorld", parent, {15, 25}, {10, 10});
    RectTransform* keepLocal = MakeRect("KeepLocal", parent, {15, 25}, {10, 10});
    const Vector3 world = keepWorld->position();

    // The anchored position is recomputed to hold the world point: the child is at (615, 1025) and
    // the new parent's centre at (300, 1300), which leaves (315, -275).
    keepWorld->SetParent(other, true);
    EXPECT_NEAR(keepWorld->position().x, world.x, 1e-3f);
    EXPECT_NEAR(keepWorld->position().y, world.y, 1e-3f);
    ExpectNear(keepWorld->anchoredPosition(), {315, -275}, "world kept");

    keepLocal->SetParent(other, false);
    ExpectNear(keepLocal->anchoredPosition(), {15, 25}, "anchored kept");
    keepLocal->ForceUpdateRectTransforms();
    EXPECT_NEAR(keepLocal->position().x, 500 - 200 + 15, 1e-3f);
}

TEST_F(RectTransformTest, ScreenPointsMapThroughRotationAndScale) {
    RectTransform* rt = MakeRect("Turned", root(), {0, 0}, {200, 100});
    rt->SetLocalRotation(Quaternion::Euler({0, 0, 90}));
    Vector2 local;
    // A quarter turn points the local x axis up the screen, so 90 px above the centre is local
    // (90, 0), inside the half width of 100. The point 90 px to the right lands 90 from the centre
    // along local y, outside the half height of 50.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPoint(rt, Screen({0, 90}), local));
    ExpectNear(local, {90, 0}, "rotated");
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({0, 90})));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({90, 0})));

    rt->SetLocalRotation(Quaternion::Identity());
    rt->SetLocalScale({2, 2, 1});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPoint(rt, Screen({150, -60}), local));
    ExpectNear(local, {75, -30}, "scaled");
}

TEST_F(RectTransformTest, ZeroScaleOnAnyLevelMapsNothingAndNeverGivesNaN) {
    RectTransform* child = MakeRect("Child", parent, {0, 0}, {50, 50});
    for (Vector3 scale : {Vector3(0, 1, 1), Vector3(1, 0, 1), Vector3(0, 0, 0)}) {
        parent->SetLocalScale(scale);
        // Starting from 7 proves that a failed mapping still writes zeros. The tested point is the
        // child's centre, so the miss comes from the scale and not from the position.
        Vector2 local(7, 7);
        EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPoint(child, Screen({100, 0}), local));
        EXPECT_EQ(local.x, 0.0f);
        EXPECT_EQ(local.y, 0.0f);
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, Screen({100, 0})));
        for (const Vector3& c : child->GetWorldCorners()) {
            EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
        }
    }
    // A zero depth scale leaves the flat rectangle usable.
    parent->SetLocalScale({1, 1, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, Screen({100, 0})));
}

TEST_F(RectTransformTest, RectangleEdgesAreHalfOpen) {
    RectTransform* rt = MakeRect("Cell", root(), {0, 0}, {100, 100});
    // The left and bottom edges belong to the rectangle, the right and top ones do not, so two
    // cells that touch do not both claim a point on their shared edge.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({-50, -50})));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({50, 0})));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({0, 50})));
}
