// The shipped spots, wall and layouts against the fixture configuration and the fixture playstyle: every
// league can be played, every wall size has a standing pattern, and the bot finds a recorded shot for
// every spot a league or tournament match can hand out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FieldTestSupport.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/MatchCurves.h"
#include "match/field/ShotPositionIdentifierHelper.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/KickPositionsBuilder.h"
#include "scenes/match/MatchSoundBuilder.h"
#include "scenes/match/WallBuilder.h"
#include "support/JsonRecords.h"

using namespace field_test;
using Online::Server::Models::CharacterPlaystyleProfile;

namespace {

// Builds the shipped goal, spots and wall in one scene, in that order: the spots are built around
// the goal's centre, and the wall takes the finished spots.
class ShippedField : public FieldTest {
protected:
    // A fatal assertion here ends SetUp and gtest then skips the test body, so the tests can use
    // gates, positions and wall without null checks.
    void SetUp() override {
        FieldTest::SetUp();
        std::string error;
        std::optional<GoalBuilder::Data> goalData = GoalBuilder::LoadShipped(error);
        ASSERT_TRUE(goalData) << error;
        gates = GoalBuilder::Build(*goalData);
        // This load also fills containers, so it has to come before the Build below, which takes
        // them.
        std::optional<KickPositionsBuilder::Data> spots =
            KickPositionsBuilder::LoadShipped(containers, error);
        ASSERT_TRUE(spots) << error;
        positions = KickPositionsBuilder::Build(*spots, containers, gates->Center());
        std::optional<WallBuilder::Data> wallData = WallBuilder::LoadShipped(error);
        ASSERT_TRUE(wallData) << error;
        wallSizes = wallData->sizes;
        wall = WallBuilder::Build(*wallData, positions);
    }

    // The spots a match of the league plays, as selected for it.
    std::vector<PositionPair> LeagueSpots(const std::string& league) {
        // SelectPositions gets no league as an argument; the match model set here carries it, so
        // Play has to come first.
        Play(FreeKicks(GameModeType::FreeKicks, league));
        GameObject* root = GameObject::Create("Positions");
        // A new controller for each call holds its own selection, so one league's choice does not
        // touch the controller in positions.
        auto* fresh = root->AddComponent<KickPositionController>();
        fresh->goalCenter = positions->goalCenter;
        fresh->allPositionsModel = positions->allPositionsModel;
        fresh->tournamentPositionData = positions->tournamentPositionData;
        fresh->wallLayoutsContainers = containers;
        fresh->SelectPositions();
        return fresh->selectedPositionData->Positions;
    }

    // The turn's record as the kick controller fills it for a spot.
    std::shared_ptr<KickEventData> Turn(const PositionPair& spot, int roundIdx, bool withWall) {
        auto kick = std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>{},
                                                    engine::Ref<BallSplineController>{});
        kick->kickPosition = spot.KickPosition()->position();
        // Lifts the ball's centre one radius off the ground. This comes before the distance and
        // angle, which are both taken from the lifted point.
        kick->kickPosition.y = kick->ballRadius;
        const Vector3 goal = gates->Center()->position();
        kick->distance = Vector3::Distance(kick->kickPosition, goal);
        kick->angleDegrees =
            PositionPair::UnsignedAngle(gates->Center()->forward(), kick->kickPosition, goal);
        kick->roundIdx = roundIdx;
        if (withWall) kick->wallPosition = spot.WallPosition()->position();
        return kick;
    }

    GatesController* gates = nullptr;
    WallLayoutsContainer::List containers;
    KickPositionController* positions = nullptr;
    WallController* wall = nullptr;
    // One entry per wall size, in the order of a container's LayoutData. The length of an entry is
    // the number of element states a pattern of that size has to hold.
    std::vector<std::vector<int>> wallSizes;
};

}  // namespace

TEST_F(ShippedField, EveryLeaguesLayoutsAreShipped) {
    const auto& leagues = match_test::FixtureConfig()->wallAndPositionsConfig->wallAndPositionsList;
    // An empty league list would let the loop pass without checking anything.
    ASSERT_FALSE(leagues.empty());
    for (const auto& league : leagues)
        EXPECT_TRUE(WallLayoutsContainer::Find(containers, league.wallLayoutName)) << league.wallLayoutName;
}

TEST_F(ShippedField, EveryWallSizeOfEveryContainerHasAStandingPatternOfItsSize) {
    ASSERT_EQ(wallSizes.size(), 6u);
    for (const auto& container : containers) {
        // A container may hold more sizes than the wall, but with fewer the index below would run
        // past its end.
        ASSERT_GE(container->LayoutData().size(), wallSizes.size()) << container->name;
        for (std::size_t size = 0; size < wallSizes.size(); ++size) {
            // Inactive patterns must have the right length too, but do not count here: a size
            // whose patterns are all inactive fails.
            int active = 0;
            for (const auto& pattern : container->LayoutData()[size].layouts) {
                EXPECT_EQ(pattern.ElementsState.size(), wallSizes[size].size())
                    << container->name << " " << size;
                active += pattern.IsActive ? 1 : 0;
            }
            EXPECT_GE(active, 1) << container->name << " size " << size;
        }
    }
}

TEST_F(ShippedField, EveryLeagueBandKeepsSpotsOnBothSidesAndInTheMiddle) {
    for (const auto& league : match_test::FixtureConfig()->wallAndPositionsConfig->wallAndPositionsList) {
        int left = 0, right = 0, middle = 0;
        for (const PositionPair& spot : LeagueSpots(league.id)) {
            // Spots less than 1 m from the centre line are middle ones: x = -0.8 counts as middle,
            // x = -1 as left and x = 1 as right.
            const float x = spot.KickPosition()->position().x;
            const float distance = spot.GetDistanceFromGoal(gates->Center());
            EXPECT_GE(distance, league.minDistance);
            EXPECT_LE(distance, league.maxDistance);
            (std::fabs(x) < 1.0f ? middle : x < 0.0f ? left : right) += 1;
        }
        EXPECT_GE(left, 2) << league.id;
        EXPECT_GE(right, 2) << league.id;
        EXPECT_GE(middle, 1) << league.id;
    }
}

TEST_F(ShippedField, TheIntroHasASpotForEachOfItsKicks) {
    // Four is also the number of intro targets that GoalGeometryTests.cpp looks up on the goal's
    // grid.
    EXPECT_GE(positions->IntroPositions().size(), 4u);
}

TEST_F(ShippedField, TheBotFindsARecordedShotForEverySpotOfALeagueOrTournament) {
    const auto profile = test_support::ReadOk<CharacterPlaystyleProfile>(
        test_support::ReadRepoFile("content/fixtures/playstyle.json"));
    std::vector<PositionPair> spots = positions->DebugPositions();
    for (const PositionPair& spot : positions->tournamentPositionData.Positions()) spots.push_back(spot);
    int mirrored = 0;
    for (const PositionPair& spot : spots) {
        for (int wallCount : {0, 3, 6}) {
            // The wall's size goes in by hand as kickWallCount, so the turn needs no wall
            // position. A new record and identifier per size keep a negated angle out of the next
            // lookup.
            auto kick = Turn(spot, 0, false);
            kick->kickWallCount = wallCount;
            auto id = ShotPositionIdentifierHelper::CreateShotIdentifier(*kick);
            bool found =
                ShotPositionIdentifierHelper::FindNearestShotDataInPlaystyleProfile(id, profile) != nullptr;
            // A spot with no recording on its own side may use one from the other side, looked up
            // with the angle's sign turned: 20 not found is tried as -20. Zero is left out because
            // its negative is the same lookup.
            if (!found && id.Angle != 0) {
                id.Angle = -id.Angle;
                found = ShotPositionIdentifierHelper::FindNearestShotDataInPlaystyleProfile(id, profile) !=
                        nullptr;
                mirrored += found ? 1 : 0;
            }
            EXPECT_TRUE(found) << "distance " << kick->distance << " angle " << kick->angleDegrees << " wall "
                               << wallCount;
        }
    }
    // Fails if each lookup succeeds directly, since the mirrored path would then go untested.
    EXPECT_GT(mirrored, 0) << "some spots are recorded on the other side only";
}

TEST_F(ShippedField, ALeagueTurnStandsItsWallBetweenBallAndGoal) {
    session.config = match_test::FixtureConfig();
    Play(FreeKicks(GameModeType::FreeKicks, "League_3"));
    wall->AllowWallDuringMatch(true, GameModeType::FreeKicks);
    ASSERT_GE(wall->RoundsWithWall.size(), 3u) << "League_3 plays three to five wall rounds";
    harness.Step();
    const int round = wall->RoundsWithWall.front();
    const std::optional<PositionPair> spot = positions->GetNextPosition();
    ASSERT_TRUE(spot);
    // Rounds with a wall count from 1 and roundIdx from 0, so round 1 is sent as index 0. The wall
    // is not called directly: it sets itself up from this notification.
    GameplayCallbacks::OnPositionSelected.NotifyAction(Turn(*spot, round - 1, true));
    EXPECT_GT(wall->GetActiveWallElementsCount(), 0);
    const Vector3 ball = spot->KickPosition()->position();
    const Vector3 at = wall->wallRoot->position();
    // The ball is put at y = 0 so that the 9.15 m, football's prescribed wall distance, is
    // measured along the pitch.
    EXPECT_NEAR(Vector3::Distance({ball.x, 0.0f, ball.z}, at), 9.15f, 1e-3f);
    // The distance alone would also fit a wall behind the ball; the z order places it on the
    // goal's side, since play runs toward greater z.
    EXPECT_GT(at.z, ball.z);
    EXPECT_LT(at.z, gates->Center()->position().z);
}

TEST(ShippedSound, TheMatchSoundsLoad) {
    std::string error;
    const std::optional<MatchSoundBuilder::Data> data = MatchSoundBuilder::LoadShipped(error);
    ASSERT_TRUE(data) << error;
    EXPECT_FALSE(data->arenaSoundTypes.empty());
}

TEST(ShippedContent, RefusesWhatCannotBePlayed) {
    // Runs a reader on text that must be refused and looks for a fragment of the expected reason.
    // The text itself has to be valid JSON, as parse throws on bad syntax before the reader is
    // reached.
    const auto refused = [](auto read, const char* text, const char* says) {
        std::string error;
        EXPECT_FALSE(read(nlohmann::json::parse(text), error)) << text;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    };
    const auto spots = [](const nlohmann::json& d, std::string& e) {
        return KickPositionsBuilder::FromJson(d, e);
    };
    const auto layouts = [](const nlohmann::json& d, std::string& e) {
        return WallLayoutsContainer::FromJson(d, e);
    };
    const auto arenas = [](const nlohmann::json& d, std::string& e) {
        return MatchSoundBuilder::FromJson(d, e);
    };
    refused(spots, R"({"sets": []})", "every role");
    refused(spots, R"({"sets": [{"role": "intro", "name": "I", "wallLayouts": "W", "spots": []}]})",
            "no spot");
    // The spot list is empty here too, yet the error has to name the unknown role.
    refused(spots, R"({"sets": [{"role": "penalty", "name": "I", "wallLayouts": "W", "spots": []}]})",
            "penalty");
    refused(spots, R"({"spotz": []})", "spotz");
    refused(layouts, R"({"containers": [{"name": "W", "sizes": [{"patterns": [{"stand": "xo"}]}]}]})", "xo");
    refused(layouts, R"({"containers": [{"name": "W", "sizes": [{}]}, {"name": "W", "sizes": [{}]}]})", "W");
    refused(layouts, R"({"containers": [{"name": "W", "sizes": []}]})", "no wall sizes");
    refused(arenas, R"({"arenaSoundTypes": [{"arenaId": "A", "groundType": "Ice"}]})", "groundType");

    std::string curveError;
    const std::optional<MatchCurves> curves =
        MatchCurves::Load(ContentPaths::Resolve(MatchCurves::DefaultPath), curveError);
    ASSERT_TRUE(curves) << curveError;
    const auto wall = [&curves](const nlohmann::json& d, std::string& e) {
        return WallBuilder::FromJson(d, *curves, e);
    };
    // The two elements have indices 0 and 1; first 1 with count 2 asks for 1 and 2, one past the
    // end.
    refused(
        wall,
        R"({"elements": [{"x": 0}, {"x": 1}], "sizes": [{"first": 1, "count": 2}], "jumpCurve": "DummyJump"})",
        "sizes");
    refused(wall, R"({"elements": [], "sizes": [], "jumpCurve": "DummyJump"})", "elements and sizes");
    // Elements and sizes are valid from here on, so just the curve name, and after it the zero
    // step, can cause the refusal.
    refused(wall, R"({"elements": [{"x": 0}], "sizes": [{"first": 0, "count": 1}], "jumpCurve": "Nope"})",
            "Nope");
    refused(wall, R"({"elements": [{"x": 0}], "sizes": [{"first": 0, "count": 1}], "jumpCurve": "DummyJump",
                   "reduceAngleStep": 0})",
            "steps");
}
