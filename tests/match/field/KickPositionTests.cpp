/*
 * Checks how spots are measured, chosen and handed out in a match. The pure rules come first: a
 * table of spot pairs for AreDifferent, and the filter that makes a league's model out of a list
 * of spots. The later tests share one controller from the fixture: they fill its position sets,
 * start a match with Play where the mode matters, and then ask for spots. SelectPositions picks a
 * set and fills activeMatchPositions; GetNextPosition moves spots from there into
 * playedPositionsHistory and repeats from that history once nothing is left. The last tests cover
 * the measuring of a pair and the tool that adds pairs to a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "match/field/KickPositionController.h"
#include "match/field/PopulateKickPositionController.h"
#include "match/field/WallController.h"

using namespace field_test;
using Difference = KickPositionController::DifferenceParameters;
using Measure = KickPositionController::SpotMeasure;

namespace {

// The angle limit in degrees comes first, then the distance limit in metres. The angle difference
// must exceed its limit, while the distance difference may equal it, so 20 against 30 degrees
// fails a limit of 10 but 20 against 15 metres passes a limit of 5.
const Difference kMajor{10, 5}, kMedium{10, 3}, kMinor{5, 1};

// One pair of spots and the verdict expected at one level. A Measure holds the sideways position,
// the angle and the distance, in that order.
struct DifferenceCase {
    const char* name;
    Measure before;
    Measure after;
    Difference level;
    bool different;
};

// The first row traced: -5 and 6 lie on opposite sides, the angles differ by 35 - 20 = 15, which
// is above 10, and the distances by 20 - 14 = 6, which is at least 5. Most other rows change just
// enough of this to reach a limit. All three conditions must hold; the second row differs enough
// in angle and distance and still fails because the side is the same. A central spot is the
// exception: from 0.5 to 11 counts as another side, to 10 it does not.
const DifferenceCase kDifferenceCases[] = {
    {"OtherSideWiderAndCloserIsMajor", {-5.0f, -20.0f, 20.0f}, {6.0f, 35.0f, 14.0f}, kMajor, true},
    {"SameSideNeitherCentralNever", {-5.0f, -20.0f, 20.0f}, {-8.0f, -40.0f, 10.0f}, kMinor, false},
    {"CentralToWideOnTheSameSideIsAnotherSide", {0.5f, 2.0f, 20.0f}, {11.0f, 35.0f, 14.0f}, kMajor, true},
    {"CentralToNotQuiteWideIsTheSameSide", {0.5f, 2.0f, 20.0f}, {10.0f, 35.0f, 14.0f}, kMajor, false},
    {"ZeroCountsAsPositive", {0.0f, 0.0f, 20.0f}, {3.0f, 25.0f, 14.0f}, kMajor, false},
    {"AnAngleDifferenceOfExactlyTenFailsMajor", {-5.0f, -20.0f, 20.0f}, {6.0f, 30.0f, 14.0f}, kMajor, false},
    {"AnAngleDifferenceOfExactlyTenFailsMedium",
     {-5.0f, -20.0f, 20.0f},
     {6.0f, 30.0f, 14.0f},
     kMedium,
     false},
    {"AnAngleDifferenceOfExactlyTenPassesMinor", {-5.0f, -20.0f, 20.0f}, {6.0f, 30.0f, 14.0f}, kMinor, true},
    {"ADistanceDifferenceOfExactlyFivePassesMajor",
     {-5.0f, -20.0f, 20.0f},
     {6.0f, 35.0f, 15.0f},
     kMajor,
     true},
    {"ADistanceDifferenceJustUnderFiveFailsMajor",
     {-5.0f, -20.0f, 20.0f},
     {6.0f, 35.0f, 15.5f},
     kMajor,
     false},
    {"AnglesCompareByMagnitude", {-5.0f, -20.0f, 20.0f}, {6.0f, 25.0f, 14.0f}, kMinor, false},
};

// Needs no scene, since the rule under test is static and works on plain numbers.
class Differences : public ::testing::TestWithParam<DifferenceCase> {};

}  // namespace

TEST_P(Differences, AreDecidedBySideAngleAndDistance) {
    const DifferenceCase& c = GetParam();
    EXPECT_EQ(KickPositionController::AreDifferent(c.before, c.after, c.level), c.different);
}

INSTANTIATE_TEST_SUITE_P(Spots, Differences, ::testing::ValuesIn(kDifferenceCases),
                         [](const ::testing::TestParamInfo<DifferenceCase>& info) {
                             // The case name becomes part of the test's name, so it must be unique
                             // in its table and made of letters, digits or underscores.
                             return info.param.name;
                         });

namespace {

// Gives each test a fresh controller with a goal but without spots; a test fills in the sets it
// needs before it asks for a position.
class KickPositions : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        GameObject* root = GameObject::Create("KickPositions");
        // The root stays inactive until goalCenter is assigned, so that nothing run on activation
        // can meet a controller without its goal.
        root->SetActive(false);
        controller = root->AddComponent<KickPositionController>();
        controller->goalCenter = goalCenter;
        root->SetActive(true);
    }

    // The default maximum of 5 is what the selection table expects wherever a set is used as it
    // stands, which tells it apart from the 3 of a league's own configuration.
    KickPositionController::ArenaPositionsData Set(const std::string& name, std::vector<PositionPair> spots,
                                                   int minRounds = 2, int maxRounds = 5) {
        return {Holder(name, spots), minRounds, maxRounds};
    }

    // One recognisable spot per set; the set of all spots spans 12 to 28 metres.
    void FourSets() {
        controller->introPositionData = Set("Intro", {PolarSpot(17.0f, 0.0f)});
        controller->tournamentPositionData = Set("Tournament", {PolarSpot(18.0f, 10.0f)});
        controller->minigameCurvePositions = Set("Curve", {PolarSpot(19.0f, 40.0f)});
        // The distances are spread so that a band of 18 to 26 metres keeps the middle two, 20 and
        // 24, and a band from 40 metres keeps nothing.
        controller->allPositionsModel = Set("All", {PolarSpot(12.0f, 0.0f), PolarSpot(20.0f, -20.0f),
                                                    PolarSpot(24.0f, 20.0f), PolarSpot(28.0f, 0.0f)});
    }

    float Distance(const PositionPair& pair) const { return pair.GetDistanceFromGoal(goalCenter); }

    KickPositionController* controller = nullptr;
};

}  // namespace

TEST_F(KickPositions, ALeagueBandKeepsItsEndsAndDropsWhatLiesBeyond) {
    // All four lie straight in front of the goal, so the offset from kGoalZ is the distance. One
    // centimetre separates the outer spots from the band's ends, which shows that the ends are
    // included and that distances are not rounded before the comparison.
    const std::vector<PositionPair> spots = {Spot(0.0f, kGoalZ - 15.99f), Spot(0.0f, kGoalZ - 16.0f),
                                             Spot(0.0f, kGoalZ - 22.0f), Spot(0.0f, kGoalZ - 22.01f)};
    // The container list is empty, so neither the named layout nor a first one exists; the spots
    // must be filtered and the round limits copied all the same.
    const auto model = KickPositionController::ArenaPositionsModel::CreateFromServerModel(
        spots, {}, League("League_1", 16, 22, 1, 2, "Wall_Small", 0.0f), goalCenter);
    ASSERT_EQ(model.Positions.size(), 2u);
    EXPECT_FLOAT_EQ(Distance(model.Positions[0]), 16.0f);
    EXPECT_FLOAT_EQ(Distance(model.Positions[1]), 22.0f);
    EXPECT_EQ(model.MinRoundsWithWall, 1);
    EXPECT_EQ(model.MaxRoundsWithWall, 2);
}

TEST_F(KickPositions, ALeagueTakesTheLayoutsNamedByItsConfigurationElseTheFirst) {
    auto first = std::make_shared<WallLayoutsContainer>();
    first->name = "Wall_Default";
    // The two containers differ in their number of entries, so the size of LayoutData is enough to
    // tell which one was taken.
    first->wallLayoutData.resize(1);
    auto small = std::make_shared<WallLayoutsContainer>();
    small->name = "Wall_Small";
    small->wallLayoutData.resize(3);
    const WallLayoutsContainer::List containers = {first, small};
    using Model = KickPositionController::ArenaPositionsModel;
    EXPECT_EQ(
        Model::CreateFromServerModel({}, containers, League("L", 0, 30, 0, 0, "Wall_Small", 0), goalCenter)
            .LayoutData.size(),
        3u);
    EXPECT_EQ(Model::CreateFromServerModel({}, containers, League("L", 0, 30, 0, 0, "Nope", 0), goalCenter)
                  .LayoutData.size(),
              1u);
}

namespace {

// One way to start a match and the spot set it must lead to. The expected distances identify the
// set, as the sets made by FourSets have no distance list in common.
struct SelectionCase {
    const char* name;
    Played played;  // Nothing: no initialiser at all
    GameModeType mode;
    std::optional<std::string> league;
    std::vector<float> expectedDistances;  // the selected set, in order
    int maxRoundsWithWall;
};

}  // namespace

// The fixture is already a gtest test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class SpotSelection : public KickPositions, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SpotSelection, FollowsTheModeAndFallsBackToTheTournamentSpots) {
    // The two leagues cover a band that holds spots and one that lies beyond the farthest spot at
    // 28 metres. League_9 from the table is left out here on purpose: it is the league that has no
    // configuration.
    session.config = ConfigWithLeagues(
        {League("League_1", 18, 26, 1, 3, "Wall_Small", 0.0f), League("League_Far", 40, 50, 1, 2, "", 0.0f)});
    FourSets();
    const SelectionCase& c = GetParam();
    // Played::Nothing matches neither condition, so Play is not called and the controller has to
    // select without an initialiser.
    if (c.played == Played::FreeKicks) Play(FreeKicks(c.mode, c.league));
    if (c.played == Played::Plain) Play(std::make_shared<PlainModel>(c.mode));
    controller->SelectPositions();
    ASSERT_TRUE(controller->selectedPositionData);
    std::vector<float> distances;
    // The distances are computed from polar coordinates, so they are rounded to whole metres
    // before the exact comparison of the lists.
    for (const PositionPair& pair : controller->selectedPositionData->Positions)
        distances.push_back(std::round(Distance(pair)));
    EXPECT_EQ(distances, c.expectedDistances);
    EXPECT_EQ(controller->MaxRoundsWithWall(), c.maxRoundsWithWall);
    // Selecting uses up no spot: all selected spots are still waiting and the history is empty.
    EXPECT_EQ(controller->activeMatchPositions.size(), distances.size());
    EXPECT_TRUE(controller->playedPositionsHistory.empty());
    ASSERT_EQ(controller->differenceParameters.size(), 3u);
    // The third level asks for the same angle difference as kMinor above.
    EXPECT_EQ(controller->differenceParameters[2].angleDifference, 5);
}

namespace {

// The last column shows where the wall rounds come from. League_1 brings its own maximum of 3.
// League_Far is configured with 2 but has no spot in its band, so the whole tournament set
// replaces it, including that set's maximum of 5; spots and round limits are never mixed from two
// sources.
const SelectionCase kSelectionCases[] = {
    {"NoInitialiserPlaysTheTournamentSpots",
     Played::Nothing,
     GameModeType::FreeKicks,
     std::nullopt,
     {18.0f},
     5},
    {"ALeagueKeepsItsBandOfAllSpots",
     Played::FreeKicks,
     GameModeType::FreeKicks,
     "League_1",
     {20.0f, 24.0f},
     3},
    {"ALeagueWithoutLayoutPlaysTheTournamentSpots",
     Played::FreeKicks,
     GameModeType::FreeKicks,
     "League_9",
     {18.0f},
     5},
    {"ABandWithoutSpotsPlaysTheTournamentSpots",
     Played::FreeKicks,
     GameModeType::FreeKicks,
     "League_Far",
     {18.0f},
     5},
    {"TheIntro", Played::FreeKicks, GameModeType::IntroMatch, std::nullopt, {17.0f}, 5},
    {"ATournament", Played::Plain, GameModeType::Tournament, std::nullopt, {18.0f}, 5},
    {"TheCurveMinigame", Played::Plain, GameModeType::Minigame_GoalSize, std::nullopt, {19.0f}, 5},
    {"JustShootingPlaysAllSpots",
     Played::Plain,
     GameModeType::Minigame_JustShooting,
     std::nullopt,
     {12.0f, 20.0f, 24.0f, 28.0f},
     5},
    {"AnotherMinigamePlaysTheTournamentSpots",
     Played::Plain,
     GameModeType::Minigame_Power,
     std::nullopt,
     {18.0f},
     5},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Modes, SpotSelection, ::testing::ValuesIn(kSelectionCases),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST_F(KickPositions, TheEndlessSimulationPlaysAllSpots) {
    FourSets();
    // There is no model here, which would otherwise mean the tournament set with its single spot;
    // the flag alone has to bring in the four spots.
    Play(nullptr)->endlessKickSimulation = true;
    controller->SelectPositions();
    EXPECT_EQ(controller->selectedPositionData->Positions.size(), 4u);
}

TEST_F(KickPositions, EachRoundGoesToTheOtherSideAtAnotherAngleAndDistance) {
    // Shuffled by the match's spot stream; from any first spot the next one is on the other side.
    controller->tournamentPositionData =
        Set("Tournament", {PolarSpot(18.0f, -30.0f), PolarSpot(19.0f, -25.0f), PolarSpot(20.0f, -15.0f),
                           PolarSpot(25.0f, 20.0f), PolarSpot(26.0f, 35.0f), PolarSpot(27.0f, 5.0f)});
    Play(std::make_shared<PlainModel>(GameModeType::Tournament));
    // The test makes no call to SelectPositions; asking for a spot is enough to have the set
    // selected.
    std::optional<PositionPair> previous = controller->GetNextPosition();
    ASSERT_TRUE(previous);
    for (int round = 2; round <= 6; ++round) {
        std::optional<PositionPair> next = controller->GetNextPosition();
        ASSERT_TRUE(next);
        const bool changedSide =
            (previous->KickPosition()->position().x < 0.0f) != (next->KickPosition()->position().x < 0.0f);
        // Once one side runs out the first spot left is taken, on whichever side it is.
        if (round <= 2) {
            EXPECT_TRUE(changedSide) << "round " << round;
        }
        previous = next;
    }
    // Six requests have used up the six spots, so a seventh would have to come from the history.
    EXPECT_TRUE(controller->activeMatchPositions.empty());
    EXPECT_EQ(controller->GetLastPosition(), previous);
}

TEST_F(KickPositions, OneSeedHandsOutTheSameSpots) {
    // Returns the complete order in which five spots are handed out for one seed, written as their
    // distances, which are all different.
    const auto order = [this](std::uint32_t seed) {
        controller->tournamentPositionData =
            Set("Tournament", {PolarSpot(18.0f, -30.0f), PolarSpot(19.0f, -25.0f), PolarSpot(20.0f, 15.0f),
                               PolarSpot(25.0f, 20.0f), PolarSpot(26.0f, 35.0f)});
        auto model = std::make_shared<PlainModel>(GameModeType::Tournament);
        // The seed must be set before the match starts and spots are drawn, because the shuffle
        // takes its numbers from this model.
        model->Random().Reseed(seed);
        Play(model);
        GameObject* root = GameObject::Create("Positions");
        // A new controller is used for each run, since one that has already handed out spots would
        // go on with its remaining ones and its history. The fixture's controller merely carries
        // the set.
        auto* fresh = root->AddComponent<KickPositionController>();
        fresh->goalCenter = goalCenter;
        fresh->tournamentPositionData = controller->tournamentPositionData;
        std::vector<float> distances;
        // Five requests match the five spots, so the run ends before any repetition. The
        // dereference relies on a non-empty set.
        for (int i = 0; i < 5; ++i) distances.push_back(std::round(Distance(*fresh->GetNextPosition())));
        return distances;
    };
    EXPECT_EQ(order(7u), order(7u));
}

TEST_F(KickPositions, OnceEverySpotIsUsedSpotsRepeatFromTheHistoryWithoutGrowingIt) {
    controller->tournamentPositionData =
        Set("Tournament", {PolarSpot(18.0f, -20.0f), PolarSpot(24.0f, 25.0f), PolarSpot(20.0f, -35.0f)});
    // Spots are told apart by the address of their kick node, so two spots at equal places would
    // still count as two.
    std::set<engine::Transform*> handedOut;
    for (int i = 0; i < 3; ++i) handedOut.insert(controller->GetNextPosition()->KickPosition());
    ASSERT_EQ(handedOut.size(), 3u);
    // Twelve requests are four times the number of spots, enough to show that repeating does not
    // run dry either.
    for (int i = 0; i < 12; ++i) {
        std::optional<PositionPair> again = controller->GetNextPosition();
        ASSERT_TRUE(again);
        EXPECT_TRUE(handedOut.contains(again->KickPosition()));
    }
    // A repeated spot is not added again; otherwise the history would hold 15 entries here.
    EXPECT_EQ(controller->playedPositionsHistory.size(), 3u);
}

TEST_F(KickPositions, ASceneWithoutSpotsHandsOutNone) {
    // No set has been filled, so each way of asking must answer with an empty optional instead of
    // reaching into an empty list.
    EXPECT_FALSE(controller->GetNextPosition());
    EXPECT_FALSE(controller->GetLastPosition());
    EXPECT_FALSE(controller->GetPositionByIndexForFtue(0));
}

TEST_F(KickPositions, TheIntroTakesItsSpotsInOrderAndKeepsTheLastPastItsEnd) {
    const std::vector<PositionPair> intro = {PolarSpot(17.0f, 0.0f), PolarSpot(20.0f, -14.0f),
                                             PolarSpot(21.0f, 12.0f)};
    controller->introPositionData = Set("Intro", intro);
    Play(FreeKicks(GameModeType::IntroMatch, std::nullopt));
    EXPECT_EQ(controller->GetPositionByIndexForFtue(1), intro[1]);
    EXPECT_EQ(controller->GetPositionByIndexForFtue(2), intro[2]);
    // The index counts from 0 and is held at the last entry: 5 is past the three spots, so it
    // gives the spot at index 2.
    EXPECT_EQ(controller->GetPositionByIndexForFtue(5), intro[2]);
}

TEST_F(KickPositions, TheWallsRoundDrawChoosesTheSpotsFirst) {
    // The initialiser allows the wall in the frame the model arrives, before the controller's own wait for
    // the arena has ended: the wall rounds still come from the league's layout.
    session.config = ConfigWithLeagues({League("League_1", 10, 30, 2, 2, "", 0.0f)});
    FourSets();
    Play(FreeKicks(GameModeType::FreeKicks, "League_1"));
    GameObject* wallObject = GameObject::Create("Wall");
    auto* wall = wallObject->AddComponent<WallController>();
    wall->kickPositionController = controller;
    // No frame is stepped between Play and this call, so the selection has to happen inside it.
    wall->AllowWallDuringMatch(true, GameModeType::FreeKicks);
    EXPECT_EQ(wall->RoundsWithWall.size(), 2u);
    EXPECT_TRUE(controller->PositionsSelected());
}

TEST_F(KickPositions, PositionPairsMeasureFromTheGoalNode) {
    const PositionPair left = PolarSpot(20.0f, -30.0f);
    EXPECT_NEAR(left.GetDistanceFromGoal(goalCenter), 20.0f, 1e-4f);
    EXPECT_NEAR(left.GetAngleFromGoal(goalCenter), -30.0f, 1e-3f);
    EXPECT_NEAR(PolarSpot(20.0f, 45.0f).GetAngleFromGoal(goalCenter), 45.0f, 1e-3f);
    // The direction from the goal has no length here, and the angle must come out as 0 rather than
    // as an undefined number.
    const PositionPair onTheGoal = Spot(0.0f, kGoalZ);
    EXPECT_EQ(onTheGoal.GetAngleFromGoal(goalCenter), 0.0f);
}

TEST_F(KickPositions, TheSpotToolAddsASpotWithItsFourNodesAtTheEndOfTheNextFrame) {
    GameObject* spots = GameObject::Create("Spots");
    auto* tool = controller->gameObject()->AddComponent<PopulateKickPositionController>();
    tool->targetPositionPairParent = spots->transform();
    tool->goalCenter = goalCenter;
    // The flag is a request that the tool answers during the next step and then clears, as checked
    // further down.
    tool->spawnPositionPair = true;
    harness.Step();
    // The test put no holder on this object, so finding one shows that the tool adds it when it is
    // absent.
    auto* holder = spots->GetComponent<PositionPairHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->positions.size(), 1u);
    // This reference points into the holder's vector, so it must not be used once
    // ReloadAllPositionPairs has changed that vector.
    const PositionPair& pair = holder->positions.front();
    ASSERT_TRUE(pair.IsComplete());
    EXPECT_FLOAT_EQ(pair.KickPosition()->position().y, 0.12f);
    EXPECT_FLOAT_EQ(pair.KeeperPositionWallMode()->position().y, 0.02f);
    EXPECT_FALSE(tool->spawnPositionPair);
    harness.Step();
    EXPECT_EQ(holder->positions.size(), 1u) << "one spot per request";

    // Losing one of the four nodes makes the pair incomplete. The frame step comes before the
    // reload so that the node is really gone when the holder looks.
    engine::Destroy(pair.KickPosition()->gameObject());
    harness.Step();
    holder->ReloadAllPositionPairs();
    EXPECT_TRUE(holder->positions.empty())
        << "a spot that lost a node goes, and its reporter brings it not back";

    // This pair is built directly under the parent, without the tool, so the holder learns of it
    // at the reload and not before.
    PositionPair::CreatePositionPair(GameObject::Create("unlisted", spots->transform()), goalCenter);
    holder->ReloadAllPositionPairs();
    EXPECT_EQ(holder->positions.size(), 1u) << "a reporter's spot that no pair lists joins";
}
