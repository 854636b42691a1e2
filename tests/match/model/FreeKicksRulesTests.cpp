/*
 * Checks the free-kick match model by feeding it kicks one at a time and asking after them whether
 * the match is over, who leads and whose turn it is. Hand-written rows pin the notable endings,
 * and a recursive search compares the model with a separately written rule for sequences of up to
 * eight rounds. The single tests cover forfeits, time-outs, statistics, rejected kicks and
 * sudden-death counters. The last group follows the intro match, whose phases drop some kicks and
 * replace the usual ending rule.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/MatchTestSupport.h"
#include "match/model/FreeKicksGameModeData.h"

using namespace match_test;

namespace {

// ---- A match as a row: the kicks in order (local first), when it must end, how it ended. ----

struct RulesRow {
    const char* name;
    std::vector<bool> kicks;  // goals and misses, alternating local and opponent
    int finishedAfter;        // 1-based kick at which the match is first finished; 0: not finished
    // Compared after the last kick played, even in an unfinished match, where it names the side in
    // front or a draw.
    MatchResultType result;
};

// GoogleTest finds this overload through the namespace of RulesRow and prints the name in failure
// messages instead of the raw bytes.
void PrintTo(const RulesRow& row, std::ostream* os) {
    *os << row.name;
}

// The parentheses matter: with braces the two arguments would be taken as a list of bools rather
// than a count and a value.
std::vector<bool> Repeat(bool goal, int count) {
    return std::vector<bool>(static_cast<std::size_t>(count), goal);
}

// Takes the first list by value, so the kicks are appended to a copy and the caller's list keeps
// its length.
std::vector<bool> Then(std::vector<bool> kicks, const std::vector<bool>& more) {
    kicks.insert(kicks.end(), more.begin(), more.end());
    return kicks;
}

// Ten kicks make five rounds, so a prefix of ten or of eight plus two brings a row to the end of
// regulation. In the last row the local goal is kick 9: the opponent still has one shot and 1 > 0
// + 1 fails, so the match runs on to kick 10, where both have kicked five times and the goals
// differ.
const std::vector<RulesRow> kRulesRows{
    // 2 shots left are fewer than a lead of 3; with 3 left after the local player's third goal they are not.
    {"three goals to none ends after the opponent's third kick",
     {true, false, true, false, true, false},
     6,
     MatchResultType::LocalPlayer},
    // 1 shot left cannot make up a deficit of 2; the opponent's fourth kick is never taken.
    {"none to two ends at the local fourth miss",
     {false, true, false, true, false, false, false},
     7,
     MatchResultType::Opponent},
    {"five all then a local miss and an opponent goal", Then(Repeat(true, 10), {false, true}), 12,
     MatchResultType::Opponent},
    {"five all then both score: sudden death goes on", Then(Repeat(true, 10), {true, true}), 0,
     MatchResultType::Draw},
    {"a sudden-death local goal alone never ends", Then(Repeat(true, 10), {true}), 0,
     MatchResultType::LocalPlayer},
    {"the sudden-death round ends once the opponent misses", Then(Repeat(true, 10), {true, false}), 12,
     MatchResultType::LocalPlayer},
    {"level after regulation is not finished", Repeat(false, 10), 0, MatchResultType::Draw},
    {"one goal to none after five each", Then(Repeat(false, 8), {true, false}), 10,
     MatchResultType::LocalPlayer},
};

class RulesTable : public MatchModelTest, public ::testing::WithParamInterface<RulesRow> {};

// Plays a row until the model first reports the end, leaving any later kicks unplayed. A row that
// never finishes keeps finishedAt at 0, which is what its finishedAfter holds.
TEST_P(RulesTable, EndsExactlyWhenDecided) {
    const RulesRow& row = GetParam();
    auto match = MatchAgainstBot();
    int finishedAt = 0;
    for (std::size_t i = 0; i < row.kicks.size(); ++i) {
        ASSERT_FALSE(match->IsGameFinished()) << "already finished before kick " << i + 1;
        match->RegisterResult(Kick(*match, Outcome(row.kicks[i])));
        if (match->IsGameFinished()) {
            finishedAt = static_cast<int>(i) + 1;
            break;
        }
    }
    EXPECT_EQ(finishedAt, row.finishedAfter);
    EXPECT_EQ(match->GetMatchResultType(), row.result);
}

// The index serves as the test name because GoogleTest allows only letters, digits and underscores
// there, and the row names contain spaces.
INSTANTIATE_TEST_SUITE_P(Matches, RulesTable, ::testing::ValuesIn(kRulesRows),
                         [](const auto& info) { return testing::PrintToString(info.index); });

// ---- Every goal and miss sequence against an independent statement of "decided". ----

// In regulation a match is decided when the trailing side cannot draw level even by scoring every
// regulation kick it has left; once both sides have kicked five times it is decided at the end of a round
// (both kicked equally often) with different goals.
bool Decided(int localGoals, int localKicks, int opponentGoals, int opponentKicks) {
    // Sudden death needs both sides at five kicks or more. At 5 against 4 the regulation formula
    // below still applies, and at 6 against 5 the unequal counts keep the match open even after a
    // goal.
    if (localKicks >= 5 && opponentKicks >= 5)
        return localKicks == opponentKicks && localGoals != opponentGoals;
    // With 3 to 0 after three kicks each, the opponent has two left and 3 > 0 + 2 decides it; one
    // kick earlier three were left and 3 > 0 + 3 did not.
    return localGoals > opponentGoals + (5 - opponentKicks) || opponentGoals > localGoals + (5 - localKicks);
}

class ExhaustiveRules : public MatchModelTest {
protected:
    // Plays every continuation of `kicks` up to `maxKicks`, checking the model after each kick.
    void Explore(std::vector<bool>& kicks, std::size_t maxKicks, int& sequences) {
        // Both branches share the one vector: a kick is pushed, its continuations are explored,
        // and the pop restores the prefix before the other outcome is tried.
        for (const bool goal : {true, false}) {
            kicks.push_back(goal);
            // A fresh match replays the whole prefix at each step, so no state from a sibling
            // branch can leak in. The earlier kicks need no check of their own, as the calls
            // further up have already made it.
            auto match = MatchAgainstBot();
            int goals[2] = {0, 0};
            int taken[2] = {0, 0};
            for (std::size_t i = 0; i < kicks.size(); ++i) {
                // The side has to be read before the kick is registered, because registering it
                // passes the turn on.
                const int side = match->IsLocalPlayerTurn() ? 0 : 1;
                ASSERT_EQ(side, static_cast<int>(i % 2)) << "the sides alternate, local first";
                match->RegisterResult(Kick(*match, Outcome(kicks[i])));
                goals[side] += kicks[i] ? 1 : 0;
                ++taken[side];
            }
            const bool decided = Decided(goals[0], taken[0], goals[1], taken[1]);
            ASSERT_EQ(match->IsGameFinished(), decided) << Describe(kicks);
            if (decided) {
                // A draw cannot occur here, since both branches of Decided require different goal
                // totals.
                const MatchResultType expected =
                    goals[0] > goals[1] ? MatchResultType::LocalPlayer : MatchResultType::Opponent;
                ASSERT_EQ(match->GetMatchResultType(), expected) << Describe(kicks);
            }
            ASSERT_EQ(match->LocalPlayerScore(), goals[0]);
            ASSERT_EQ(match->OpponentScore(), goals[1]);
            // A decided match is not continued, so sequences counts the leaves: matches that ended
            // plus those still open at maxKicks.
            if (!decided && kicks.size() < maxKicks)
                Explore(kicks, maxKicks, sequences);
            else
                ++sequences;
            kicks.pop_back();
            // A failed ASSERT leaves only the call it is in, so each level has to stop as well, or
            // the search would go on after the first mismatch.
            if (HasFatalFailure()) return;
        }
    }

    // Writes G for a goal and m for a miss, local kick first, so "GmG" means two local goals
    // around an opponent miss.
    static std::string Describe(const std::vector<bool>& kicks) {
        std::string text;
        for (const bool goal : kicks) text += goal ? 'G' : 'm';
        return text;
    }
};

TEST_F(ExhaustiveRules, RegulationAndSuddenDeathToRoundEight) {
    std::vector<bool> kicks;
    int sequences = 0;
    // Sixteen kicks are eight rounds: five of regulation and three of sudden death.
    Explore(kicks, 16, sequences);
    // Guards against a search that stops early and would otherwise pass having checked almost
    // nothing.
    EXPECT_GT(sequences, 1000);
}

// ---- Single rules ----

TEST_F(MatchModelTest, AForfeitFinishesWhateverTheScoreAndFinishGameStillComparesGoals) {
    auto match = MatchAgainstBot();
    match->RegisterResult(Kick(*match, ShotResult::Goal));
    match->RegisterResult(Kick(*match, ShotResult::Miss));
    ASSERT_FALSE(match->IsGameFinished());
    match->Forfeit();
    EXPECT_TRUE(match->IsForfeit());
    EXPECT_TRUE(match->IsGameFinished());
    EXPECT_EQ(match->GetMatchResultType(), MatchResultType::Forfeit);
    // The local player leads 1 to 0, so a win is reported although the result type remains
    // Forfeit.
    match->FinishGame();
    EXPECT_EQ(meta->lastGameWins, std::vector<bool>{true});
}

TEST_F(MatchModelTest, ATimeOutIsAMissStoredAsTimeOut) {
    auto match = MatchAgainstBot();
    match->RegisterResult(Kick(*match, ShotResult::TimeOut, 0.0f));
    // The result list holds only goal or no goal; the kind of miss survives in the turn
    // statistics.
    EXPECT_EQ(match->GetResults(match->LocalPlayer()), std::vector<bool>{false});
    ASSERT_EQ(match->playerTurns.size(), 1u);
    EXPECT_EQ(match->playerTurns[0].shotResult, ShotResult::TimeOut);
    EXPECT_EQ(match->playerTurns[0].roundId, 1);
}

TEST_F(MatchModelTest, TurnStatisticsGoToTheKickersSide) {
    auto match = MatchAgainstBot();
    // The last argument decides isWallRound: 3 sets it for this turn and 0 leaves it unset for the
    // next.
    match->RegisterResult(Kick(*match, ShotResult::AmazingGoal, 20.0f, 3));
    match->RegisterResult(Kick(*match, ShotResult::WallHit, 30.0f, 0));
    ASSERT_EQ(match->playerTurns.size(), 1u);
    ASSERT_EQ(match->opponentTurns.size(), 1u);
    // The backend reads the integer part of (Power + 0.5) x 3.6: 20.5 x 3.6 = 73.8.
    EXPECT_EQ(match->playerTurns[0].shotPowerKmH, 73);
    EXPECT_TRUE(match->playerTurns[0].isWallRound);
    // 30.5 x 3.6 = 109.8, cut to 109.
    EXPECT_EQ(match->opponentTurns[0].shotPowerKmH, 109);
    EXPECT_FALSE(match->opponentTurns[0].isWallRound);
    // Both kicks carry round 1, as a round covers one kick by each side; only the second of them
    // moves the match to round 2.
    EXPECT_EQ(match->opponentTurns[0].roundId, 1);
    EXPECT_EQ(match->CurrentRound(), 2);
}

// A power of 0 gives 0.5 x 3.6 = 1.8, cut to 1, and -0.5 cancels the half exactly. A huge power
// must be clamped to the largest int, because converting an out-of-range float to int is undefined
// in C++.
TEST_F(MatchModelTest, ShotPowerKmHAddsTheHalfInMetresPerSecondAndTruncates) {
    EXPECT_EQ(FreeKicksGameModeData::ShotPowerKmH(20.0f), 73);
    EXPECT_EQ(FreeKicksGameModeData::ShotPowerKmH(0.0f), 1);
    EXPECT_EQ(FreeKicksGameModeData::ShotPowerKmH(-0.5f), 0);
    EXPECT_EQ(FreeKicksGameModeData::ShotPowerKmH(1e30f), std::numeric_limits<int>::max());
}

TEST_F(MatchModelTest, AFailingRegisterResultLeavesTheModelUnchanged) {
    auto match = MatchAgainstBot();
    match->RegisterResult(Kick(*match, ShotResult::Goal));
    const auto turn = match->CurrentPlayerTurn();

    ShotResultData again = Kick(*match, ShotResult::Goal);
    again.player = match->LocalPlayer();  // the local player already kicked in round 1
    // FAIL returns from the test rather than throwing, so the handler sees only the model's own
    // exception.
    try {
        match->RegisterResult(again);
        FAIL() << "a second kick in one round must fail";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Local(local-1) already shot in round 1");
    }
    ShotResultData stranger = Kick(*match, ShotResult::Goal);
    stranger.player = std::make_shared<PlayerData>();
    stranger.player->name = "Nobody";
    stranger.player->azureId = "x-1";
    try {
        match->RegisterResult(stranger);
        FAIL() << "a participant outside the match must fail";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nobody(x-1) not part of this match");
    }

    EXPECT_EQ(match->GetResults(match->LocalPlayer()), std::vector<bool>{true});
    EXPECT_TRUE(match->GetResults(match->Opponent()).empty());
    // It is still the opponent's turn in the first round, so neither rejected kick advanced the
    // match or left a statistics entry.
    EXPECT_EQ(match->CurrentPlayerTurn(), turn);
    EXPECT_EQ(match->CurrentRoundIndex(), 0);
    EXPECT_EQ(match->playerTurns.size(), 1u);
}

TEST_F(MatchModelTest, ShotsLeftGoBelowZeroInSuddenDeath) {
    auto match = MatchAgainstBot();
    for (int i = 0; i < 10; ++i) match->RegisterResult(Kick(*match, ShotResult::Goal));
    EXPECT_EQ(match->ShootoutRoundCount(), 0);
    match->RegisterResult(Kick(*match, ShotResult::Goal));
    match->RegisterResult(Kick(*match, ShotResult::Goal));
    match->RegisterResult(Kick(*match, ShotResult::Miss));
    EXPECT_TRUE(match->IsInShootOuts());
    EXPECT_EQ(match->ShootoutRoundCount(), 1);
    // Seven local kicks give 5 - 7 = -2 and six by the opponent give 5 - 6 = -1. The half-played
    // second sudden-death round is not in the count of 1.
    EXPECT_EQ(match->GetShotsLeft(match->LocalPlayer()), -2);
    EXPECT_EQ(match->GetShotsLeft(match->Opponent()), -1);
    // The initial score stops at the five regulation goals, while the full score adds the one from
    // sudden death.
    EXPECT_EQ(match->LocalPlayerInitialScore(), 5);
    EXPECT_EQ(match->LocalPlayerScore(), 6);
    // Each side has one sudden-death goal, but the local player has taken two kicks there and the
    // opponent one.
    EXPECT_FALSE(match->ShootoutsAreEqual());
}

// ---- The intro match's script ----

class IntroScript : public MatchModelTest {
protected:
    // The tests below rely on the local player shooting first, even though the starter is set
    // through SetRandomFirstPlayer.
    std::shared_ptr<FreeKicksGameModeData> Intro() {
        auto match = std::make_shared<FreeKicksGameModeData>(GameModeType::IntroMatch, std::nullopt);
        match->LoadOpponentFromServerResponse(BotReply().get());
        match->SetRandomFirstPlayer();
        return match;
    }
    // Unlike the rows above, the list does not alternate between sides: each entry goes to whoever
    // is on turn, which in the intro can be the same player many times running.
    void Play(FreeKicksGameModeData& match, const std::vector<bool>& kicks) {
        for (const bool goal : kicks) match.RegisterResult(Kick(match, Outcome(goal)));
    }
};

TEST_F(IntroScript, TheShootingPhaseKeepsOnlyGoals) {
    auto match = Intro();
    EXPECT_EQ(match->IntroGameType(), IntroGameType::OnlyShoot);
    Play(*match, {false, false, true, false, false, false, true});
    EXPECT_TRUE(match->IsLocalPlayerTurn()) << "the local player shoots until three goals";
    EXPECT_EQ(match->GetResults(match->LocalPlayer()), (std::vector<bool>{true, true}));
    // The index follows the goals kept, not the seven kicks taken.
    EXPECT_EQ(match->CurrentRoundIndex(), 2);
    Play(*match, {true});
    // Five misses and three goals: the third goal ends the phase with empty lists.
    EXPECT_EQ(match->IntroGameType(), IntroGameType::OnlyDefend);
    EXPECT_EQ(match->CurrentPlayerTurn(), match->Opponent());
    EXPECT_EQ(match->CurrentRoundIndex(), 0);
    EXPECT_TRUE(match->GetResults(match->LocalPlayer()).empty());
    EXPECT_TRUE(match->GetResults(match->Opponent()).empty());
    EXPECT_TRUE(match->playerTurns.empty()) << "the intro records no statistics";
}

// Here false is a save. Of the five opponent kicks the three goals are dropped and the two saves
// kept; the third save ends the phase and fills in three local goals against three opponent
// misses.
TEST_F(IntroScript, TheDefendingPhaseKeepsOnlySavesThenWritesThreeRounds) {
    auto match = Intro();
    Play(*match, {true, true, true});
    Play(*match, {true, false, true, true, false});
    EXPECT_EQ(match->IntroGameType(), IntroGameType::OnlyDefend);
    EXPECT_EQ(match->GetResults(match->Opponent()), (std::vector<bool>{false, false}));
    EXPECT_FALSE(match->IsGameFinished());
    Play(*match, {false});
    EXPECT_EQ(match->IntroGameType(), IntroGameType::None);
    EXPECT_TRUE(match->IsLocalPlayerTurn());
    EXPECT_EQ(match->CurrentRoundIndex(), 4);
    EXPECT_EQ(match->GetResults(match->LocalPlayer()), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(match->GetResults(match->Opponent()), (std::vector<bool>{false, false, false}));
    // In a normal match 3 to 0 after three rounds would already be decided, so the script has to
    // hold the ending back for one more local kick.
    EXPECT_FALSE(match->IsGameFinished());
}

// Three goals and three saves complete both phases; the kick after them ends the match at 4 to 0
// or 3 to 0, a local win either way.
TEST_F(IntroScript, TheFourthLocalKickEndsTheMatchWhateverItIs) {
    for (const bool goal : {true, false}) {
        auto match = Intro();
        Play(*match, {true, true, true, false, false, false});
        Play(*match, {goal});
        EXPECT_TRUE(match->IsGameFinished());
        EXPECT_EQ(match->LocalPlayerScore(), goal ? 4 : 3);
        EXPECT_EQ(match->OpponentScore(), 0);
        EXPECT_EQ(match->GetMatchResultType(), MatchResultType::LocalPlayer);
        EXPECT_TRUE(match->IsLocalPlayerTurn()) << "after the script the turn stays";
        EXPECT_TRUE(match->playerTurns.empty());
    }
}

}  // namespace
