/*
 * Checks that a spline component turns control points into nodes and writes sampled positions into
 * a line renderer. Each edit of the control points is expected to show in the line at once,
 * without stepping a frame. The handle calculation is also tested by itself, as a static function
 * that needs no scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/MathAsserts.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/LineSpline.h"
#include "engine/testing/Harness.h"

using namespace engine;
using mathtest::Near;

namespace {

// Puts the line and the spline on one object and links them before any point is added, since the
// spline draws into the line it was given.
struct LineScene {
    LineScene() {
        GameObject* go = GameObject::Create("Stroke");
        line = go->AddComponent<LineRenderer>();
        stroke = go->AddComponent<LineSpline>();
        stroke->lineRenderer = line;
        stroke->samplesPerSegment = 4;
    }
    // A member, so it is built before the constructor body creates the object and outlives the use
    // of both raw pointers.
    engine::testing::Harness harness;
    LineRenderer* line = nullptr;
    LineSpline* stroke = nullptr;
};

TEST(LineSpline, EveryControlPointIsANodeAndEachSegmentASetNumberOfPositions) {
    LineScene scene;
    EXPECT_EQ(scene.line->positionCount(), 0);
    scene.stroke->AddControlPoint({0, 0, 5});
    EXPECT_EQ(scene.line->positionCount(), 1) << "one point draws one position";
    scene.stroke->AddControlPoint({1, 2, 5});
    scene.stroke->AddControlPoint({3, 2, 5});
    ASSERT_EQ(scene.stroke->spline()->nodeCount(), 3);
    // Two segments of four samples plus the closing point give nine positions, so the control
    // points sit at 0, 4 and 8.
    ASSERT_EQ(scene.line->positionCount(), 2 * 4 + 1);
    // The line passes through every control point, at the start of each segment's samples.
    EXPECT_TRUE(Near(scene.line->GetPosition(0), {0, 0, 5}, 1e-5f));
    EXPECT_TRUE(Near(scene.line->GetPosition(4), {1, 2, 5}, 1e-5f));
    EXPECT_TRUE(Near(scene.line->GetPosition(8), {3, 2, 5}, 1e-5f));
    scene.stroke->ClearControlPoints();
    EXPECT_EQ(scene.line->positionCount(), 0);
    EXPECT_EQ(scene.stroke->spline()->nodeCount(), 0);
}

TEST(LineSpline, AutomaticHandlesFollowTheNeighboursChord) {
    // The neighbours of the middle point span (3, 3, 0), so its handle offset is (0.5, 0.5, 0).
    const std::vector<SplineNode> nodes = LineSpline::AutomaticNodes({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}});
    ASSERT_EQ(nodes.size(), 3u);
    // The middle handle lies along the chord of its neighbours, a sixth of it; the ends point at their one
    // neighbour, a third of the way.
    EXPECT_TRUE(Near(nodes[1].direction - nodes[1].position, Vector3(3, 3, 0) / 6.0f, 1e-5f));
    EXPECT_TRUE(Near(nodes[0].direction, {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(nodes[2].inverseDirection(), {3, 2, 0}, 1e-5f));
    // Two points make a straight segment at an even pace.
    const std::vector<SplineNode> pair = LineSpline::AutomaticNodes({{0, 0, 0}, {0, 3, 0}});
    EXPECT_TRUE(Near(pair[0].direction, {0, 1, 0}, 1e-5f));
    EXPECT_TRUE(Near(pair[1].inverseDirection(), {0, 2, 0}, 1e-5f));
}

TEST(LineSpline, PositionsAreInWorldSpaceAndTheLineWorksOnAHiddenObject) {
    LineScene scene;
    scene.line->gameObject()->transform()->SetPosition({10, 0, 0});
    scene.line->gameObject()->SetActive(false);
    // The points are local to the object: with it at x = 10, local (0, 1, 0) is drawn at (10, 1,
    // 0). The object is inactive by now, so the update can't depend on a frame callback.
    scene.stroke->SetControlPoints({{0, 0, 0}, {0, 1, 0}});
    ASSERT_EQ(scene.line->positionCount(), 5);
    EXPECT_TRUE(Near(scene.line->GetPosition(0), {10, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(scene.line->GetPosition(4), {10, 1, 0}, 1e-5f));
}

}  // namespace
