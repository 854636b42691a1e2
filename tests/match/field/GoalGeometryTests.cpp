/*
 * Checks how a built goal judges a ball against its frame, maps aim points to grid anchors and
 * finds bot targets. The first tests use a small hand-made goal whose expected numbers can be
 * worked out on paper; later ones put similar questions to the shipped goal. In both, GoalBuilder
 * turns data into a GatesController inside a running engine harness, and the controller hands out
 * the AfterLineTrigger that judges the ball. A last table feeds bad JSON to the builder's reader
 * and checks the reason it gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"
#include "match/MatchLayers.h"
#include "match/field/AfterLineTrigger.h"
#include "match/field/AfterLineTriggerDebuggerEditor.h"
#include "match/field/GatesController.h"
#include "scenes/match/GoalBuilder.h"

namespace {

using engine::Vector3;
using Quadrant = AnchorType::Quadrant;

constexpr float kGoalZ = 30.0f;

// A goal of the shipped size with a small grid: three anchors on one row, 1 m apart, the first untagged.
GoalBuilder::Data SmallGoal() {
    GoalBuilder::Data data;
    data.center = {0.0f, 0.0f, kGoalZ};
    // This variant keeps its defaults, the standard size whose posts and crossbar the resolve
    // cases below count on.
    data.variants.push_back({});
    GoalBuilder::Variant second;
    second.name = "Goal_Small";
    second.width = 5.0f;
    data.variants.push_back(second);
    // Column, row, x, y, then the tag: rating without a wall, rating with a wall, side. The two
    // tagged anchors share the first rating but differ in the second, which lets a test tell the
    // two lookups apart.
    data.anchors = {{0, 1, 0.0f, 1.0f, std::nullopt},
                    {1, 1, 1.0f, 1.0f, GoalBuilder::AnchorTag{7, 4, Quadrant::Right}},
                    {2, 1, 2.0f, 1.0f, GoalBuilder::AnchorTag{7, 9, Quadrant::Right}}};
    return data;
}

class GoalGeometry : public ::testing::Test {
protected:
    // Declared before gates, so the engine is running when the goal's objects are created; members
    // are initialised in this order.
    engine::testing::Harness harness{0.02f};
    GatesController* gates = GoalBuilder::Build(SmallGoal());
};

struct ResolveCase {
    const char* name;
    Vector3 ball;
    PositionResolve expected;
};

// The goal of the standard size: posts' inner sides at x = +-3.66, crossbar at 2.44, goal plane z = 30.
const ResolveCase kResolveCases[] = {
    {"OnTheGoalPlaneIsBeforeTheLine", {0.0f, 1.0f, kGoalZ}, PositionResolve::BeforeLine},
    {"InFrontOfTheLine", {0.0f, 1.0f, kGoalZ - 0.5f}, PositionResolve::BeforeLine},
    {"TenCentimetresInsideTheLeftPostTouchesIt", {-3.56f, 1.0f, kGoalZ + 0.1f}, PositionResolve::Undefined},
    {"TwelveCentimetresInsideTheLeftPostScores", {-3.54f, 1.0f, kGoalZ + 0.1f}, PositionResolve::Score},
    {"TwelveCentimetresOutsideTheLeftPostMisses", {-3.78f, 1.0f, kGoalZ + 0.1f}, PositionResolve::Miss},
    {"InsideThePostsButOnTheCrossbar", {0.0f, 2.4f, kGoalZ + 0.1f}, PositionResolve::Undefined},
    {"OverTheCrossbarMisses", {0.0f, 2.6f, kGoalZ + 0.1f}, PositionResolve::Miss},
    {"WideOfTheRightPostMisses", {4.0f, 1.0f, kGoalZ + 0.1f}, PositionResolve::Miss},
};

class GoalLineResolve : public GoalGeometry, public ::testing::WithParamInterface<ResolveCase> {};

// The ball counts with its radius, not as a point. Against the left post at -3.66 a centre at
// -3.56 is 10 cm away and touches, while one at -3.54 is 12 cm away and clears it, so the radius
// lies between those two. Contact gives Undefined, neither a goal nor a miss.
TEST_P(GoalLineResolve, ResolvesTheBallAgainstTheFrame) {
    ASSERT_NE(gates->AfterLineTrigger(), nullptr);
    EXPECT_EQ(gates->AfterLineTrigger()->GetPositionResolveWithRadius(GetParam().ball), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoalLineResolve, ::testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalGeometry, AnAimPointRecordsTheAnchorCloserThanTheThreshold) {
    // Left of the first anchor, away from the others; the untagged one is recorded like any other.
    EXPECT_EQ(gates->GetAnchorForShootingDestination({-0.64f, 1.0f, kGoalZ}), engine::Vector2Int(0, 1));
    // Both aims share the anchor's y and z, so the distance is just the x offset: 0.64 m is
    // accepted and 0.65 m is already too far.
    EXPECT_FALSE(gates->GetAnchorForShootingDestination({-0.65f, 1.0f, kGoalZ}));
    // Halfway between two anchors the earlier one in the grid wins.
    const GatesController::Anchor* tie = gates->GetClosestAnchor({0.5f, 1.0f, kGoalZ});
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->AnchorCoords, engine::Vector2Int(0, 1));
    EXPECT_EQ(gates->GetClosestAnchor({1.6f, 1.0f, kGoalZ})->AnchorCoords, engine::Vector2Int(2, 1));
}

TEST_F(GoalGeometry, BotTargetsAreTheTaggedAnchorsOfThatSideAndRating) {
    EXPECT_EQ(gates->anchorTypesList.size(), 2u) << "the untagged anchor is no bot target";
    EXPECT_EQ(gates->GetMatchingBotShootingPositions(7, Quadrant::Right),
              (std::vector<Vector3>{{1.0f, 1.0f, kGoalZ}, {2.0f, 1.0f, kGoalZ}}));
    EXPECT_EQ(gates->GetMatchingBotShootingPositionsWithWall(9, Quadrant::Right),
              (std::vector<Vector3>{{2.0f, 1.0f, kGoalZ}}));
    // No match gives an empty list, not a drawn anchor as the lookup by cell does.
    EXPECT_TRUE(gates->GetMatchingBotShootingPositions(7, Quadrant::Left).empty());
}

TEST_F(GoalGeometry, AnchorPositionsByCellFallBackToADrawnAnchor) {
    engine::RandomSource random(7u);
    // The row comes first here, the reverse of AnchorCoords; swapped, it would ask for column 1 in
    // row 0, which the grid lacks.
    EXPECT_EQ(gates->GetAnchorPos({1, 0, 1.0f}, random), Vector3(0.0f, 1.0f, kGoalZ)) << "row 1, column 0";
    std::set<float> drawn;
    // No cell 9, 9 exists, so each call draws an anchor. If the draw is even, 60 tries miss one of
    // the three less than once in a billion runs, and the fixed seed makes the outcome repeat.
    for (int i = 0; i < 60; ++i) drawn.insert(gates->GetAnchorPos({9, 9, 1.0f}, random).x);
    EXPECT_EQ(drawn, (std::set<float>{0.0f, 1.0f, 2.0f}));
    // Without a match the draw is the same every time.
    EXPECT_EQ(gates->GetAnchorPos({9, 9, 1.0f}), gates->GetAnchorPos({9, 9, 1.0f}));
}

TEST_F(GoalGeometry, OnlyAListedGoalCanBeMadeActive) {
    ASSERT_EQ(gates->availableGateVariantsList.size(), 2u);
    GateVariant* first = gates->availableGateVariantsList[0].Get();
    GateVariant* small = gates->availableGateVariantsList[1].Get();
    EXPECT_EQ(gates->activeGateVariant.Get(), first) << "the first goal is in play from the start";
    EXPECT_FALSE(small->gameObject()->activeSelf());

    engine::GameObject* stray = engine::GameObject::Create("Stray");
    gates->SetGateVariantTrigger(stray->AddComponent<GateVariant>());
    EXPECT_EQ(gates->activeGateVariant.Get(), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());

    gates->SetGateVariantTrigger(small);
    EXPECT_EQ(gates->activeGateVariant.Get(), small);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // At x = 2.7 the ball is 0.2 m outside the small post at 2.5 but well within the first goal's
    // 3.66, so a trigger still using the old limits would report a score.
    EXPECT_EQ(gates->AfterLineTrigger()->GetPositionResolveWithRadius({2.7f, 1.0f, kGoalZ + 0.1f}),
              PositionResolve::Miss)
        << "the small goal's posts are at +-2.5";
}

TEST_F(GoalGeometry, TheDeveloperCheckSwitchesOffOnceClearlyPastTheLine) {
    engine::GameObject* probe = engine::GameObject::Create("Probe");
    auto* check = probe->AddComponent<AfterLineTriggerDebuggerEditor>();
    const AfterLineTrigger* line = gates->AfterLineTrigger();
    check->center = line->center;
    check->topLimit = line->topLimit;
    check->leftLimit = line->leftLimit;
    check->rightLimit = line->rightLimit;
    check->activated = true;
    // The first point is 0.2 m past the plane. The second is 1 m past it but 0.16 m from the left
    // post at -3.66. Either nearness keeps the check on.
    for (const Vector3 p : {Vector3(0.0f, 1.0f, kGoalZ + 0.2f), Vector3(-3.5f, 1.0f, kGoalZ + 1.0f)}) {
        probe->transform()->SetPosition(p);
        harness.Step();
        EXPECT_TRUE(check->activated) << "within two radii of the plane or of the post";
    }
    // One metre past the plane, 3.66 m from each post and 1.44 m under the bar: clear of the whole
    // frame, so the check turns itself off.
    probe->transform()->SetPosition({0.0f, 1.0f, kGoalZ + 1.0f});
    harness.Step();
    EXPECT_FALSE(check->activated);
}

TEST_F(GoalGeometry, TheAimingSurfaceIsOnItsOwnLayer) {
    const int aim = MatchLayers::MaskOf(MatchLayers::GoalAimSurface);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({1.0f, 1.0f, 0.0f}, Vector3::Forward(), hit, 200.0f, aim));
    EXPECT_NEAR(hit.point.z, kGoalZ, 0.05f);
    EXPECT_EQ(hit.collider->gameObject()->name(), "AimSurface");
    EXPECT_FALSE(engine::Physics::Raycast({1.0f, 1.0f, 0.0f}, Vector3::Forward(), 200.0f,
                                          MatchLayers::MaskOf(MatchLayers::WallLayer)));
}

// ---------------------------------------------------------------- the shipped goal

class ShippedGoal : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::optional<GoalBuilder::Data> data = GoalBuilder::LoadShipped(error);
        ASSERT_TRUE(data) << error;
        gates = GoalBuilder::Build(*data);
    }
    engine::testing::Harness harness{0.02f};
    GatesController* gates = nullptr;
};

TEST_F(ShippedGoal, BothSidesCarryEveryRatingTheBotDraws) {
    for (const Quadrant side : {Quadrant::Left, Quadrant::Right})
        for (const int rating : {0, 4, 5, 6, 7, 8, 9, 10}) {
            // A tag carries one rating for each situation, so both lookups are checked; an empty
            // list would leave the bot without a target for that draw.
            EXPECT_FALSE(gates->GetMatchingBotShootingPositions(rating, side).empty())
                << "rating " << rating << " without a wall, side " << static_cast<int>(side);
            EXPECT_FALSE(gates->GetMatchingBotShootingPositionsWithWall(rating, side).empty())
                << "rating " << rating << " with a wall, side " << static_cast<int>(side);
        }
    // A side's anchors lie on that side.
    for (const Vector3 p : gates->GetMatchingBotShootingPositions(10, Quadrant::Left)) EXPECT_LT(p.x, 0.0f);
    for (const Vector3 p : gates->GetMatchingBotShootingPositions(10, Quadrant::Right)) EXPECT_GT(p.x, 0.0f);
}

TEST_F(ShippedGoal, TheIntroTargetsAreOnTheGrid) {
    const AfterLineTrigger* line = gates->AfterLineTrigger();
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{-2, 2}, {25, 2}, {15, 2}, {2, 2}}) {
        bool found = false;
        // The grid is searched directly because GetAnchorPos hides a missing cell by returning a
        // drawn anchor.
        for (const GatesController::Anchor& anchor : gates->anchors)
            found = found || (anchor.AnchorCoords.x == column && anchor.AnchorCoords.y == row);
        EXPECT_TRUE(found) << column << "," << row;
        const Vector3 target = gates->GetAnchorPos({row, column, 1.0f});
        // A ball on the goal plane still counts as before the line, so the target is moved 1 cm
        // past it to be judged.
        EXPECT_EQ(line->GetPositionResolveWithRadius(target + Vector3(0.0f, 0.0f, 0.01f)),
                  PositionResolve::Score)
            << column << "," << row << " aims into the goal";
    }
}

// A stroke may aim past the posts and over the bar (it misses), and every aim point in the goal mouth
// records an anchor of the grid.
TEST_F(ShippedGoal, TheTouchLimitsReachPastTheMouthAndEveryAimInItRecordsAnAnchor) {
    const AfterLineTrigger* line = gates->AfterLineTrigger();
    const float postLeft = line->LeftLimit()->position().x, postRight = line->RightLimit()->position().x;
    const float bar = line->TopLimit()->position().y;
    const float ball = line->ballRadius;
    EXPECT_LT(gates->TouchLeftLimit->position().x, postLeft - 2.0f * ball);
    EXPECT_GT(gates->TouchRightLimit->position().x, postRight + 2.0f * ball);
    EXPECT_GT(gates->TouchTopLimit->position().y, bar + 2.0f * ball);
    const float bottom = gates->TouchBottomLimit->position().y;
    EXPECT_GE(bottom, ball * 0.9f) << "a stroke at the ground leaves the ball on it";
    // Probes the mouth every 5 cm. An anchor has to be within 0.65 m of each point, or the aim
    // would record none.
    for (float x = postLeft; x <= postRight; x += 0.05f)
        for (float y = bottom; y <= bar; y += 0.05f)
            ASSERT_TRUE(gates->GetAnchorForShootingDestination({x, y, kGoalZ})) << x << "," << y;
    // Neighbouring anchors are at most 1.3 m apart.
    for (const GatesController::Anchor& a : gates->anchors) {
        // Starts above any real distance so the first neighbour replaces it. Anchors at the same
        // place are skipped, since their distance of 0 would hide a gap.
        float nearest = 1e9f;
        for (const GatesController::Anchor& b : gates->anchors)
            if (&a != &b && a.AnchorTransform->position() != b.AnchorTransform->position())
                nearest = std::fmin(
                    nearest, Vector3::Distance(a.AnchorTransform->position(), b.AnchorTransform->position()));
        // 1.3 m is twice the 0.65 m reach: midway between two such anchors an aim is 0.65 m from
        // both.
        EXPECT_LE(nearest, 1.3f);
    }
}

struct RefusalCase {
    const char* name;
    const char* json;
    const char* reason;
};

// Each text is valid JSON with one thing wrong. An empty variant {} takes the defaults and is
// accepted, so the anchor cases fail on their anchors: a rating of 11 is one above the range.
const RefusalCase kRefusals[] = {
    {"NoGoal", R"({"variants": []})", "no goal"},
    {"GoalWithoutWidth", R"({"variants": [{"name": "G", "width": 0}]})", "width"},
    {"CellGivenTwice", R"({"variants": [{}], "anchors": [{"column": 1, "row": 1}, {"column": 1, "row": 1}]})",
     "given twice"},
    {"RatingAboveTen", R"({"variants": [{}], "anchors": [{"type": {"scoreRating": 11}}]})", "0 to 10"},
    {"UnknownQuadrant", R"({"variants": [{}], "anchors": [{"type": {"quadrant": "Middle"}}]})", "Left"},
    {"MisspeltKey", R"({"variants": [{"widht": 7.32}]})", "unknown key"},
};

class GoalDataRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GoalDataRefusal, RefusesWithAReason) {
    std::string error;
    EXPECT_FALSE(GoalBuilder::FromJson(nlohmann::json::parse(GetParam().json), error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoalDataRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
