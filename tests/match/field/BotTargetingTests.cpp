/*
 * Checks how a bot chooses the target, swipe, delay and drawing speed of a kick, and how recorded
 * shots are looked up, mirrored and weighed. The shared fixture puts up a goal with rated anchors
 * and a wall, then starts a match whose bot random stream is replaced by a script. A test sets the
 * career points and the wall round, queues the draws it expects and compares exact numbers. The
 * queue has to follow the order in which the bot draws: rating, side switch and anchor index for a
 * table target, and rating before jitter for a table swipe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "match/config/ConfigCurve.h"
#include "match/field/AccuracyDataHelper.h"
#include "match/field/BotShotTargetting.h"
#include "match/field/ShotPositionIdentifierHelper.h"
#include "match/field/WallController.h"
#include "match/model/KickEventData.h"
#include "scenes/match/GoalBuilder.h"

using namespace field_test;
using Models = Online::Server::Models::CharacterPlaystyleProfile;
using Online::Server::Models::AnchorData;
using Online::Server::Models::ShotAggregatedData;
using Online::Server::Models::ShotPositionIdentifier;
using Online::Server::Models::ShotServerData;
using Quadrant = AnchorType::Quadrant;

namespace {

using Tag = GoalBuilder::AnchorTag;

// Two rated anchors a side (10 and 8 without a wall, 10 and 5 with one), the middle untagged, and the
// intro's two grid anchors on row 2.
GoalBuilder::Data BotGoal() {
    GoalBuilder::Data data;
    data.center = {0.0f, 0.0f, kGoalZ};
    data.variants.push_back({});
    // Each anchor is column, row, x, y and tag, and the tag holds the rating without a wall, the
    // rating with one, and the side. Columns have different x values within a row, so a test can
    // tell from target.x alone which one was aimed at.
    data.anchors = {{-2, 1, -1.7f, 1.0f, Tag{10, 10, Quadrant::Left}},
                    {-1, 1, -0.85f, 1.0f, Tag{8, 5, Quadrant::Left}},
                    {0, 1, 0.0f, 1.0f, std::nullopt},
                    {1, 1, 0.85f, 1.0f, Tag{8, 5, Quadrant::Right}},
                    {2, 1, 1.7f, 1.0f, Tag{10, 10, Quadrant::Right}},
                    {-2, 2, -1.7f, 1.85f, std::nullopt},
                    {2, 2, 1.7f, 1.85f, std::nullopt}};
    return data;
}

// The two averages come back as swipe speed and curve width when the bot imitates the shot. An
// empty anchor list is valid and gives a shot with a swipe but no aim.
std::shared_ptr<ShotAggregatedData> Aggregate(float speed, float curve, std::vector<AnchorData> anchors) {
    auto data = std::make_shared<ShotAggregatedData>();
    data->swipeAverageSpeed = speed;
    data->swipeCurvetureAverageFactor = curve;
    data->aggragatedCount = 10;
    data->anchors = std::move(anchors);
    return data;
}

// The marker is stored as the average swipe speed, so a test can recognise which entry a lookup
// returned. The curve factor is fixed at 0.5; tests that need another one overwrite it afterwards.
ShotServerData Entry(int distance, int angle, int wallCount, float marker,
                     std::vector<AnchorData> anchors = {}) {
    ShotServerData entry;
    entry.positionIdentifier.Distance = distance;
    entry.positionIdentifier.Angle = angle;
    entry.positionIdentifier.WallCount = wallCount;
    entry.aggregatedData = Aggregate(marker, 0.5f, std::move(anchors));
    return entry;
}

class Bot : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The goal and the wall are built before Use, which starts the match and is called again
        // by tests that need another mode.
        gates = GoalBuilder::Build(BotGoal());
        wall = GameObject::Create("Wall")->AddComponent<WallController>();
        wall->wallRoot = Node("WallRoot", {0.0f, 0.0f, 20.0f});
        Use(GameModeType::FreeKicks);
    }

    // A fresh match of the mode whose bot draws come from `draws`.
    void Use(GameModeType mode) {
        match = FreeKicks(
            mode, mode == GameModeType::FreeKicks ? std::optional<std::string>("League_1") : std::nullopt);
        // A new script replaces the old one, so draws have to be queued after the last call of
        // Use; those queued earlier belong to the previous match.
        draws = std::make_shared<ScriptedRandom>();
        match->Random().ReplaceStream(MatchRandomStream::Bot, draws);
        Play(match);
    }

    // The rating passed here decides whether the tables are used at all, and replaces the career
    // points when there is no profile. While a profile exists, its current points select the
    // table, so tests of table draws set CareerPoints as well.
    BotShotTargetting Targetting(std::int64_t careerRating = 0) {
        return BotShotTargetting(match, wall, careerRating);
    }
    void CareerPoints(std::int64_t points) {
        session.profile->gameProfile->arenaProfile.careerPoints = points;
    }
    void WallRound(bool withWall, float wallX = 0.0f) {
        // A fresh match is in the round listed here, so {1} makes the next kick a wall round and
        // an empty list makes it a free one. The x of the root matters to the side choice for
        // balls near the middle.
        wall->RoundsWithWall = withWall ? std::vector<int>{1} : std::vector<int>{};
        wall->wallRoot->SetPosition({wallX, 0.0f, 20.0f});
    }
    // A rating of 10: the perfect table (36 to 50 career points) with u below 0.4.
    void RatingTen() {
        CareerPoints(40);
        draws->Value(0.1f);
    }
    // A rating of 0: the low-skill first template (up to 10 points) with u below 0.05.
    void RatingZero() {
        CareerPoints(5);
        draws->Value(0.3f).Value(0.01f);
    }
    // Position and distance are independent here: the distance, angle and wall count form the key
    // for recorded shots, while the x of the position decides the side. Moving the ball therefore
    // does not change the key.
    KickEventData Kick(Vector3 at, float distance = 20.0f, float angle = 10.0f, int wallCount = 0) {
        KickEventData kick(engine::Ref<BallPhysicsController>{}, engine::Ref<BallSplineController>{});
        kick.kickPosition = at;
        kick.distance = distance;
        kick.angleDegrees = angle;
        kick.kickWallCount = wallCount;
        return kick;
    }
    static Quadrant SideOf(Vector3 target) { return target.x < 0.0f ? Quadrant::Left : Quadrant::Right; }

    GatesController* gates = nullptr;
    WallController* wall = nullptr;
    std::shared_ptr<FreeKicksGameModeData> match;
    std::shared_ptr<ScriptedRandom> draws;
};

// One row of the rating tables: the career points and the score select a table, and the draws then
// lead to the expected rating. The number of draws is part of the expectation, since the test
// requires the script to be used up.
struct RatingCase {
    const char* name;
    std::int64_t careerPoints;
    bool opponentAhead;
    std::vector<float> draws;
    int rating;
};

// The rows with two draws use the first to pick a template and the second to pick a rating within
// it; the mid-skill and perfect rows need one. With 10 points, 0.3 leads to the first template and
// 0.1 there gives 4, while 0.7 leads to the second. At 51 points the score counts too: level keeps
// the perfect table, a bot in the lead gets the high-skill one.
const RatingCase kRatingCases[] = {
    {"TenPointsFailFamilyFirstTemplate", 10, false, {0.3f, 0.1f}, 4},
    {"TenPointsFailFamilySecondTemplate", 10, false, {0.7f, 0.05f}, 0},
    {"TenPointsFailFamilyFirstTemplateTop", 10, false, {0.2f, 0.9f}, 6},
    {"FifteenPointsMidSkill", 15, false, {0.12f}, 9},
    {"TwentyFivePointsHighSkillFirstTemplate", 25, false, {0.6f, 0.8f}, 8},
    {"ThirtyThreePointsMidSkill", 33, false, {0.59f}, 8},
    {"ThirtySixPointsPerfect", 36, false, {0.3f}, 10},
    {"FiftyPointsPerfect", 50, false, {0.5f}, 9},
    {"FiftyOneLevelScorePerfect", 51, false, {0.45f}, 9},
    {"FiftyOneBotAheadHighSkillSecondTemplate", 51, true, {0.2f, 0.19f}, 10},
    {"FiftyOneBotAheadHighSkillFirstTemplate", 51, true, {0.55f, 0.74f}, 9},
};

class Ratings : public Bot, public ::testing::WithParamInterface<RatingCase> {};

}  // namespace

TEST_P(Ratings, FollowTheCareerPointsAndTheScore) {
    const RatingCase& c = GetParam();
    CareerPoints(c.careerPoints);
    if (c.opponentAhead) {
        // The first kick is the player's and the second the opponent's, so a miss and a goal put
        // the bot ahead. The assertion stops the test if that order no longer holds, as the
        // expected ratings would then refer to another table.
        match->RegisterResult(match_test::Kick(*match, match_test::ShotResult::Miss));
        match->RegisterResult(match_test::Kick(*match, match_test::ShotResult::Goal));
        ASSERT_GT(match->OpponentScore(), match->LocalPlayerScore());
    }
    for (float u : c.draws) draws->Value(u);
    EXPECT_EQ(Targetting().CalculateBotScoreRating(), c.rating);
    EXPECT_EQ(draws->Left(), 0u) << "each table draws once";
}

INSTANTIATE_TEST_SUITE_P(CareerPoints, Ratings, ::testing::ValuesIn(kRatingCases),
                         [](const ::testing::TestParamInfo<RatingCase>& info) { return info.param.name; });

TEST_F(Bot, RatingsReadTheCurrentCareerPoints) {
    CareerPoints(40);
    BotShotTargetting targetting = Targetting(5);
    // A single draw is enough for the perfect table that 40 points select. The 5 given to the
    // constructor would need two.
    draws->Value(0.3f);
    EXPECT_EQ(targetting.CalculateBotScoreRating(), 10)
        << "the perfect table, not the fail family of 5 points";
    IOnlineSession::SetInstance(nullptr);
    draws->Value(0.3f).Value(0.01f);
    EXPECT_EQ(targetting.CalculateBotScoreRating(), 0) << "without a profile the points the bot began with";
}

TEST_F(Bot, TheTablesServeNewPlayersOutsideTournaments) {
    auto config = ConfigWithLeagues({});
    config->generalConfig.botsAreDumbBeforeCareerRating = 30;
    session.config = config;
    // The limit is inclusive: a rating equal to it still uses the tables, and one point more
    // switches to imitation.
    EXPECT_TRUE(Targetting(30).UsesRatingTables());
    EXPECT_FALSE(Targetting(31).UsesRatingTables());
    Use(GameModeType::Tournament);
    EXPECT_FALSE(Targetting(0).UsesRatingTables()) << "tournaments always imitate";
}

TEST_F(Bot, NearTheMiddleTheSideComesFromTheWallElseFromACoin) {
    BotShotTargetting targetting = Targetting();
    // A true flag stands for the left. At x 0.03 the ball is too close to the middle to decide, so
    // the wall's own x does: -1 gives true and 1 gives false.
    WallRound(true, -1.0f);
    EXPECT_TRUE(targetting.SideFlag(0.03f));
    WallRound(true, 1.0f);
    EXPECT_FALSE(targetting.SideFlag(0.03f));
    EXPECT_EQ(draws->Left(), 0u) << "no draw in a wall round";
    WallRound(false);
    // Without a wall the same spot takes one draw per call, with 0.4 giving true and 0.6 false.
    // Nothing is queued for the two calls at 0.06 either side, where the sign of x decides.
    draws->Value(0.4f).Value(0.6f);
    EXPECT_TRUE(targetting.SideFlag(0.03f));
    EXPECT_FALSE(targetting.SideFlag(0.03f));
    EXPECT_TRUE(targetting.SideFlag(-0.06f));
    EXPECT_FALSE(targetting.SideFlag(0.06f));
}

TEST_F(Bot, AWallRoundAimsOnTheFlaggedSideBehindTheWall) {
    WallRound(true);
    RatingTen();
    // The arguments are the value, the lowest index and the count as an exclusive upper end. Only
    // column -2 has a wall rating of 10 on the left, so the index is drawn from a list of one.
    draws->IntIn(0, 0, 1);
    const Vector3 target = Targetting().GetKickTargetPosition({-5.0f, 0.115f, 12.0f});
    EXPECT_EQ(SideOf(target), Quadrant::Left) << "a set flag aims at the left with a wall";
    EXPECT_FLOAT_EQ(target.x, -1.7f);
}

TEST_F(Bot, WithinEighteenMetresWithoutAWallTheBotMaySwitchSides) {
    WallRound(false);
    // The ball left of the middle sets the flag, which without a wall aims at the right.
    const Vector3 at18{-2.0f, 8.0f, kGoalZ - 16.0f};  // exactly 18 m from the goal centre
    // The limit is measured in all three axes and is inclusive: 2² + 8² + 16² = 324 = 18². The
    // first value is used up by the rating and the second by the switch, before the anchor index
    // is drawn.
    RatingTen();
    draws->Value(0.34f).IntIn(0, 0, 1);
    EXPECT_EQ(SideOf(Targetting().GetKickTargetPosition(at18)), Quadrant::Right) << "kept with u < 0.35";
    RatingTen();
    draws->Value(0.36f).IntIn(0, 0, 1);
    EXPECT_EQ(SideOf(Targetting().GetKickTargetPosition(at18)), Quadrant::Left) << "switched";
    RatingTen();
    // One centimetre farther back the distance exceeds 18 m. A 0.99 would switch the side if it
    // were drawn, so the target on the right and the value left in the script both show that it
    // was not.
    draws->IntIn(0, 0, 1).Value(0.99f);
    EXPECT_EQ(SideOf(Targetting().GetKickTargetPosition({-2.0f, 8.0f, kGoalZ - 16.01f})), Quadrant::Right);
    EXPECT_EQ(draws->Left(), 1u) << "beyond 18 m no switch is drawn";
}

TEST_F(Bot, WithoutAnAnchorOfTheRatingTheNearestRatingOnTheSideServes) {
    WallRound(true);
    // Rating 7 with a wall: the left side holds wall ratings 10 and 5, so 5 is nearest.
    CareerPoints(15);
    draws->Value(0.9f).IntIn(0, 0, 1);
    const Vector3 target = Targetting().GetKickTargetPosition({-5.0f, 0.115f, 12.0f});
    EXPECT_FLOAT_EQ(target.x, -0.85f);
}

TEST_F(Bot, AGoalWithoutRatedAnchorsOnTheSideAimsAtAnyAnchor) {
    engine::Destroy(gates->gameObject());
    harness.Step();
    GoalBuilder::Data bare = BotGoal();
    // Without tags no anchor has a side or a rating, so there is no nearest rating to fall back on
    // and the index is drawn over all seven anchors.
    for (auto& anchor : bare.anchors) anchor.type.reset();
    gates = GoalBuilder::Build(bare);
    WallRound(false);
    RatingTen();
    draws->IntIn(3, 0, 7);
    const Vector3 target = Targetting().GetKickTargetPosition({-5.0f, 0.115f, 2.0f});
    EXPECT_FLOAT_EQ(target.x, 0.85f) << "the fourth of the goal's seven anchors";
}

namespace {

// The speed is a tenth of the rating plus the jitter and is held at 1 at most: rating 10 with
// -0.15 gives 0.85, while 0.1 still gives 1.0. The curve is 1.7 at rating 10 and 0 at rating 0,
// negative for a kick from the left.
struct SwipeCase {
    const char* name;
    bool rating10;  // else rating 0
    bool withWall;
    float kickX;
    float jitter;
    float expectedCurve;
    float expectedSpeed;
};

const SwipeCase kSwipeCases[] = {
    {"RatingTenLeftBehindAWall", true, true, -5.0f, -0.15f, -1.7f, 0.85f},
    {"RatingTenLeftBehindAWallAtMostOne", true, true, -5.0f, 0.1f, -1.7f, 1.0f},
    {"RatingTenRightBehindAWall", true, true, 5.0f, 0.0f, 1.7f, 1.0f},
    {"RatingZeroIsTheSlowestSwipe", false, true, -5.0f, 0.15f, -0.0f, 0.15f},
};

class TableSwipes : public Bot, public ::testing::WithParamInterface<SwipeCase> {};

}  // namespace

TEST_P(TableSwipes, BendWithTheRatingBehindAWall) {
    const SwipeCase& c = GetParam();
    WallRound(c.withWall);
    if (c.rating10)
        RatingTen();
    else
        RatingZero();
    // The jitter comes after the draws for the rating, so it has to be queued last.
    draws->FloatIn(c.jitter, -0.15f, 0.15f);
    const FakeInputData input = Targetting().GetFakeInputDataForBots(Kick({c.kickX, 0.115f, 10.0f}));
    EXPECT_NEAR(input.curveWidth, c.expectedCurve, 1e-5f);
    EXPECT_NEAR(input.swipeSpeed, c.expectedSpeed, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Ratings, TableSwipes, ::testing::ValuesIn(kSwipeCases),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) { return info.param.name; });

TEST_F(Bot, WithoutAWallTheTableSwipeBarelyBends) {
    WallRound(false);
    RatingTen();
    // The first draw is the speed jitter. The second is the curve width itself, so without a wall
    // even a rating of 10 bends by 0.1 at most instead of 1.7.
    draws->FloatIn(0.0f, -0.15f, 0.15f).FloatIn(0.07f, -0.1f, 0.1f);
    const FakeInputData input = Targetting().GetFakeInputDataForBots(Kick({-5.0f, 0.115f, 10.0f}));
    EXPECT_NEAR(input.curveWidth, 0.07f, 1e-5f);
    EXPECT_NEAR(input.swipeSpeed, 1.0f, 1e-5f);
}

namespace {

struct KeyCase {
    const char* name;
    float angle;
    float distance;
    ShotPositionIdentifier key;
};

// Keys are written as distance, angle, wall count. The angles fit a shift of 0.1 before rounding:
// 12.6 becomes 12.5 and goes to the even 12, 13.6 becomes 13.5 and goes to 14, and 12.61 ends just
// above the half and goes to 13.
const KeyCase kKeyCases[] = {
    {"AngleTwelvePointSixIsTwelve", 12.6f, 20.6f, {20, 12, 2}},
    {"AngleThirteenPointSixIsFourteen", 13.6f, 20.4f, {20, 14, 2}},
    {"JustAboveAHalf", 12.61f, 21.0f, {21, 13, 2}},
};

class Keys : public Bot, public ::testing::WithParamInterface<KeyCase> {};

}  // namespace

TEST_P(Keys, RoundHalvesToEvenAfterTheShift) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(ShotPositionIdentifierHelper::CreateShotIdentifier(Kick({}, c.distance, c.angle, 2)), c.key);
}

INSTANTIATE_TEST_SUITE_P(Kicks, Keys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

namespace {

struct NearestCase {
    const char* name;
    std::vector<ShotServerData> entries;
    std::optional<float> found;  // the marker of the entry found
};

// The kick's key is distance 20, angle 12, wall count 2.
const NearestCase kNearestCases[] = {
    {"TheSameKey", {Entry(21, 12, 2, 0.9f), Entry(20, 12, 2, 0.1f)}, 0.1f},
    {"TheSameAngleAndDistanceWithABiggerWall", {Entry(20, 12, 1, 0.9f), Entry(20, 12, 3, 0.2f)}, 0.2f},
    {"TheSameAngleAMetreFarther", {Entry(22, 12, 2, 0.9f), Entry(21, 12, 4, 0.3f)}, 0.3f},
    {"ANearAngleAMetreFarther", {Entry(21, 27, 2, 0.9f), Entry(21, -2, 2, 0.4f)}, 0.4f},
    {"ANearAngleAMetreFartherWithASmallerWall", {Entry(19, 12, 2, 0.9f), Entry(20, 25, 0, 0.5f)}, 0.5f},
    {"AnEarlierLevelWinsOverAnEarlierEntry", {Entry(20, 25, 0, 0.5f), Entry(21, 12, 2, 0.3f)}, 0.3f},
    {"ACloserDistanceIsNotNear", {Entry(19, 12, 2, 0.9f), Entry(20, 27, 2, 0.8f)}, std::nullopt},
    {"NoEntries", {}, std::nullopt},
};

class NearestShot : public Bot, public ::testing::WithParamInterface<NearestCase> {};

}  // namespace

// The levels loosen step by step: the same key, then a bigger wall, then one metre farther, then a
// near angle. An angle 14 away (-2) is near and one 15 away (27) is not, and a shorter distance is
// not accepted. The list is searched anew for each level, so a better match later in the list
// beats a looser one before it.
TEST_P(NearestShot, IsSearchedLevelByLevel) {
    Models profile;
    profile.playstyleShotEntries = GetParam().entries;
    const auto found =
        ShotPositionIdentifierHelper::FindNearestShotDataInPlaystyleProfile({20, 12, 2}, profile);
    ASSERT_EQ(found != nullptr, GetParam().found.has_value());
    if (found) {
        EXPECT_FLOAT_EQ(found->swipeAverageSpeed, *GetParam().found);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, NearestShot, ::testing::ValuesIn(kNearestCases),
                         [](const ::testing::TestParamInfo<NearestCase>& info) { return info.param.name; });

TEST_F(Bot, APositionRecordedOnlyOnTheOtherSideIsUsedMirrored) {
    Models profile;
    // The entry's angle of -13 is 26 away from the kick's 13, too far to count as near, so only
    // the mirrored search can find it. Mirroring flips the column and the curve together and
    // leaves the speed alone; flipping just one would bend the ball away from its aim.
    profile.playstyleShotEntries = {Entry(20, -13, 0, 0.8f, {{1, -2, 1.0f}})};
    profile.playstyleShotEntries[0].aggregatedData->swipeCurvetureAverageFactor = -0.6f;
    draws->FloatIn(0.5f, 0.0f, 1.0f);
    const auto [input, target] =
        Targetting().TryGetPositionFromPlaystyleProfile(Kick({}, 20.0f, 13.0f), profile);
    ASSERT_TRUE(target);
    EXPECT_FLOAT_EQ(target->x, 1.7f) << "column -2 mirrored to 2";
    EXPECT_FLOAT_EQ(input.curveWidth, 0.6f);
    EXPECT_FLOAT_EQ(input.swipeSpeed, 0.8f);
}

TEST_F(Bot, NothingRecordedGivesNoTargetAndNoSwipe) {
    Models profile;
    // This entry is 8 m farther and 27 degrees off, and mirroring its angle moves it farther
    // still. No draw is queued, because without an entry there are no anchors to choose from.
    profile.playstyleShotEntries = {Entry(28, 40, 0, 0.8f, {{1, 2, 1.0f}})};
    const auto [input, target] =
        Targetting().TryGetPositionFromPlaystyleProfile(Kick({}, 20.0f, 13.0f), profile);
    EXPECT_FALSE(target);
    EXPECT_EQ(input, FakeInputData{});
}

namespace {

// The anchor chosen is the first whose running sum of weights reaches the draw. For weights 1, 0
// and 3 the sums are 1, 1 and 4: a draw of 1.0 still gives column 1, while 1.01 passes both sums
// of 1 and gives column 3.
struct WeightCase {
    const char* name;
    std::vector<AnchorData> anchors;
    float r;  // the draw from 0 to the sum of the weights
    std::optional<int> column;
};

const std::vector<AnchorData> kOneZeroThree = {{1, 1, 1.0f}, {1, 2, 0.0f}, {1, 3, 3.0f}};

const WeightCase kWeightCases[] = {
    {"BelowTheFirstWeight", kOneZeroThree, 0.9f, 1},
    {"ExactlyTheFirstWeight", kOneZeroThree, 1.0f, 1},
    {"PastTheFirstTheZeroWeightIsSkipped", kOneZeroThree, 1.01f, 3},
    {"TheWholeSum", kOneZeroThree, 4.0f, 3},
    {"WeightsOfZeroGiveTheFirst", {{1, 5, 0.0f}, {1, 6, 0.0f}}, 0.0f, 5},
    {"NoAnchorsGiveNone", {}, 0.0f, std::nullopt},
};

class Weights : public Bot, public ::testing::WithParamInterface<WeightCase> {};

}  // namespace

TEST_P(Weights, PickAnAnchorByItsShare) {
    const WeightCase& c = GetParam();
    float total = 0.0f;
    for (const AnchorData& a : c.anchors) total += a.weight;
    // A draw is queued only for a positive sum. Lists that are empty or hold nothing but zeros are
    // settled without one, as none or as the first anchor.
    if (total > 0.0f) draws->FloatIn(c.r, 0.0f, total);
    const std::optional<AnchorData> anchor = AccuracyDataHelper::GetAnchorData(c.anchors, *draws);
    ASSERT_EQ(anchor.has_value(), c.column.has_value());
    if (anchor) {
        EXPECT_EQ(anchor->Column, *c.column);
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, Weights, ::testing::ValuesIn(kWeightCases),
                         [](const ::testing::TestParamInfo<WeightCase>& info) { return info.param.name; });

TEST_F(Bot, OneZeroAndThreeWeighAQuarterAndThreeQuarters) {
    // The fixed seed makes the run repeatable. Over 4000 draws the share has a standard deviation
    // of about 0.007, so 0.03 leaves ample room. The exact total of columns 1 and 3 shows that the
    // zero weight was not drawn once.
    engine::RandomSource seeded(5u);
    int first = 0, third = 0;
    for (int i = 0; i < 4000; ++i) {
        const int column = AccuracyDataHelper::GetAnchorData(kOneZeroThree, seeded)->Column;
        first += column == 1 ? 1 : 0;
        third += column == 3 ? 1 : 0;
    }
    EXPECT_NEAR(first / 4000.0, 0.25, 0.03);
    EXPECT_EQ(first + third, 4000);
}

TEST_F(Bot, TheImitationTakesTheRecordedAimAndSwipe) {
    CareerPoints(40);
    Models recorded;
    recorded.playstyleShotEntries = {Entry(20, 10, 0, 0.7f, {{1, 2, 1.0f}})};
    auto reply = match_test::BotReply();
    reply->characterPlaystyleProfile = std::make_shared<Models>(recorded);
    match->LoadOpponentFromServerResponse(reply.get());
    BotShotTargetting targetting = Targetting(40);
    // With the tables in use the recorded shot would not be consulted, so the rest of the test
    // depends on this.
    ASSERT_FALSE(targetting.UsesRatingTables());
    draws->FloatIn(0.5f, 0.0f, 1.0f);
    const BotShotTargetting::BotKick kick =
        targetting.ChooseKick({5.0f, 0.115f, 10.0f}, Kick({5.0f, 0.115f, 10.0f}));
    EXPECT_FLOAT_EQ(kick.target.x, 1.7f);
    EXPECT_FLOAT_EQ(kick.input.swipeSpeed, 0.7f);
    EXPECT_FLOAT_EQ(kick.input.curveWidth, 0.5f);
}

TEST_F(Bot, AnEntryWithoutAnchorsKeepsItsSwipeAndAimsByTheTables) {
    CareerPoints(40);
    Models recorded;
    recorded.playstyleShotEntries = {Entry(20, 10, 0, 0.7f)};
    auto reply = match_test::BotReply();
    reply->characterPlaystyleProfile = std::make_shared<Models>(recorded);
    match->LoadOpponentFromServerResponse(reply.get());
    WallRound(true);
    draws->Value(0.1f).IntIn(0, 0, 1);  // the table target: rating 10, the one left anchor
    const BotShotTargetting::BotKick kick =
        Targetting(40).ChooseKick({-5.0f, 0.115f, 10.0f}, Kick({-5.0f, 0.115f, 10.0f}));
    EXPECT_FLOAT_EQ(kick.target.x, -1.7f);
    EXPECT_FLOAT_EQ(kick.input.swipeSpeed, 0.7f);
    // Nothing is queued for a swipe jitter, and the script is used up after the rating and the
    // index: the recorded swipe was kept and no table swipe was drawn.
    EXPECT_EQ(draws->Left(), 0u);
}

TEST_F(Bot, ARecordedSwipeTooSmallToDrawTakesTheTableSwipe) {
    CareerPoints(40);
    Models recorded;
    recorded.playstyleShotEntries = {Entry(20, 10, 0, 0.1f, {{1, 2, 1.0f}})};
    // Speed 0.1 and curve 0.005 are both tiny, which makes the bot reject the swipe but not the
    // aim that came with it.
    recorded.playstyleShotEntries[0].aggregatedData->swipeCurvetureAverageFactor = 0.005f;
    auto reply = match_test::BotReply();
    reply->characterPlaystyleProfile = std::make_shared<Models>(recorded);
    match->LoadOpponentFromServerResponse(reply.get());
    WallRound(true);
    // The draws are the recorded anchor's weight, the rating of 10 and the speed jitter. The table
    // swipe follows the ball's side, so it bends to the left by 1.7 although the recorded aim is
    // on the right.
    draws->FloatIn(0.5f, 0.0f, 1.0f).Value(0.1f).FloatIn(0.0f, -0.15f, 0.15f);
    const BotShotTargetting::BotKick kick =
        Targetting(40).ChooseKick({-5.0f, 0.115f, 10.0f}, Kick({-5.0f, 0.115f, 10.0f}));
    EXPECT_FLOAT_EQ(kick.target.x, 1.7f) << "the recorded aim stays";
    EXPECT_FLOAT_EQ(kick.input.curveWidth, -1.7f);
    EXPECT_FLOAT_EQ(kick.input.swipeSpeed, 1.0f);
}

TEST_F(Bot, TheIntroShootsItsFixedShots) {
    Use(GameModeType::IntroMatch);
    BotShotTargetting targetting = Targetting();
    ASSERT_TRUE(targetting.UsesRatingTables());
    // No draw is queued: the intro's target, swipe and drawing speed are fixed. The first shot
    // goes to the upper left anchor on row 2, which has no rating and so cannot come from the
    // tables.
    const BotShotTargetting::BotKick first = targetting.ChooseKick({0.0f, 0.115f, 10.0f}, Kick({}));
    EXPECT_FLOAT_EQ(first.target.x, -1.7f);
    EXPECT_FLOAT_EQ(first.target.y, 1.85f);
    EXPECT_EQ(first.input, (FakeInputData{0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(targetting.GetDrawingSpeed(), 0.9f);
    EXPECT_EQ(BotShotTargetting::IntroFakeInput(3), (FakeInputData{2.0f, 1.0f}));
    EXPECT_EQ(BotShotTargetting::IntroFakeInput(4), (FakeInputData{0.0f, 0.0f}));
    EXPECT_EQ(BotShotTargetting::IntroAnchor(2).Column, 25);
    EXPECT_EQ(BotShotTargetting::IntroAnchor(3).Column, 15);
    EXPECT_EQ(BotShotTargetting::IntroAnchor(6).Column, 2);
}

TEST_F(Bot, DrawsItsDelayAndItsDrawSpeed) {
    BotShotTargetting targetting = Targetting();
    // The delay is drawn in whole milliseconds with an exclusive upper end, so 2799 is the
    // longest, and is returned in seconds.
    draws->IntIn(1500, 1500, 2800).IntIn(2799, 1500, 2800);
    EXPECT_FLOAT_EQ(targetting.DrawKickDelaySeconds(), 1.5f);
    EXPECT_FLOAT_EQ(targetting.DrawKickDelaySeconds(), 2.799f);
    WallRound(true);
    // A wall round uses a different speed range from a free one. A draw of 1 gives 0.6 with a
    // wall, and a draw of 0 gives 0.85 without.
    draws->Value(1.0f);
    EXPECT_FLOAT_EQ(targetting.GetDrawingSpeed(), 0.6f);
    WallRound(false);
    draws->Value(0.0f);
    EXPECT_FLOAT_EQ(targetting.GetDrawingSpeed(), 0.85f);
}

TEST_F(Bot, TheSwipePathHasAPointPerMetreAndBendsWithinTheCurveLimit) {
    KickEventData kick = Kick({0.0f, 0.115f, 9.3f}, 20.7f);
    kick.initialTargetPosition = {0.0f, 1.0f, kGoalZ};
    // A width of 5 is far over the limit of 0.5 x 1.7 = 0.85, so the bend measured below comes
    // from the limit and not from the kick.
    kick.curveWidth = 5.0f;
    ConfigCurve config;
    config.maxCalculatedCurveWidthFactor = 1.7f;
    const std::vector<Vector3> path = BotShotTargetting::GetSimulatedBezierCurve(kick, 0.5f, config);
    // 21 points make 20 segments, so index 10 is exactly half-way. There a cubic curve whose two
    // inner control points are offset equally reaches 3/8 + 3/8 = 3/4 of that offset, here about
    // 0.73 m. The path lies on the ground, whatever the heights of ball and target.
    ASSERT_EQ(path.size(), 21u);
    EXPECT_EQ(path.front(), (Vector3{0.0f, 0.0f, 9.3f}));
    EXPECT_EQ(path.back(), (Vector3{0.0f, 0.0f, kGoalZ}));
    // Bent by 1.15 x the limit (0.5 x 1.7) toward +x for a shot along +z: three quarters of it mid-way.
    EXPECT_NEAR(path[10].x, 0.75f * 1.15f * 0.85f, 0.02f);
    for (const Vector3& point : path) EXPECT_EQ(point.y, 0.0f);

    kick.distance = 0.6f;
    EXPECT_EQ(BotShotTargetting::GetSimulatedBezierCurve(kick, 0.5f, config).size(), 3u)
        << "a kick from under a metre still has two segments";
}
