/*
 * Checks how large the wall is, in which rounds it stands, which elements step aside and when it
 * reacts to a turn. The fixture supplies a position controller, and WallBuilder attaches a
 * six-element wall to it. AllowWallDuringMatch must come first in a match: it draws the wall
 * rounds from the selected spot set and lets the wall listen to OnPositionSelected. SetWall then
 * turns distance and angle into a size and picks one of that size's patterns by round. The results
 * are read back from the active flags of the elements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "match/field/DummyWallBehavior.h"
#include "match/field/WallController.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "scenes/match/WallBuilder.h"

using namespace field_test;

namespace {

// A wall of six elements in a row; size i shows elements 0..i.
WallBuilder::Data SixSizes() {
    // Size indices count from 0, so index 2 shows elements 0, 1 and 2, and the number of elements
    // shown is the index plus one.
    WallBuilder::Data data;
    data.elementX = {-1.5f, -0.9f, -0.3f, 0.3f, 0.9f, 1.5f};
    for (int size = 1; size <= 6; ++size) {
        std::vector<int> shown;
        for (int i = 0; i < size; ++i) shown.push_back(i);
        data.sizes.push_back(shown);
    }
    data.jumpHeights = {0.2f, 0.35f, 0.5f};
    return data;
}

// An x stands and any other character steps aside, so "x.x" gives true, false, true. The length
// need not match a wall size, which one test below makes use of.
WallLayoutData::WallLayout Pattern(const std::string& stand, bool active = true) {
    WallLayoutData::WallLayout layout;
    layout.IsActive = active;
    for (char c : stand) layout.ElementsState.push_back(c == 'x');
    return layout;
}

// Every size stands whole, and with gaps the largest also with each element stepping aside in turn.
std::shared_ptr<WallLayoutsContainer> Layouts(bool withGaps = true) {
    // The entry at index i of wallLayoutData belongs to size index i, and its layouts are the
    // patterns that size can draw.
    auto container = std::make_shared<WallLayoutsContainer>();
    container->name = "Test";
    for (int size = 1; size <= 6; ++size) {
        WallLayoutData data;
        data.layouts.push_back(Pattern(std::string(static_cast<std::size_t>(size), 'x')));
        container->wallLayoutData.push_back(data);
    }
    if (!withGaps) return container;
    // The largest size ends up with eight patterns: one whole, six with a single gap, and one
    // inactive, which leaves seven to draw from.
    WallLayoutData& largest = container->wallLayoutData[5];
    for (int aside = 0; aside < 6; ++aside) {
        std::string stand(6, 'x');
        stand[static_cast<std::size_t>(aside)] = '.';
        largest.layouts.push_back(Pattern(stand));
    }
    // This pattern would hide the whole wall, so a draw that ignored IsActive would be noticed as
    // six dots.
    largest.layouts.push_back(Pattern("......", false));
    return container;
}

// Reports a tutorial whose intro match is due. A test keeps its own pointer to the installed
// object and can flip introDue between two walls.
class TutorialLinks : public match_test::FakeMetaLinks {
public:
    bool introDue = true;
    bool TutorialManagerExists() const override { return true; }
    bool ShouldPlayIntroMatch() const override { return introDue; }
};

// Holds a position controller and, after Build, a wall that uses it. A test for another mode fills
// in that mode's set and calls WallBuilder itself.
class Wall : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        Node("GatesStandIn", {0.0f, 0.0f, kGoalZ});
        GameObject* root = GameObject::Create("KickPositions");
        positions = root->AddComponent<KickPositionController>();
        positions->goalCenter = goalCenter;
    }

    // The wall on the tournament spots, with their wall rounds.
    WallController* Build(int minRounds, int maxRounds, std::shared_ptr<const WallLayoutsContainer> layouts) {
        // Layouts and round limits travel with the spot set, as the wall gets both through the
        // position controller. Tests that start no match depend on the controller falling back to
        // the tournament spots. The wall returned is not yet allowed; the caller does that.
        positions->tournamentPositionData = {
            Holder("Tournament", {PolarSpot(20.0f, 10.0f)}, std::move(layouts)), minRounds, maxRounds};
        wall = WallBuilder::Build(SixSizes(), positions);
        return wall;
    }

    // Writes the wall in the notation of Pattern, one character per element in order, so both can
    // be compared by eye.
    std::string Standing() const {
        std::string shown;
        for (const auto& element : wall->wallElementsAll) shown += element->activeSelf() ? 'x' : '.';
        return shown;
    }

    // A turn without a wall is expressed by leaving wallPosition unset. The round index starts at
    // 0 here, while RoundsWithWall holds numbers from 1 to 5.
    std::shared_ptr<KickEventData> Kick(PositionPair spot, int roundIdx, bool withWall) {
        auto kick = std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>{},
                                                    engine::Ref<BallSplineController>{});
        kick->kickPosition = spot.KickPosition()->position();
        kick->roundIdx = roundIdx;
        if (withWall) kick->wallPosition = spot.WallPosition()->position();
        return kick;
    }

    KickPositionController* positions = nullptr;
    WallController* wall = nullptr;
};

struct SizeCase {
    const char* name;
    float distance;
    float angle;
    int index;
};

// The size falls by one for each 2 metres beyond 14. At 18 metres that is two steps, and 30
// degrees takes two more, so 5 - 4 = 1. Halves round to the even number: 19 metres is 2.5 steps,
// rounded to 2 and giving 3, while 21 metres is 3.5 steps, rounded to 4 and giving 1. The result
// is held within 0 and 5, so 10 metres does not go above the largest size, and at 24 metres the
// angle cannot push it below 0.
const SizeCase kSizeCases[] = {
    {"FourteenMetresStraightIsTheLargest", 14.0f, 0.0f, 5},
    {"EighteenMetresAtThirtyDegrees", 18.0f, 30.0f, 1},
    {"TwentyFourMetresAtFortyFiveFallsBelowZero", 24.0f, 45.0f, 0},
    {"TwoAndAHalfStepsRoundToTwo", 19.0f, 0.0f, 3},
    {"ThreeAndAHalfStepsRoundToFour", 21.0f, 0.0f, 1},
    {"CloserThanTheMinimumStaysAtTheLargest", 10.0f, 0.0f, 5},
};

class WallSizes : public Wall, public ::testing::WithParamInterface<SizeCase> {};

}  // namespace

TEST_P(WallSizes, FallWithDistanceAndAngle) {
    // Patterns with gaps are left out, because a gap in the largest size would make the count of
    // standing elements smaller than the index plus one.
    Build(1, 1, Layouts(false))->AllowWallDuringMatch(true, GameModeType::Tournament);
    const SizeCase& c = GetParam();
    EXPECT_EQ(wall->WallSizeIndex(c.distance, c.angle), c.index);
    wall->SetWall(c.distance, c.angle, 0);
    EXPECT_EQ(wall->GetActiveWallElementsCount(), c.index + 1);
}

INSTANTIATE_TEST_SUITE_P(Kicks, WallSizes, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

namespace {

// Configured limits and the range in which the number of drawn rounds must lie once those limits
// have been corrected.
struct RoundsCase {
    const char* name;
    int minRounds;
    int maxRounds;
    int expectedMin;
    int expectedMax;
};

// The maximum is capped at 5 and the minimum is then held between 0 and that maximum. So 7 and 9
// become 5 and 5, 4 and 2 become 2 and 2, and -3 and 1 become 0 and 1.
const RoundsCase kRoundsCases[] = {
    {"TwoAndTwoGiveTwo", 2, 2, 2, 2},
    {"AMaximumAboveFiveIsFive", 7, 9, 5, 5},
    {"AMinimumAboveTheMaximumIsTheMaximum", 4, 2, 2, 2},
    {"ANegativeMinimumIsZero", -3, 1, 0, 1},
    {"NoMaximumNoWall", 2, 0, 0, 0},
};

class WallRounds : public Wall, public ::testing::WithParamInterface<RoundsCase> {};

}  // namespace

TEST_P(WallRounds, AreDrawnAmongTheFiveRegulationRounds) {
    const RoundsCase& c = GetParam();
    // The draw is random, so twenty seeds are tried; each must stay within the limits, whatever
    // rounds it picks.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        auto model = std::make_shared<PlainModel>(GameModeType::Tournament);
        // The model is seeded and played before the wall is allowed, since that is when the rounds
        // are drawn.
        model->Random().Reseed(seed);
        Play(model);
        Build(c.minRounds, c.maxRounds, Layouts())->AllowWallDuringMatch(true, GameModeType::Tournament);
        const std::vector<int>& rounds = wall->RoundsWithWall;
        EXPECT_GE(static_cast<int>(rounds.size()), c.expectedMin);
        EXPECT_LE(static_cast<int>(rounds.size()), c.expectedMax);
        // A set drops duplicates, so equal sizes mean that no round was drawn twice.
        EXPECT_EQ(std::set<int>(rounds.begin(), rounds.end()).size(), rounds.size()) << "each round once";
        for (int round : rounds) {
            EXPECT_GE(round, 1);
            EXPECT_LE(round, 5);
            EXPECT_TRUE(wall->IsWallRound(round));
        }
        EXPECT_FALSE(wall->IsWallRound(6)) << "sudden death has no wall";
        EXPECT_TRUE(wall->isInitialized);
        // The next seed starts with a new wall and a new controller, so that no rounds or selected
        // set carry over from this pass. The step lets the destroyed objects go before their
        // successors appear.
        engine::Destroy(wall->gameObject());
        engine::Destroy(positions->gameObject());
        harness.Step();
        positions = GameObject::Create("KickPositions")->AddComponent<KickPositionController>();
        positions->goalCenter = goalCenter;
    }
}

INSTANTIATE_TEST_SUITE_P(Configured, WallRounds, ::testing::ValuesIn(kRoundsCases),
                         [](const ::testing::TestParamInfo<RoundsCase>& info) { return info.param.name; });

TEST_F(Wall, TheIntroMatchHasItsOneWallRoundWhileTheTutorialWantsIt) {
    auto links = std::make_shared<TutorialLinks>();
    MatchMetaLinks::Install(links);
    Play(FreeKicks(GameModeType::IntroMatch, std::nullopt));
    // The limits of 5 and 5 make an ordinary draw return all five rounds, which cannot be mistaken
    // for the tutorial's single round 3.
    positions->introPositionData = {Holder("Intro", {PolarSpot(20.0f, 0.0f)}, Layouts()), 5, 5};
    wall = WallBuilder::Build(SixSizes(), positions);
    wall->AllowWallDuringMatch(true, GameModeType::IntroMatch);
    EXPECT_EQ(wall->RoundsWithWall, std::vector<int>{3});

    // Only in an intro match: a league match of a player whose intro is due draws its rounds.
    engine::Destroy(wall->gameObject());
    wall = WallBuilder::Build(SixSizes(), positions);
    // The match being played is still the intro, so it is the mode passed here that turns the
    // tutorial's rule off. The five rounds come from the intro set's limits.
    wall->AllowWallDuringMatch(true, GameModeType::FreeKicks);
    EXPECT_EQ(wall->RoundsWithWall.size(), 5u);

    links->introDue = false;
    engine::Destroy(wall->gameObject());
    wall = WallBuilder::Build(SixSizes(), positions);
    wall->AllowWallDuringMatch(true, GameModeType::IntroMatch);
    EXPECT_EQ(wall->RoundsWithWall.size(), 5u) << "the intro's own spot set then decides";
}

TEST_F(Wall, ATurnWithoutAWallHidesEveryElement) {
    // With limits of 5 and 5 all regulation rounds are wall rounds, so whatever hides the wall
    // below is the turn itself and not the draw.
    Build(5, 5, Layouts())->AllowWallDuringMatch(true, GameModeType::Tournament);
    const PositionPair spot = PolarSpot(15.0f, 0.0f);
    wall->SetWall(Kick(spot, 0, true));
    EXPECT_GT(wall->GetActiveWallElementsCount(), 0);
    EXPECT_TRUE(wall->IsWallActive());
    wall->SetWall(Kick(spot, 1, false));
    EXPECT_EQ(wall->GetActiveWallElementsCount(), 0);
    EXPECT_FALSE(wall->IsWallActive());
}

TEST_F(Wall, StandsOnTheWallNodeFacingTheBall) {
    Build(5, 5, Layouts())->AllowWallDuringMatch(true, GameModeType::Tournament);
    // The spot lies off centre so that facing the ball differs from facing straight down the
    // field.
    const PositionPair spot = PolarSpot(20.0f, -30.0f);
    wall->SetWall(Kick(spot, 0, true));
    const Vector3 node = spot.WallPosition()->position();
    EXPECT_FLOAT_EQ(wall->GetWallPosX(), node.x);
    const Vector3 toBall = spot.KickPosition()->position() - node;
    const Vector3 facing = wall->wallRoot->forward();
    EXPECT_NEAR(facing.y, 0.0f, 1e-5f) << "upright";
    // The height is removed from the direction to the ball because the wall turns only about its
    // upright axis. A product above 0.999 allows an error of about two and a half degrees.
    EXPECT_GT(Vector3::Dot(facing, Vector3{toBall.x, 0.0f, toBall.z}.normalized()), 0.999f);
}

TEST_F(Wall, BothKicksOfARoundFaceTheSamePattern) {
    Build(5, 5, Layouts())->AllowWallDuringMatch(true, GameModeType::Tournament);
    std::set<std::string> seen;
    // Rounds up to 19 go far past the five wall rounds. This form of SetWall uses the round to
    // pick a pattern and does not ask whether it is a wall round.
    for (int round = 0; round < 20; ++round) {
        wall->SetWall(14.0f, 0.0f, round);
        const std::string first = Standing();
        // The same round must give the same pattern again, so the choice may not depend on how
        // often SetWall has been called.
        wall->SetWall(14.0f, 0.0f, round);
        EXPECT_EQ(Standing(), first) << "round " << round;
        EXPECT_NE(first, "......") << "the inactive pattern is never drawn";
        seen.insert(first);
    }
    EXPECT_GT(seen.size(), 1u) << "the rounds draw patterns of their own";
}

TEST_F(Wall, APatternAppliesOverTheElementsBothHave) {
    auto layouts = Layouts();
    // Each size gets a single pattern, so the outcome does not depend on the draw. The last two
    // states here have no element and are ignored.
    layouts->wallLayoutData[5].layouts = {Pattern("x.xxxx.x")};  // eight states for six elements
    layouts->wallLayoutData[4].layouts = {Pattern(".x")};        // two states for five elements
    Build(5, 5, layouts)->AllowWallDuringMatch(true, GameModeType::Tournament);
    wall->SetWall(14.0f, 0.0f, 0);
    EXPECT_EQ(Standing(), "x.xxxx");
    // At 16 metres the size index is 4, which shows elements 0 to 4. The pattern moves element 0
    // aside and keeps element 1, elements 2 to 4 stand because it says nothing about them, and
    // element 5 is not part of this size.
    wall->SetWall(16.0f, 0.0f, 1);
    EXPECT_EQ(Standing(), ".xxxx.") << "the states it lacks leave the size's elements standing";
}

TEST_F(Wall, ASizeWithoutPatternsKeepsTheWallAway) {
    auto layouts = Layouts();
    // Entries remain for size indices 0 to 2, and the next line leaves index 2 with nothing but an
    // inactive pattern.
    layouts->wallLayoutData.resize(3);
    layouts->wallLayoutData[2].layouts = {Pattern("xxx", false)};
    Build(5, 5, layouts)->AllowWallDuringMatch(true, GameModeType::Tournament);
    wall->SetWall(14.0f, 0.0f, 0);
    EXPECT_EQ(wall->GetActiveWallElementsCount(), 0) << "size 5 has no layout data";
    wall->SetWall(20.0f, 0.0f, 1);
    EXPECT_EQ(wall->GetActiveWallElementsCount(), 0) << "size 2 has no active pattern";
    // The distance of 22 metres gives index 1, which still has its whole pattern: a wall kept away
    // in earlier rounds comes back.
    wall->SetWall(22.0f, 0.0f, 2);
    EXPECT_EQ(Standing(), "xx....");
}

TEST_F(Wall, TheIntroShowsItsOwnSizeWhole) {
    Play(FreeKicks(GameModeType::IntroMatch, std::nullopt));
    positions->introPositionData = {Holder("Intro", {PolarSpot(20.0f, 0.0f)}, Layouts()), 1, 1};
    wall = WallBuilder::Build(SixSizes(), positions);
    wall->AllowWallDuringMatch(true, GameModeType::IntroMatch);
    // By distance this kick would get all six elements, as 14 metres gives the largest size. The
    // intro overrides that with three, and the pattern leaves no gap.
    wall->SetWall(Kick(PolarSpot(14.0f, 0.0f), 2, true));
    EXPECT_EQ(Standing(), "xxx...");
}

TEST_F(Wall, HearsTheTurnsOnlyOnceAllowed) {
    Build(5, 5, Layouts());
    const PositionPair spot = PolarSpot(15.0f, 0.0f);
    GameplayCallbacks::OnPositionSelected.NotifyAction(Kick(spot, 0, true));
    EXPECT_EQ(wall->GetActiveWallElementsCount(), 0) << "hidden from the start";
    wall->AllowWallDuringMatch(true, GameModeType::Tournament);
    // A frame passes between the permission and the announcement, so listening that begins in the
    // following frame is accepted too.
    harness.Step();
    GameplayCallbacks::OnPositionSelected.NotifyAction(Kick(spot, 0, true));
    EXPECT_GT(wall->GetActiveWallElementsCount(), 0);
    wall->SetEnabled(false);
    // This turn has no wall and would hide the elements if it were heard, so elements still
    // standing show that the wall no longer listens.
    GameplayCallbacks::OnPositionSelected.NotifyAction(Kick(spot, 1, false));
    EXPECT_GT(wall->GetActiveWallElementsCount(), 0) << "a disabled wall stops listening";
}

TEST_F(Wall, ADisallowedWallNeverListens) {
    // The set would give five wall rounds, so the empty list checked below shows that no draw
    // takes place without permission.
    Build(5, 5, Layouts())->AllowWallDuringMatch(false, GameModeType::Tournament);
    harness.Step();
    GameplayCallbacks::OnPositionSelected.NotifyAction(Kick(PolarSpot(15.0f, 0.0f), 0, true));
    EXPECT_EQ(wall->GetActiveWallElementsCount(), 0);
    EXPECT_TRUE(wall->RoundsWithWall.empty());
}

TEST_F(Wall, TheSimulationsWallStandsForAnySpotAndGoes) {
    // The round limits are 0 and 0 and AllowWallDuringMatch is not called, so the wall stands
    // through the debug call alone. The spot used there, at 14 metres, is not in this set either.
    positions->allPositionsModel = {Holder("All", {PolarSpot(20.0f, 0.0f)}, Layouts()), 0, 0};
    wall = WallBuilder::Build(SixSizes(), positions);
    wall->SetWallDebug(PolarSpot(14.0f, 0.0f));
    EXPECT_TRUE(wall->IsWallRound(1));
    EXPECT_TRUE(wall->IsWallActive());
    for (const auto& element : wall->wallElementsAll)
        EXPECT_TRUE(element->GetComponent<DummyWallBehavior>()->simulationWall);
    // Ending the debug wall must both hide the elements and take back the answer of IsWallRound.
    wall->DisableDebugWall();
    EXPECT_FALSE(wall->IsWallActive());
    EXPECT_FALSE(wall->IsWallRound(1));
}
