/*
 * Runs the steps that turn a drawn line and a target into the ball's path, without playing a turn.
 * Screen points and a speed go through TrajectoryPass into the ball's spline, whose nodes the
 * tests then measure for course, height and end point. Other tests call the spline conversion and
 * the accuracy scatter directly, with their own points, configuration copies and fixed random
 * seeds. The fixture's record carries the start and destination that the path must join.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/physics/Physics.h"
#include "match/shot/KickControllerPhysics.h"

using namespace shot_test;

namespace {

// The shot computation on the goal and ball of the shot scene, with the local player's attacker and a
// turn's record whose screen points the test gives.
class ShotComputation : public ::testing::Test {
protected:
    void SetUp() override {
        // With the kick controller off, no turn writes to the ball's spline or the drawn line
        // between a test's steps.
        scene.kick->gameObject()->SetActive(false);
        scene.harness.Step();
        physics = engine::GameObject::Create("Physics")->AddComponent<KickControllerPhysics>();
        auto model = std::make_shared<TestModel>();
        scene.attacker->Init(model, model->LocalPlayer());
        kick = std::make_shared<KickEventData>(scene.ball->physicsController, scene.ball->splineController);
        kick->kickPosition = {0.0f, 0.115f, 10.0f};
        // A metre to the side of the start, so that a straight shot still has a sideways course to
        // check.
        kick->ballDestinationGatePlanePosition = {1.0f, 1.4f, kGoalZ};
    }

    // Writes the path of a drawn line with these screen points at a speed (m/s).
    std::vector<engine::SplineNode> Path(const std::vector<Vector2>& screen, float power) {
        // TrajectoryPass takes no points as an argument, so they are set on the line drawing
        // first. The nodes come back as a copy: a second call rewrites the same spline, yet the
        // earlier path can still be compared.
        scene.pipeline.lineDrawing->screenPoints = screen;
        kick->Power = power;
        physics->TrajectoryPass(*scene.config, *scene.attacker, *kick);
        return kick->ballSplineController()->Spline()->nodes();
    }

    // How far the path's nodes rise above the straight line from its start to its end, at most.
    static float ArcAboveChord(const std::vector<engine::SplineNode>& nodes) {
        // Goes by depth: for a path from z 10 to z 30, a node at z 20 has t = 0.5 and is compared
        // with the height halfway between the ends. Start and end must differ in z. A path that
        // never rises above the line gives 0.
        const Vector3 a = nodes.front().position, b = nodes.back().position;
        float most = 0.0f;
        for (const engine::SplineNode& n : nodes) {
            const float t = (n.position.z - a.z) / (b.z - a.z);
            most = std::max(most, n.position.y - (a.y + t * (b.y - a.y)));
        }
        return most;
    }

    static std::vector<Vector2> Vertical(int count = 8) {
        std::vector<Vector2> points;
        // Eight points run from y -500 up to 60 in steps of 80, all at x 0.
        for (int i = 0; i < count; ++i) points.emplace_back(0.0f, -500.0f + 80.0f * static_cast<float>(i));
        return points;
    }

    ShotScene scene;
    KickControllerPhysics* physics = nullptr;
    std::shared_ptr<KickEventData> kick;
};

TEST_F(ShotComputation, AStraightVerticalSwipeFliesStraightAtTheDestinationOnAnArc) {
    const std::vector<engine::SplineNode> nodes = Path(Vertical(), 25.0f);
    // Three nodes are the least that the second difference below can be taken from.
    ASSERT_GE(nodes.size(), 3u);
    const Vector3 start = kick->kickPosition, end = kick->ballDestinationGatePlanePosition;
    EXPECT_TRUE(nodes.front().position == start);
    EXPECT_NEAR(nodes.back().position.x, end.x, 1e-3f);
    EXPECT_NEAR(nodes.back().position.y, end.y, 1e-3f) << "the arc lands on the destination's height";
    EXPECT_NEAR(nodes.back().position.z, end.z, 1e-3f);
    // No sideways bend: every node on the straight course over the ground; the heights on one parabola
    // over equal times.
    for (const engine::SplineNode& n : nodes) {
        const float t = (n.position.z - start.z) / (end.z - start.z);
        EXPECT_NEAR(n.position.x, start.x + t * (end.x - start.x), 1e-3f);
    }
    const std::size_t n = nodes.size();
    // On a parabola sampled at equal times this value is constant: heights 0, -1, -4, -9 give -2
    // for either run of three. Gravity shows as its negative sign, and an uneven time step or a
    // kink would make it vary.
    const float secondDifference = nodes[2].position.y - 2.0f * nodes[1].position.y + nodes[0].position.y;
    for (std::size_t i = 2; i < n; ++i)
        EXPECT_NEAR(nodes[i].position.y - 2.0f * nodes[i - 1].position.y + nodes[i - 2].position.y,
                    secondDifference, 1e-3f);
    EXPECT_LT(secondDifference, 0.0f) << "it drops";
    // No stroke was drawn, so the line's width is 0; the optional must still be filled with it.
    EXPECT_EQ(kick->curveWidth, std::optional<float>(0.0f)) << "the drawn line's width";
    EXPECT_GT(kick->topMostPointNormalizedOnCurve, 0.0f);
    EXPECT_LE(kick->topMostPointNormalizedOnCurve, 1.0f);
}

TEST_F(ShotComputation, TheFastestShotUsesTheStrongOffsetAndTheFlatterArc) {
    // The range is in km/h while the record's power is in m/s, hence the division by 3.6 below.
    const engine::Vector2 range = scene.config->Kick().SpeedRange();
    const float slowArc = ArcAboveChord(Path(Vertical(), range.x / 3.6f));
    // The field holds the value of the last pass, so it has to be read before the fast shot is
    // computed.
    EXPECT_NEAR(physics->increaseHeightArcByOpposingGravity, scene.config->Curve().minGravityCompesationY,
                1e-4f);
    const float fastArc = ArcAboveChord(Path(Vertical(), range.y / 3.6f));
    EXPECT_NEAR(physics->increaseHeightArcByOpposingGravity, -5.5f, 1e-4f);
    EXPECT_LT(fastArc, slowArc);
    // The arc is flatter for the fast shot, but it must not vanish.
    EXPECT_GT(fastArc, 0.0f);
}

TEST_F(ShotComputation, ABendingSwipeBendsThePathToItsSide) {
    std::vector<Vector2> right;
    for (int i = 0; i < 9; ++i) {
        // Nine points with t from 0 to 1: the middle one, at i = 4, is 200 px to the right at y
        // -150, and both ends are back at about x 0.
        const float t = static_cast<float>(i) / 8.0f;
        right.emplace_back(200.0f * std::sin(t * 3.14159265f), -500.0f + 700.0f * t);
    }
    const std::vector<engine::SplineNode> nodes = Path(right, 25.0f);
    const Vector3 start = kick->kickPosition, end = kick->ballDestinationGatePlanePosition;
    const engine::SplineNode& middle = nodes[nodes.size() / 2];
    // The destination is itself to the right, so the bend is measured against the straight course
    // at the same depth, not against x 0.
    const float t = (middle.position.z - start.z) / (end.z - start.z);
    EXPECT_GT(middle.position.x, start.x + t * (end.x - start.x) + 0.2f) << "out to the right on the way";
}

TEST_F(ShotComputation, ShortLinesStillMakeAPath) {
    struct Case {
        const char* name;
        std::vector<Vector2> screen;
        float power;
    };
    // Each case takes away something the calculation could divide by or index: points, a bend
    // between the ends, the length of the chord, or the speed.
    for (const Case& c :
         {Case{"no points", {}, 25.0f}, Case{"two points", {{0, -400}, {10, 200}}, 25.0f},
          Case{"ends that meet", {{0, 0}, {50, 100}, {0, 0}}, 25.0f}, Case{"no speed", Vertical(), 0.0f}}) {
        SCOPED_TRACE(c.name);
        const std::vector<engine::SplineNode> nodes = Path(c.screen, c.power);
        ASSERT_GE(nodes.size(), 3u);
        for (const engine::SplineNode& n : nodes) {
            // A division by a zero chord or a zero speed would show up here as an infinity or a
            // NaN.
            EXPECT_TRUE(std::isfinite(n.position.x) && std::isfinite(n.position.y) &&
                        std::isfinite(n.position.z));
            EXPECT_TRUE(std::isfinite(n.direction.x) && std::isfinite(n.direction.y));
        }
        EXPECT_NEAR(nodes.back().position.z, kGoalZ, 1e-3f);
        EXPECT_NEAR(nodes.back().position.x, 1.0f, 1e-3f) << "straight at the destination";
    }
    // A speed of 0 flies like the slowest shot of the range.
    const float slowest = scene.config->Kick().SpeedRange().x / 3.6f;
    const std::vector<engine::SplineNode> still = Path(Vertical(), 0.0f);
    const std::vector<engine::SplineNode> slow = Path(Vertical(), slowest);
    ASSERT_EQ(still.size(), slow.size());
    // Compared exactly, not within a tolerance: both runs must go through the same calculation
    // with the same speed.
    for (std::size_t i = 0; i < still.size(); ++i) EXPECT_TRUE(still[i].position == slow[i].position);
}

TEST_F(ShotComputation, ThePathEndsAtTheFirstPointPastTheGoalPlane) {
    // The goal plane lies between the points at z 20 and z 31, so 31 is the first one past it and
    // 40 must go.
    std::vector<Vector3> points{{0, 0, 0}, {0, 1, 10}, {0, 2, 20}, {0, 1.5f, 31}, {0, 1, 40}};
    engine::Spline& spline = *kick->ballSplineController()->Spline();
    const int top = physics->ApplyBezierToSplineAndReturnTopMostPointIndex(spline, points, kGoalZ);
    EXPECT_EQ(spline.nodeCount(), 4) << "the point beyond the plane is kept, the rest dropped";
    // The highest point, y 2, has index 2.
    EXPECT_EQ(top, 2);
    // A node's direction is a position, not an offset, so the tangent's length is its distance
    // from the node.
    for (const engine::SplineNode& n : spline.nodes())
        EXPECT_NEAR((n.direction - n.position).magnitude(), physics->splineTangetDirectionScale, 0.03f);
    const std::vector<Vector3> underground{{0, -1, 0}, {0, -1, 10}, {0, -2, 20}};
    // The heights are all below 0, with the first two equal at -1; the index must still be a valid
    // one, here the first.
    EXPECT_EQ(physics->ApplyBezierToSplineAndReturnTopMostPointIndex(spline, underground, kGoalZ), 0);
}

TEST_F(ShotComputation, TheScatterStaysOnTheGoalPlaneAndWithinTheTouchLimits) {
    // A copy of the configuration, so the larger scatter does not reach the scene's own. The
    // multiplier of 12 throws the points far enough for the limits to matter.
    auto wild = std::make_shared<ConfigMain>(*scene.config);
    wild->configKick.accuracyDeflectionMultiplier = 12.0f;
    // A fixed seed makes the 200 draws the same on each run.
    engine::RandomSource random(7u);
    const Vector3 corner(3.3f, 2.1f, 29.975f);
    bool movedX = false, movedY = false;
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = physics->AccuracyPass(corner, *scene.attacker, *wild, random);
        EXPECT_EQ(p.z, corner.z);
        EXPECT_GE(p.x, scene.gates->TouchLeftLimit->position().x - 1e-5f);
        EXPECT_LE(p.x, scene.gates->TouchRightLimit->position().x + 1e-5f);
        EXPECT_GE(p.y, scene.gates->TouchBottomLimit->position().y - 1e-5f);
        EXPECT_LE(p.y, scene.gates->TouchTopLimit->position().y + 1e-5f);
        // Without these two flags, a pass that returned its input unchanged would satisfy the
        // limits as well.
        movedX = movedX || p.x != corner.x;
        movedY = movedY || p.y != corner.y;
    }
    EXPECT_TRUE(movedX && movedY);
}

TEST_F(ShotComputation, PerfectAccuracyHitsTheAimPoint) {
    auto perfect = std::make_shared<ConfigMain>(*scene.config);
    // The curve is 1 over its whole length, which brings the deflection down to 0. That is why the
    // loop can ask for the exact aim point whatever the random source yields.
    perfect->configKick.accuracyIncreaseCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::RandomSource random(11u);
    const Vector3 aim(-1.2f, 0.8f, 29.975f);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(physics->AccuracyPass(aim, *scene.attacker, *perfect, random) == aim);
    EXPECT_EQ(perfect->Kick().GetAccuracyDeflection(0.3f), 0.0f);
}

TEST_F(ShotComputation, ABotsPathFollowsItsSimulatedSwipe) {
    auto* bot = engine::GameObject::Create("Bot")->AddComponent<StandInBot>();
    bot->config = scene.config;
    bot->Init(scene.attacker->matchModel, scene.attacker->playerModel);
    kick->Power = 25.0f;
    kick->initialTargetPosition = {-2.0f, 1.0f, kGoalZ};
    kick->ballDestinationGatePlanePosition = {-2.0f, 1.0f, kGoalZ};
    // No screen points are written beforehand: the bot is asked for its curve instead, which
    // curveRequests counts.
    physics->TrajectoryPass(*scene.config, *bot, *kick);
    EXPECT_EQ(bot->curveRequests, 1);
    const auto& nodes = kick->ballSplineController()->Spline()->nodes();
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_NEAR(nodes.back().position.x, -2.0f, 1e-3f);
    // The player's path above stores a width in this field, so an empty one shows that the bot's
    // path does not take over the drawn line's.
    EXPECT_FALSE(kick->curveWidth.has_value()) << "the bot's curve width is set by its swipe, not here";
}

}  // namespace
