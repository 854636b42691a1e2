/*
 * Tests the rules that turn a tournament state into what the screen shows, without a scene or an
 * engine harness. The rules are called as static functions with plain values, and the results are
 * compared with table rows or literals. The footer, header and round-line tests build on
 * ThreeRounds, whose times are small and distinct, so that a timer target reveals which round or
 * tournament it was taken from. The date test alone touches shared state: it sets the local time
 * offset and must put it back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "menus/tournaments/TournamentLeaderboardUI.h"
#include "menus/tournaments/TournamentRewardUI.h"
#include "menus/tournaments/TournamentRoundSummaryList.h"
#include "menus/tournaments/TournamentStateLooks.h"

namespace tournament_screen_test {
namespace {

using EventState = TournamentManager::EventState;
using Slot = TournamentStateLooks::FooterSlot;
using Cost = TournamentStateLooks::CostKind;
using Online::Server::Models::Tournament;
using Online::Server::Models::TournamentRound;
// In seconds. The expected targets add it to a round's start and to the tournament's end, and
// subtract it from a round's end: 14000 becomes 14180, 16000 becomes 16180, but 13000 becomes
// 12820.
constexpr std::int64_t kPad = 180;

TournamentRound Round(std::int64_t start, std::int64_t end, std::int32_t matches = 5) {
    TournamentRound round;
    round.startDate = start;
    round.endDate = end;
    round.matches = matches;
    round.userFriendlyName = "Round " + std::to_string(start);
    return round;
}

// Three rounds of 1000 s from 10000, the player in the second.
Tournament ThreeRounds(std::int32_t current = 1) {
    Tournament t;
    t.name = "Cup";
    t.rounds = {Round(10000, 11000), Round(12000, 13000), Round(14000, 15000)};
    t.currentRound = current;
    // Later than the last round's end at 15000, so a timer to the tournament's end cannot be
    // confused with one to that round's end.
    t.endDate = 16000;
    // Three different prices: entryFee is the cost in the InRound case, while joining costs the
    // ticket when joinTicket is 1 and joinFee in coins when it is 0.
    t.entryFee = 50;
    t.joinTicket = 1;
    t.joinFee = 300;
    t.rewards = {"b1", "b2", "b3"};
    return t;
}

// ---- Footer and header, one row per state ----

struct StateCase {
    std::string name;
    EventState state;
    Slot slot;
    Cost cost;
    std::int64_t costAmount;
    std::string plainTextId;
    // An empty optional means that the footer must have no target, which is not the same as a
    // target of 0.
    std::optional<std::int64_t> footerTarget;
    bool startsIn;
    bool endsIn;
    std::optional<std::int64_t> headerTarget;
    bool bothTabs;
    // Which tournaments exist.
    bool current = true;
    bool next = true;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class StateTableTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateTableTest, FooterAndHeaderFollowTheState) {
    const StateCase& c = GetParam();
    const Tournament current = ThreeRounds();
    Tournament next = ThreeRounds(0);
    // A single round far from the current tournament's times, so a target of 50180 can come only
    // from here.
    next.rounds = {Round(50000, 51000)};
    Online::Server::UserTournamentRoundInfo info;
    info.matchesCount = 2;
    // A copy of the round that currentRound points to. The input keeps raw pointers to these
    // locals, so they have to outlive the calls below.
    info.round = std::make_shared<TournamentRound>(current.rounds[1]);
    TournamentStateLooks::Input input;
    input.state = c.state;
    input.tournament = c.current ? &current : nullptr;
    input.roundInfo = &info;
    input.firstNotStarted = c.next ? &next : nullptr;

    const auto footer = TournamentStateLooks::FooterFor(input);
    EXPECT_EQ(footer.slot, c.slot);
    EXPECT_EQ(footer.cost, c.cost);
    EXPECT_EQ(footer.costAmount, c.costAmount);
    EXPECT_EQ(footer.plainTextId, c.plainTextId);
    EXPECT_EQ(footer.timerTarget, c.footerTarget);
    // Derived from the state and not listed in the table: the play text belongs to StateInRound
    // alone, the level text to StateLevelTooLow alone.
    EXPECT_EQ(footer.playText, c.state == EventState::StateInRound);
    EXPECT_EQ(footer.levelText, c.state == EventState::StateLevelTooLow);
    const auto header = TournamentStateLooks::HeaderFor(input);
    EXPECT_EQ(header.startsIn, c.startsIn);
    EXPECT_EQ(header.endsIn, c.endsIn);
    EXPECT_EQ(header.timerTarget, c.headerTarget);
    EXPECT_EQ(TournamentStateLooks::HasBothTabs(c.state), c.bothTabs);
}

// The player is in round 1. Joining still counts to the end of the first round, 11000 - 180 =
// 10820; playing counts to the end of the current one, 12820; waiting for the next round counts to
// its start, 14180. A missed join looks to the next tournament, at 50180. Where the tournament
// needed is missing, the target is empty and a text id takes its place; the header then keeps
// startsIn for PendingJoin but drops it for CannotJoin.
INSTANTIATE_TEST_SUITE_P(
    States, StateTableTest,
    ::testing::Values(StateCase{"CanJoin", EventState::StateCanJoin, Slot::Join, Cost::Ticket, 1, "",
                                11000 - kPad, false, true, 16000 + kPad, false},
                      StateCase{"InRound", EventState::StateInRound, Slot::Play, Cost::Coins, 50, "",
                                13000 - kPad, false, true, 16000 + kPad, true},
                      StateCase{"InRoundMax", EventState::StateInRoundMax, Slot::MaxMatches, Cost::None, 0,
                                "", 13000 - kPad, false, true, 16000 + kPad, true},
                      StateCase{"PendingJoin", EventState::StatePendingJoin, Slot::PendingJoin, Cost::None, 0,
                                "", 10000 + kPad, true, false, 10000 + kPad, false},
                      StateCase{"PendingJoinWithoutTournament", EventState::StatePendingJoin,
                                Slot::PendingJoin, Cost::None, 0, "EVENT_JOIN_SOON", std::nullopt, true,
                                false, std::nullopt, false, false},
                      StateCase{"PendingRound", EventState::StatePendingRound, Slot::PendingRound, Cost::None,
                                0, "", 14000 + kPad, false, true, 16000 + kPad, true},
                      StateCase{"PendingFinish", EventState::StatePendingFinish, Slot::PendingFinish,
                                Cost::None, 0, "", 16000 + kPad, false, true, 16000 + kPad, true},
                      StateCase{"FinishedPlayed", EventState::StateFinishedPlayed, Slot::Finished, Cost::None,
                                0, "", std::nullopt, false, false, std::nullopt, true},
                      StateCase{"CannotJoin", EventState::StateCannotJoin, Slot::MissedJoin, Cost::None, 0,
                                "", 50000 + kPad, true, false, 50000 + kPad, false},
                      StateCase{"CannotJoinWithNoneToCome", EventState::StateCannotJoin, Slot::MissedJoin,
                                Cost::None, 0, "EVENT_STARTS_SOON", std::nullopt, false, false, std::nullopt,
                                false, true, false},
                      StateCase{"NotPromoted", EventState::StateNotPromoted, Slot::LostRound, Cost::None, 0,
                                "", std::nullopt, false, true, 16000 + kPad, true},
                      StateCase{"NoTournament", EventState::StateNoTournament, Slot::Nothing, Cost::None, 0,
                                "", std::nullopt, false, false, std::nullopt, false},
                      StateCase{"LevelTooLow", EventState::StateLevelTooLow, Slot::LevelTooLow, Cost::None, 0,
                                "", std::nullopt, false, true, 16000 + kPad, false},
                      StateCase{"Undefined", EventState::Undefined, Slot::None, Cost::None, 0, "",
                                std::nullopt, false, true, 16000 + kPad, false}),
    [](const auto& info) { return info.param.name; });

// Where the footer's timers count to at the edges of the rounds and prices.
TEST(TournamentFooter, TimersAndCostsAtTheEdges) {
    // The input points at t, so later changes to t are seen by the next call without setting the
    // input again.
    Tournament t = ThreeRounds(2);
    TournamentStateLooks::Input input;
    input.tournament = &t;
    input.state = EventState::StatePendingRound;
    // In the last round the wait is for that round's own start.
    EXPECT_EQ(TournamentStateLooks::FooterFor(input).timerTarget, 14000 + kPad);
    // A current index outside the rounds: no timer that needs a round, no round name.
    t.currentRound = 7;
    EXPECT_EQ(TournamentStateLooks::FooterFor(input).timerTarget, std::nullopt);
    input.state = EventState::StateInRound;
    EXPECT_EQ(TournamentStateLooks::FooterFor(input).timerTarget, std::nullopt);
    EXPECT_EQ(TournamentStateLooks::CurrentRoundName(&t), "");
    t.currentRound = 1;
    EXPECT_EQ(TournamentStateLooks::CurrentRoundName(&t), "Round 12000");
    // A join priced in coins only.
    t.joinTicket = 0;
    input.state = EventState::StateCanJoin;
    const auto join = TournamentStateLooks::FooterFor(input);
    EXPECT_EQ(join.cost, Cost::Coins);
    EXPECT_EQ(join.costAmount, 300);
    // Joining counts to the first round's end, so without rounds there is nothing to count to.
    t.rounds.clear();
    EXPECT_EQ(TournamentStateLooks::FooterFor(input).timerTarget, std::nullopt);
}

// ---- The play text ----

struct PlayTextCase {
    std::string name;
    std::string text;
    std::int64_t allowed;
    std::string shown;
};

void PrintTo(const PlayTextCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayTextTest : public ::testing::TestWithParam<PlayTextCase> {};

TEST_P(PlayTextTest, CountShownUnlessUnlimited) {
    const PlayTextCase& c = GetParam();
    EXPECT_EQ(TournamentStateLooks::PlayText(c.text, 3, c.allowed), c.shown);
}

// From 9999 on, the count is dropped. The text is cut where the count part begins, together with
// the blanks before it and whatever follows, so NOW is lost as well. SearchOrder is cut at the
// spaced form, and the earlier {0}/{1} stays unfilled. When the placeholders stand in none of the
// searched forms, the text comes back whole, placeholders included.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlayTextTest,
    ::testing::Values(PlayTextCase{"Limited9998", "PLAY {0} / {1}", 9998, "PLAY 3 / 9998"},
                      PlayTextCase{"Unlimited9999", "PLAY {0} / {1}", 9999, "PLAY"},
                      PlayTextCase{"NoSpaceBefore", "PLAY  {0}/ {1} NOW", 10000, "PLAY"},
                      PlayTextCase{"NoSpaceAfter", "PLAY {0} /{1}", 9999, "PLAY"},
                      PlayTextCase{"Tight", "PLAY\t{0}/{1}", 9999, "PLAY"},
                      // The first form found in the search order wins, not the leftmost.
                      PlayTextCase{"SearchOrder", "A {0}/{1} B {0} / {1}", 9999, "A {0}/{1} B"},
                      PlayTextCase{"NoCountPart", "PLAY {1} OF {0}", 9999, "PLAY {1} OF {0}"}),
    [](const auto& info) { return info.param.name; });

// ---- Round lines ----

struct LinesCase {
    std::string name;
    EventState state;
    std::int32_t current;
    std::vector<TournamentRoundSummaryList::Line> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(RoundLinesTest, LinesFollowTheState) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(TournamentRoundSummaryList::LinesFor(c.state, ThreeRounds(c.current)), c.lines);
}

using L = TournamentRoundSummaryList::Line;
// After the round index come three flags: the current round, the last round, and a round already
// behind the player. InRound at 1 gives past, current, last. CannotJoin and LevelTooLow mark no
// round as current or past, although the index is 1. NotPromoted at 2 has two past rounds and no
// current one. An index of 5 puts all three rounds in the past, so the last carries two flags.
// NoTournament and Undefined give no lines even though rounds exist.
INSTANTIATE_TEST_SUITE_P(
    States, RoundLinesTest,
    ::testing::Values(
        LinesCase{"CannotJoin",
                  EventState::StateCannotJoin,
                  1,
                  {L{0, false, false, false}, L{1, false, false, false}, L{2, false, true, false}}},
        LinesCase{"LevelTooLow",
                  EventState::StateLevelTooLow,
                  1,
                  {L{0, false, false, false}, L{1, false, false, false}, L{2, false, true, false}}},
        LinesCase{"NotPromotedInTheLast",
                  EventState::StateNotPromoted,
                  2,
                  {L{0, false, false, true}, L{1, false, false, true}, L{2, false, true, false}}},
        LinesCase{"NoTournament", EventState::StateNoTournament, 1, {}},
        LinesCase{"Undefined", EventState::Undefined, 1, {}},
        LinesCase{"InRound",
                  EventState::StateInRound,
                  1,
                  {L{0, false, false, true}, L{1, true, false, false}, L{2, false, true, false}}},
        LinesCase{"CanJoin",
                  EventState::StateCanJoin,
                  0,
                  {L{0, true, false, false}, L{1, false, false, false}, L{2, false, true, false}}},
        LinesCase{"PendingFinishPastTheRounds",
                  EventState::StatePendingFinish,
                  5,
                  {L{0, false, false, true}, L{1, false, false, true}, L{2, false, true, true}}}),
    [](const auto& info) { return info.param.name; });

// A round from 10:00 to 12:00 UTC on 5 March 2029 shows with the padding, in the device's zone.
TEST(TournamentRoundDates, PaddedLocalTimesWithInvariantMonths) {
    const std::int64_t ten = 1867399200;  // 2029-03-05T10:00:00Z
    const TournamentRound round = Round(ten, ten + 7200);
    engine::DateTime::SetLocalOffsetForTesting(engine::TimeSpan::FromHours(0));
    // Three minutes are added to the start and taken from the end: 10:00 becomes 10:03 and 12:00
    // becomes 11:57.
    EXPECT_EQ(TournamentStateLooks::RoundDuration(round), "05 Mar 10:03 - 05 Mar 11:57");
    engine::DateTime::SetLocalOffsetForTesting(engine::TimeSpan::FromHours(-11));
    // Eleven hours back, the start falls on the previous day and the end does not, so each date
    // has to be worked out from its own time.
    EXPECT_EQ(TournamentStateLooks::RoundDuration(round), "04 Mar 23:03 - 05 Mar 00:57");
    // Left set, the offset would change the local times that later tests in the process see.
    // EXPECT checks do not stop the test, so this is reached even when one above fails.
    engine::DateTime::ResetLocalOffsetForTesting();
    // A time too far back for a calendar date gives empty text.
    EXPECT_EQ(TournamentStateLooks::RoundDate(-99999999999999LL), "");
}

// ---- Rewards and scroll positions ----

TEST(TournamentRewards, RankTextsEndWithPlus) {
    // The first argument is a zero-based index, the second the number of rewards: index 2 of 3 is
    // shown as 3, with the plus because no reward follows.
    EXPECT_EQ(TournamentRewardUI::RankText(0, 3), "1");
    EXPECT_EQ(TournamentRewardUI::RankText(1, 3), "2");
    EXPECT_EQ(TournamentRewardUI::RankText(2, 3), "3+");
    EXPECT_EQ(TournamentRewardUI::RankText(4, 5), "5+");
}

TEST(TournamentBoard, ScrollPositionOfThePlayersRow) {
    // The first row gives 1, and the value falls by index / count: 1 - 5 / 10 = 0.5. Dividing by
    // count - 1 would give about 0.44.
    EXPECT_FLOAT_EQ(TournamentLeaderboardUI::ScrollPositionFor(0, 10), 1.0f);
    EXPECT_FLOAT_EQ(TournamentLeaderboardUI::ScrollPositionFor(5, 10), 0.5f);
}

}  // namespace
}  // namespace tournament_screen_test
