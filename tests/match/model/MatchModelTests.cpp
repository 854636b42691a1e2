/*
 * Checks the match models: who takes part, how kicks build up turns and rounds, what is recorded
 * for statistics, and when a minigame ends. A free-kick model creates its local player in the
 * constructor, gets its opponent from a server reply through LoadOpponentFromServerResponse, and
 * can then register results once a first player is set. Most tests drive a model through those
 * steps on the MatchModelTest fixture and compare its state with literal values. Expected errors
 * are compared by message text through FailureOf, and two parameter tables cover the broken local
 * setups and the minigame endings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/MatchTestSupport.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameModeDataHelper.h"
#include "match/model/MinigameGameModeData.h"
#include "match/model/SimulationGameModeData.h"

using namespace match_test;

namespace {

// Turns a thrown std::exception into its message so that a test can compare it with EXPECT_EQ.
// Anything thrown that does not derive from std::exception passes through and fails the test.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A fixed text instead of an empty string, so an action that unexpectedly succeeds shows up
    // clearly in the failed comparison.
    return "(no failure)";
}

// ---- The local participant ----

TEST_F(MatchModelTest, ANewLeagueMatchHoldsTheLocalPlayerFromProfileAndLoadout) {
    FreeKicksGameModeData match(GameModeType::FreeKicks, "League_1");
    const auto& local = match.LocalPlayer();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->azureId, "local-1");
    EXPECT_EQ(local->name, "Local");
    EXPECT_EQ(local->characterId, "Fox_Hybrid");
    EXPECT_EQ(local->ballId, std::optional<std::string>("Ball_Comet"));
    EXPECT_EQ(local->skillRating, 1180);
    EXPECT_TRUE(local->isLocalPlayer);
    EXPECT_FALSE(local->isBot());
    EXPECT_EQ(local->Power(), 70);
    EXPECT_EQ(local->Curvature(), 50);
    EXPECT_EQ(match.LeagueId, std::optional<std::string>("League_1"));
    EXPECT_EQ(match.IntroGameType(), IntroGameType::None);
    EXPECT_EQ(match.RoundCount(), 5);
    EXPECT_EQ(match.CurrentRound(), 1);
    // An empty list and not a failure: the constructor has already entered the local player,
    // whereas GetResults throws for someone who is not in the match.
    EXPECT_EQ(match.GetResults(local), std::vector<bool>{});
    // Opponent() is still null here, and GetGoals answers 0 for it.
    EXPECT_EQ(match.GetGoals(match.Opponent()), 0) << "no opponent yet";
    EXPECT_FALSE(match.IsLocalPlayerTurn()) << "nobody's turn before match-making";
}

TEST_F(MatchModelTest, TheIntroPlayerIsTheFixedCharacterWithoutBallOrStats) {
    FreeKicksGameModeData match(GameModeType::IntroMatch, std::nullopt);
    const auto& local = match.LocalPlayer();
    EXPECT_EQ(local->characterId, "Male_Human");
    EXPECT_EQ(local->azureId, "local-1");
    EXPECT_EQ(local->skillRating, 1180);
    EXPECT_FALSE(local->ballId.has_value());
    EXPECT_TRUE(local->stats.empty());
    EXPECT_EQ(match.IntroGameType(), IntroGameType::OnlyShoot);
    // ToString prints a question mark for each stat the player lacks and "none" for a null
    // opponent. It has to cope with missing stats itself, because asking this player for
    // Accuracy() throws.
    EXPECT_EQ(match.ToString(), "GameplayMatch IntroMatch(5)\nlocalPlayer=Male_Human-?-?-?\nopponent=none");
}

struct LocalFailure {
    const char* name;
    // Gets the fixture's fakes and spoils one of them. It must run before the model is built,
    // since the model reads profile and loadout in its constructor.
    std::function<void(FakeSession&, FakeMetaLinks&)> breakIt;
    GameModeType mode;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// output instead of the raw bytes of the struct.
void PrintTo(const LocalFailure& row, std::ostream* os) {
    *os << row.name;
}

class LocalPlayerFailures : public MatchModelTest, public ::testing::WithParamInterface<LocalFailure> {};

TEST_P(LocalPlayerFailures, FailWithTheirMessage) {
    GetParam().breakIt(session, *meta);
    const GameModeType mode = GetParam().mode;
    // Construction alone has to fail, so the model is never used. The lambda copies mode and needs
    // nothing else from the fixture.
    EXPECT_EQ(FailureOf([mode] { FreeKicksGameModeData match(mode, std::nullopt); }), GetParam().message);
}

// The second row shows that the intro still depends on the profile, although its character is
// fixed and does not come from the loadout.
const std::vector<LocalFailure> kLocalFailures{
    {"no profile", [](auto& s, auto&) { s.profile = nullptr; }, GameModeType::FreeKicks,
     "AzureSdk missing user profile!"},
    {"no profile in the intro", [](auto& s, auto&) { s.profile = nullptr; }, GameModeType::IntroMatch,
     "AzureSdk missing user profile!"},
    {"a character the player does not own",
     [](auto&, auto& m) {
         // Changes a copy and swaps it in, so other holders of the original loadout keep seeing
         // the old character.
         auto loadout = std::make_shared<Models::LoadoutModel>(*m.loadout);
         loadout->characterId = "Knight_Human";
         m.loadout = loadout;
     },
     GameModeType::Tournament, "Missing character Knight_Human"},
    {"no loadout manager", [](auto&, auto& m) { m.loadout = nullptr; }, GameModeType::FreeKicks,
     "Missing loadout"},
};

// Tests are named by index because GoogleTest allows only letters, digits and underscores in a
// parameter name, while the row names contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LocalPlayerFailures, ::testing::ValuesIn(kLocalFailures),
                         [](const auto& info) { return testing::PrintToString(info.index); });

// ---- The opponent ----

TEST_F(MatchModelTest, ABotOpponentGetsItsStatsAndTheStarterBall) {
    FreeKicksGameModeData match(GameModeType::FreeKicks, "League_1");
    // The loader takes a plain pointer, so this shared pointer keeps the reply alive during the
    // call.
    const auto reply = BotReply();
    match.LoadOpponentFromServerResponse(reply.get());
    match.SetRandomFirstPlayer();
    const auto& bot = match.Opponent();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->name, "Robo");
    EXPECT_EQ(bot->azureId, "srv-player-7");
    // A bot carries two ids: azureId is the one the server gave this player, and botId is the
    // bot's own. Both appear in the model.
    EXPECT_EQ(bot->botId, std::optional<std::string>("bot-7"));
    EXPECT_TRUE(bot->isBot());
    EXPECT_EQ(bot->characterId, "Female_Human");
    EXPECT_EQ(bot->ballId, std::optional<std::string>("Item_Gear_Ball_Starter"));
    EXPECT_EQ(bot->skillRating, 990);
    EXPECT_FALSE(bot->isLocalPlayer);
    EXPECT_EQ(bot->Power(), 55);
    EXPECT_EQ(bot->Accuracy(), 60);
    EXPECT_EQ(bot->Curvature(), 40);
    ASSERT_EQ(bot->accuracyData.anchors.size(), 1u);
    EXPECT_EQ(bot->accuracyData.anchors[0].Column, 3);
    EXPECT_EQ(match.ServerMatchId, std::optional<std::string>("match-bot"));
    EXPECT_TRUE(match.IsLocalPlayerTurn());
    EXPECT_EQ(match.GetResults(bot), std::vector<bool>{});
    EXPECT_NE(match.OpponentPlaystyle(), nullptr) << "an empty profile when the reply had none";
    EXPECT_TRUE(match.OpponentPlaystyle()->playstyleShotEntries.empty());
}

TEST_F(MatchModelTest, AHumanOpponentSumsCharacterAndGearStatsAndTakesHisFirstBall) {
    FreeKicksGameModeData match(GameModeType::FreeKicks, "League_1");
    // A gear id without a model is skipped; the shoe comes before the ball.
    match.LoadOpponentFromServerResponse(HumanReply({"Shoe_Striker", "Gear_Unknown", "Ball_Comet"}).get());
    const auto& rival = match.Opponent();
    EXPECT_EQ(rival->name, "Rival");
    EXPECT_EQ(rival->azureId, "rival-9");
    EXPECT_FALSE(rival->isBot());
    EXPECT_EQ(rival->characterId, "Fox_Hybrid");
    // The ball stands third in the gear list, so the search has to pass the shoe and the unknown
    // id to find it.
    EXPECT_EQ(rival->ballId, std::optional<std::string>("Ball_Comet"));
    // Fox_Hybrid at level 2 (55/53/57), Shoe_Striker (2/2/-), Ball_Comet (2/2/2), each gear at level 1.
    EXPECT_EQ(rival->Power(), 59);
    // Accuracy is 53 + 2 + 2 = 57, and power is 55 + 2 + 2 = 59 in the same way. The shoe adds no
    // curvature, which leaves 57 + 2 = 59.
    EXPECT_EQ(rival->Accuracy(), 57);
    EXPECT_EQ(rival->Curvature(), 59);
    ASSERT_EQ(rival->accuracyData.anchors.size(), 1u);
    EXPECT_EQ(rival->accuracyData.anchors[0].Row, 1);
    EXPECT_EQ(match.OpponentPlaystyle()->matchCount, 4);
    EXPECT_EQ(match.ServerMatchId, std::optional<std::string>("match-human"));
}

TEST_F(MatchModelTest, AHumanOpponentWithoutABallHasNone) {
    FreeKicksGameModeData match(GameModeType::FreeKicks, "League_1");
    match.LoadOpponentFromServerResponse(HumanReply({"Shoe_Striker"}).get());
    EXPECT_FALSE(match.Opponent()->ballId.has_value());
    // Character and shoe only: 55 + 2 = 57, two less than with the ball in the test above.
    EXPECT_EQ(match.Opponent()->Power(), 57);
}

TEST_F(MatchModelTest, OpponentNamesFallBackToUnknown) {
    // With an empty gear list the helper gets by without a config, so both calls below pass null
    // for it.
    auto reply = HumanReply({});
    reply->playerProfile->name.clear();
    EXPECT_EQ(GameModeDataHelper::GetPlayerModelFromAzureSdkResponse(reply.get(), nullptr)->name, "Unknown");
    // A missing profile gives the same name as an empty one, and the accuracy data stays empty
    // instead of the call failing.
    reply->playerProfile = nullptr;
    const auto player = GameModeDataHelper::GetPlayerModelFromAzureSdkResponse(reply.get(), nullptr);
    EXPECT_EQ(player->name, "Unknown");
    EXPECT_TRUE(player->accuracyData.anchors.empty());
}

TEST_F(MatchModelTest, BrokenRepliesFailWithTheirMessages) {
    // A human reply stripped of its character and a bot reply stripped of its stats both leave the
    // helper without stats, so they end in the same message.
    auto neither = HumanReply({});
    neither->character = nullptr;
    auto botWithoutStats = BotReply();
    botWithoutStats->botModel->stats = nullptr;
    const auto config = FixtureConfig();
    // The texts are compared character for character, so changing the wording or spelling of a
    // message in the helper breaks this test.
    EXPECT_EQ(
        FailureOf([&] { GameModeDataHelper::GetPlayerModelFromAzureSdkResponse(nullptr, config.get()); }),
        "Recevied AzureSDK result but missing response!");
    EXPECT_EQ(FailureOf([&] {
                  GameModeDataHelper::GetPlayerModelFromAzureSdkResponse(neither.get(), config.get());
              }),
              "Received match without characters stats!");
    EXPECT_EQ(FailureOf([&] {
                  GameModeDataHelper::GetPlayerModelFromAzureSdkResponse(botWithoutStats.get(), config.get());
              }),
              "Received match without characters stats!");
}

TEST_F(MatchModelTest, ARetriedSearchReplacesTheFirstOpponent) {
    FreeKicksGameModeData match(GameModeType::FreeKicks, "League_1");
    match.LoadOpponentFromServerResponse(BotReply().get());
    // auto without a reference copies the shared pointer. The old opponent thus stays alive for
    // the comparisons below, after the model has moved on to the new one.
    const auto first = match.Opponent();
    match.LoadOpponentFromServerResponse(HumanReply({"Ball_Comet"}).get());
    match.SetRandomFirstPlayer();
    EXPECT_NE(match.Opponent(), first);
    EXPECT_EQ(match.Opponent()->name, "Rival");
    // The replaced bot has lost its result list as well, so asking for it fails just as it would
    // for a stranger.
    EXPECT_EQ(FailureOf([&] { match.GetResults(first); }), "Robo(srv-player-7) not part of this match");
    // Two result lists, so the report carries two entries.
    match.RegisterResult(Kick(match, ShotResult::Goal));
    // The turn passes after each kick: the goal belongs to the local player and this miss to the
    // rival. One kick each completes round 1, and the rival's list holds a single false.
    match.RegisterResult(Kick(match, ShotResult::Miss));
    EXPECT_EQ(match.CurrentRound(), 2) << "the round completes with the new opponent";
    EXPECT_EQ(match.GetResults(match.Opponent()), std::vector<bool>{false});
}

TEST_F(MatchModelTest, AMissingStatFailsWithItsName) {
    FreeKicksGameModeData match(GameModeType::IntroMatch, std::nullopt);
    // The intro player has no stats at all, which makes him the simplest case. The message names
    // the player, his id and the stat that was asked for.
    EXPECT_EQ(FailureOf([&] { (void)match.LocalPlayer()->Accuracy(); }),
              "Player Local(local-1) is missing stat Accuracy");
}

TEST_F(MatchModelTest, EnteringAParticipantTwiceFails) {
    FreeKicksGameModeData match(GameModeType::FreeKicks, "League_1");
    // The constructor has already entered the local player, so this single call is the second
    // entry. Accepting it would give one participant two result lists.
    EXPECT_EQ(FailureOf([&] { match.AddPlayerToResults(match.LocalPlayer()); }),
              "Local(local-1) is already part of this match");
}

// ---- Statistics and aim records ----

TEST_F(MatchModelTest, AimRecordsTakeTheAnchorSwipeAndCurve) {
    auto match = MatchAgainstBot();
    KickEventData aimed(engine::Ref<BallPhysicsController>{}, engine::Ref<BallSplineController>{});
    // The first component becomes the column and the second the row, so {4, 2} is recorded as
    // Column 4 and Row 2.
    aimed.initialTargetAnchorIndex = engine::Vector2Int{4, 2};
    aimed.swipeSpeed = 0.8f;
    aimed.curveWidth = -0.6f;
    // Distance and angle are rounded to the nearest whole number: 21.7 becomes 22, where cutting
    // off would give 21, and -12.4 becomes -12, where rounding down would give -13.
    aimed.distance = 21.7f;
    aimed.angleDegrees = -12.4f;
    aimed.kickWallCount = 3;
    match->RecordKickData(aimed);
    // A timed-out turn: no anchor, no swipe, no curve.
    match->RecordKickData(
        KickEventData(engine::Ref<BallPhysicsController>{}, engine::Ref<BallSplineController>{}));
    // The timed-out turn gets its own entry, so the list has one record for each call and not just
    // for the aimed shots.
    ASSERT_EQ(match->ShotClientDataList().size(), 2u);
    const auto& first = match->ShotClientDataList()[0];
    EXPECT_EQ(first.Row, 2);
    EXPECT_EQ(first.Column, 4);
    EXPECT_FLOAT_EQ(first.swipeSpeed, 0.8f);
    EXPECT_FLOAT_EQ(first.swipeCurvetureFactor, -0.6f);
    EXPECT_EQ(first.positionIdentifier.Distance, 22);
    EXPECT_EQ(first.positionIdentifier.Angle, -12);
    EXPECT_EQ(first.positionIdentifier.WallCount, 3);
    const auto& second = match->ShotClientDataList()[1];
    // A missing anchor is recorded as row 0 and column 0.
    EXPECT_EQ(second.Row, 0);
    EXPECT_EQ(second.Column, 0);
    EXPECT_EQ(second.swipeCurvetureFactor, 0.0f);
}

TEST_F(MatchModelTest, NothingFillsTheLocalPlayersAccuracyData) {
    auto match = MatchAgainstBot();
    // The kicks alternate between the two sides, so three of the six goals are the local player's
    // own. Even so, his anchors stay empty.
    for (int i = 0; i < 6; ++i) match->RegisterResult(Kick(*match, ShotResult::Goal));
    EXPECT_TRUE(match->GetLocalPlayerAccuracyData(match->LocalPlayer()).anchors.empty());
}

TEST_F(MatchModelTest, SaveMinigameValuesCountOnlyOnTheOpponentsTurnWithZeroAsUnset) {
    auto match = MatchAgainstBot();
    match->UpdateGoalkeeperMinigameValues(0.4f);
    EXPECT_EQ(match->gkMinigameResultMinValue, 0.0f) << "the local player's own turn changes nothing";
    // Registering the local player's kick hands the turn to the opponent. Only from here on do the
    // updates count.
    match->RegisterResult(Kick(*match, ShotResult::Goal));
    match->UpdateGoalkeeperMinigameValues(0.6f);
    EXPECT_FLOAT_EQ(match->gkMinigameResultMinValue, 0.6f) << "a minimum of 0 is unset";
    EXPECT_FLOAT_EQ(match->gkMinigameResultMaxValue, 0.6f);
    // 0.3 lies below 0.6 and lowers the minimum, then 0.9 raises the maximum. Neither call
    // disturbs the other bound.
    match->UpdateGoalkeeperMinigameValues(0.3f);
    match->UpdateGoalkeeperMinigameValues(0.9f);
    EXPECT_FLOAT_EQ(match->gkMinigameResultMinValue, 0.3f);
    EXPECT_FLOAT_EQ(match->gkMinigameResultMaxValue, 0.9f);
    // 0 is below 0.3 and so becomes the minimum. The 0.5 that follows is higher, yet it replaces
    // the 0 because 0 also stands for unset.
    match->UpdateGoalkeeperMinigameValues(0.0f);
    EXPECT_EQ(match->gkMinigameResultMinValue, 0.0f) << "a result of 0 is lower and is kept";
    match->UpdateGoalkeeperMinigameValues(0.5f);
    EXPECT_FLOAT_EQ(match->gkMinigameResultMinValue, 0.5f) << "and then counts as unset again";
}

TEST_F(MatchModelTest, TheStatisticsBlockNamesBothCharacters) {
    auto match = MatchAgainstBot();
    match->RegisterResult(Kick(*match, ShotResult::Goal));
    match->RegisterResult(Kick(*match, ShotResult::Miss));
    const auto statistics = match->GetMatchStatisticsObjectAlloc();
    // Nothing in this test sets an arena or a goalkeeper, and the block then carries "N/A" for
    // both.
    EXPECT_EQ(statistics->arenaId, "N/A");
    EXPECT_EQ(statistics->goalkeeperId, "N/A");
    EXPECT_EQ(statistics->playerCharacterId, "Fox_Hybrid");
    EXPECT_EQ(statistics->opponentCharacterId, "Female_Human");
    // The goal counts as the local player's turn and the miss as the opponent's, which gives one
    // turn on each side.
    EXPECT_EQ(statistics->playerTurns.size(), 1u);
    EXPECT_EQ(statistics->opponentTurns.size(), 1u);
    // The numbers after each character are power, accuracy and curvature, in that order.
    EXPECT_EQ(match->ToString(),
              "GameplayMatch FreeKicks(5)\nlocalPlayer=Fox_Hybrid-70-65-50\nopponent=Female_Human-55-60-40");
}

// ---- Minigames and the simulation ----

struct MinigameRow {
    const char* name;
    // A value of -1 means that there is no target.
    int targetScore;
    // May hold more shots than the minigame allows. The rows with 12 entries show that the game
    // stops by itself at shot 10 and not because the points ran out.
    std::vector<int> pointsPerShot;
    int finishedAfter;  // shots
    bool won;
};

void PrintTo(const MinigameRow& row, std::ostream* os) {
    *os << row.name;
}

class MinigameEnd : public MatchModelTest, public ::testing::WithParamInterface<MinigameRow> {};

TEST_P(MinigameEnd, EndsAtTheLastShotOrTheTarget) {
    const MinigameRow& row = GetParam();
    MinigameTargetsData minigame(Models::MinigameTier::Tier2);
    EXPECT_EQ(minigame.totalAllowedShotCount, 10);
    EXPECT_EQ(minigame.targetScore, -1);
    minigame.targetScore = row.targetScore;
    int finishedAt = 0;
    // Stops at the first shot that finishes the game. If none did, finishedAt would stay 0 and
    // miss the expected shot number.
    for (std::size_t i = 0; i < row.pointsPerShot.size() && finishedAt == 0; ++i) {
        EXPECT_EQ(minigame.currentRound(), static_cast<int>(i) + 1);
        // The points go in before the result is registered, so the check that follows already sees
        // this shot's score. The registered result is empty: the score alone decides whether the
        // target is reached.
        minigame.score += row.pointsPerShot[i];
        minigame.RegisterResult(ShotResultData{});
        if (minigame.IsGameFinished()) finishedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(finishedAt, row.finishedAfter);
    EXPECT_EQ(minigame.IsMinigameWon(), row.won);
}

// In the second row the score runs 2, 4, 4, 5, so shot 4 reaches the target and the fifth entry is
// never played. The first row collects 30 points in ten shots and still counts as not won, because
// it has no target.
const std::vector<MinigameRow> kMinigameRows{
    {"no target ends after every shot and is never won", -1, std::vector<int>(12, 3), 10, false},
    {"target 5 ends at the shot that reaches it", 5, {2, 2, 0, 1, 4}, 4, true},
    {"target 5 not reached ends after every shot", 5, std::vector<int>(12, 0), 10, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, MinigameEnd, ::testing::ValuesIn(kMinigameRows),
                         [](const auto& info) { return testing::PrintToString(info.index); });

TEST_F(MatchModelTest, MinigameModelsCarryTheirModes) {
    EXPECT_EQ(MinigamePowerShotData(Models::MinigameTier::Tier1).GameMode(), GameModeType::Minigame_Power);
    // The curve shot model reports Minigame_GoalSize, so code that branches on the mode has to
    // look for that value.
    EXPECT_EQ(MinigameCurveShotData(Models::MinigameTier::Tier1).GameMode(), GameModeType::Minigame_GoalSize);
    EXPECT_EQ(MinigameTargetsData(Models::MinigameTier::Tier1).GameMode(), GameModeType::Minigame_Targets);
    EXPECT_EQ(MinigameJustShootingData(Models::MinigameTier::Tier1).GameMode(),
              GameModeType::Minigame_JustShooting);
    MinigamePowerShotData power(Models::MinigameTier::Tier3);
    // Unlike a free-kick match, a minigame starts without a local player. He exists only after
    // LoadFakePlayer, and the turn is then his without any draw for the first player.
    EXPECT_EQ(power.LocalPlayer(), nullptr);
    auto fake = std::make_shared<PlayerData>();
    power.LoadFakePlayer(fake);
    EXPECT_EQ(power.LocalPlayer(), fake);
    EXPECT_TRUE(power.IsLocalPlayerTurn());
}

TEST_F(MatchModelTest, TheSimulationNeverEnds) {
    // The character comes straight from the argument, so Knight_Human is accepted here although a
    // tournament match rejects him as not owned.
    SimulationGameModeData simulation("Knight_Human");
    // The simulation reports the ordinary free-kick mode, so the mode alone does not tell it apart
    // from a real match.
    EXPECT_EQ(simulation.GameMode(), GameModeType::FreeKicks);
    EXPECT_EQ(simulation.LocalPlayer()->characterId, "Knight_Human");
    EXPECT_EQ(simulation.LocalPlayer()->skillRating, 100);
    EXPECT_TRUE(simulation.LocalPlayer()->isLocalPlayer);
    simulation.RegisterResult(ShotResultData{});
    EXPECT_FALSE(simulation.IsGameFinished());
}

}  // namespace
