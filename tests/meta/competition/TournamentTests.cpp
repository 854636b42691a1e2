#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "frame/spine/TimerUtility.h"
#include "match/MatchMetaLinks.h"
#include "match/MatchTestSupport.h"
#include "match/model/FreeKicksGameModeData.h"
#include "meta/competition/TournamentManager.h"
#include "online/json/Json.h"
#include "online/models/TournamentRecords.h"
#include "standin/Wallet.h"
#include "standin/routes/Opponents.h"
#include "standin/routes/RouteSupport.h"
#include "support/MetaTestSupport.h"

namespace meta_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using EventState = TournamentManager::EventState;
using OpResult = TournamentManager::TournamentOpResultEnum;
using Online::Server::CustomResultCode;

// The stand-in's weekly cup of this week: a qualifying round from Monday to Friday (five matches), a final
// from Friday to Sunday (three matches), one ticket to join and 20 gold a match.
const DateTime kMonday(2030, 4, 29, 0, 0, 0, DateTimeKind::Utc);

// Offsets count from Monday 00:00 UTC, so day 0 is Monday and WeekAt(3, 23, 58) is Thursday 23:58,
// two minutes before the qualifying round ends.
DateTime WeekAt(int days, int hours, int minutes) {
    return kMonday + TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes);
}

// The id carries the date of kMonday as text and is not computed from it, so the two have to
// change together.
std::string WeeklyCupId() {
    return "Tournament_Weekly_2030_04_29";
}

// The player in the stand-in's tournaments, the game booted on a test clock.
class TournamentTest : public MetaE2E {
public:
    // The observer and the state callback both capture this fixture. They are removed before the
    // base class tears down, so that neither can write to its members once the test is over. The
    // server pointer is checked because it may be empty if the set-up did not get that far.
    void TearDown() override {
        if (server) server->SetRequestObserver(nullptr);
        GlobalCallbacks::TournamentStateUpdated.UnregisterAll();
        MetaE2E::TearDown();
    }

    // Boots at `launch` (the stand-in's time; the device runs `deviceAhead` ahead), the player with enough
    // career rating for tournaments unless told otherwise, and waits for the tournaments.
    void Boot(DateTime launch, bool ratingForTournaments = true, TimeSpan deviceAhead = TimeSpan()) {
        // The clock comes first because the login and the first tournament load already depend on
        // the time. An ASSERT that fails in here ends only this helper, and the calling test
        // carries on with its next line.
        DriveClock(launch, deviceAhead);
        // Keeps the finish requests as they arrive, including those whose connection is then
        // dropped, so tests can look at bodies and request ids and not just at a count.
        server->SetRequestObserver([this](const standin::ApiRequest& request) {
            if (request.fullPath == "/api/v1/server/end-tournament-match") finishes.Add(request);
        });
        // 40 is exactly the rating tournaments need, so it also covers the boundary. The edit has
        // to precede ReachMenu, since the game reads the player's data on the way there.
        if (ratingForTournaments) EditFixture([](nlohmann::json& game) { game["ap"]["mcp"] = 40; });
        ReachMenu();
        ASSERT_TRUE(RunUntil([&] { return Tournaments()->IsLoaded(); }));
        // Registered only after the first load has finished, so the announcements of booting are
        // not counted in stateEvents.
        GlobalCallbacks::TournamentStateUpdated.Register(
            EmptyVoidDelegate::Callback::Keyed(&stateEvents, [this] { ++stateEvents; }));
    }

    static TournamentManager* Tournaments() { return Host()->TournamentManager(); }

    // The clock moves to `at` (the stand-in's time), then the tournaments load again.
    void MoveTo(DateTime at) {
        // The clock has to move before the reload, because the reloaded tournaments are judged at
        // the new time. Tests that need the manager to keep its older data set testClock directly
        // instead.
        testClock->Set(at);
        Reload();
    }
    void Reload() {
        engine::Task<> reloading = Tournaments()->ForceRefresh();
        ASSERT_TRUE(RunUntil([&] { return reloading.IsCompleted(); }));
    }

    // Without an id the manager joins the current tournament. The checks are EXPECTs because an
    // ASSERT cannot be used in a function that returns a value.
    OpResult Join(std::optional<std::string> id = std::nullopt) {
        engine::Task<OpResult> joining = Tournaments()->JoinTournament(std::move(id));
        EXPECT_TRUE(RunUntil([&] { return joining.IsCompleted(); }));
        // Result is read only from a task that succeeded. For one that failed or never ended,
        // InvalidId serves as an answer that no test takes for Success.
        return joining.IsCompletedSuccessfully() ? joining.Result() : OpResult::InvalidId;
    }

    // Finds a match of the current tournament as the tournament menu does, through the hub.
    std::shared_ptr<FreeKicksGameModeData> FindThroughHub() {
        return FoundMatch(GameModeType::Tournament, std::nullopt);
    }

    // Waits for the finish (or forfeit) the hub has just handed over to reach its end.
    void AwaitFinish(std::size_t finishesBefore) {
        ASSERT_TRUE(RunUntil([&] {
            return Hits("/server/end-tournament-match") > finishesBefore && Tournaments()->IsLoaded();
        }));
        Settle();
    }

    // Plays whole matches straight through the manager: each found, then finished with these values.
    void PlayMatches(int count, int scored, int conceded, int shots) {
        // Skips the hub and the match model, so the score values are free to choose. The player
        // must have joined and must have `count` matches left in the round, or a find is refused
        // and the loop stops there.
        for (int i = 0; i < count; ++i) {
            engine::Task<AsyncResponse<TournamentManager::FindMatchResponse>> finding =
                Tournaments()->FindMatchAndPurchaseAsync(std::nullopt);
            ASSERT_TRUE(RunUntil([&] { return finding.IsCompleted(); }));
            ASSERT_TRUE(finding.Result().IsValidReponse()) << "match " << i;
            // Counted after the find, because a find can itself send a finish kept from an earlier
            // match, and that one must not be mistaken for this match's.
            const std::size_t before = Hits("/server/end-tournament-match");
            ASSERT_EQ(Tournaments()->SendFinishMatch(scored, conceded, shots, nullptr), OpResult::Success);
            AwaitFinish(before);
        }
    }

    // The stand-in's record of the player in a joined tournament's round.
    nlohmann::json StandinRound(const std::string& tournamentId, std::size_t round) {
        standin::PlayerData player = StandinPlayer();
        const nlohmann::json& joined = player.Side("tournaments");
        if (!joined.contains(tournamentId)) return nlohmann::json();
        return joined[tournamentId]["rounds"][round];
    }
    // Reads the server's side of the wallet. A currency without an entry counts as 0, so an
    // expected 0 holds both for a spent entry and for a missing one.
    std::int32_t StandinAmount(const std::string& currency) {
        const standin::PlayerData player = StandinPlayer();
        const auto& held = player.game().inventoryProfile.currenciesDict;
        auto entry = held.find(currency);
        return entry == held.end() ? 0 : entry->second.value;
    }
    // The same amount as the device believes it to be. Comparing it with StandinAmount shows a fee
    // that was taken twice, or not at all, on one side only.
    static std::int32_t CachedAmount(const std::string& currency) {
        const auto& held = CachedGame().inventoryProfile.currenciesDict;
        auto entry = held.find(currency);
        return entry == held.end() ? 0 : entry->second.value;
    }
    // The body of the last finish the stand-in received.
    nlohmann::json LastFinishBody() const { return finishes.Last().json; }

    // Boot also uses the address of this counter as the key of its callback. Tests that measure a
    // single step set it back to 0 just before that step.
    int stateEvents = 0;
    catalogue_test::Recorder finishes;
};

// ---- The state on the stand-in's calendar ----

struct StateCase {
    std::string name;
    DateTime launch;
    // Runs after the boot and before the state is read, so it can join, play and move the clock.
    // An ASSERT that fails inside it leaves only this function.
    std::function<void(TournamentTest&)> play;  // at the menu; may be empty
    EventState state;
    // Left empty, the start of the next round is not checked.
    std::optional<DateTime> nextRoundStart = std::nullopt;
    bool ratingForTournaments = true;
};

// GoogleTest finds this overload through the namespace of its argument and prints the case's name
// in failure messages in place of the raw bytes of the struct. The other case types below have one
// for the same reason.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class TournamentStateTest : public TournamentTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(TournamentStateTest, ThePlayerSeesTheStateOfTheCurrentTournament) {
    const StateCase& c = GetParam();
    Boot(c.launch, c.ratingForTournaments);
    if (c.play) c.play(*this);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(Tournaments()->CurrentTournament(), nullptr);
    EXPECT_EQ(Tournaments()->CurrentTournament()->id, WeeklyCupId());
    EXPECT_EQ(Tournaments()->CurrentState(), c.state);
    if (c.nextRoundStart) {
        EXPECT_EQ(Tournaments()->NextRoundStartTime(), *c.nextRoundStart);
    }
    EXPECT_TRUE(AllSimplePopups().empty());
}

// The edges follow from the three-minute margins. The qualifying round runs from Monday 00:00 to
// Friday 00:00, so it is open from Monday 00:03 to Thursday 23:57: 00:02 is too early, 00:04 is in
// time and Thursday 23:58 is too late. The final starts on Friday 00:00, which makes 00:03 its
// expected opening, and Saturday 23:58 lies after its closing at 23:57. The generator takes each
// test's name from the case, so names have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Calendar, TournamentStateTest,
    ::testing::Values(
        // Rounds open three minutes after their start and close three minutes before their end.
        StateCase{"NotRegisteredTwoMinutesAfterTheStart", WeekAt(0, 0, 2), nullptr,
                  EventState::StatePendingJoin},
        StateCase{"NotRegisteredFourMinutesAfterTheStart", WeekAt(0, 0, 4), nullptr,
                  EventState::StateCanJoin},
        StateCase{"NotRegisteredTwoMinutesBeforeTheRoundsEnd", WeekAt(3, 23, 58), nullptr,
                  EventState::StateCannotJoin},
        StateCase{"RegisteredWithMatchesLeft", WeekAt(2, 12, 0),
                  [](TournamentTest& t) {
                      ASSERT_EQ(t.Join(), OpResult::Success);
                      t.PlayMatches(2, 2, 1, 5);
                      EXPECT_EQ(t.Tournaments()->CurrentPlayedMatches(), 2);
                      EXPECT_EQ(t.Tournaments()->CurrentMaxMatches(), 5);
                  },
                  EventState::StateInRound},
        StateCase{"AllMatchesOfTheRoundPlayed", WeekAt(2, 12, 0),
                  [](TournamentTest& t) {
                      ASSERT_EQ(t.Join(), OpResult::Success);
                      t.PlayMatches(5, 1, 0, 5);
                  },
                  EventState::StateInRoundMax},
        // No match played: the qualifying places go to the rivals.
        StateCase{"NoGroupInTheFinalBeforeItOpensAfterAGroupInTheQualifying", WeekAt(2, 12, 0),
                  [](TournamentTest& t) {
                      ASSERT_EQ(t.Join(), OpResult::Success);
                      // Friday 00:01 is inside the final but before its opening, so the current
                      // round is already index 1 while its state is still pending.
                      t.MoveTo(WeekAt(4, 0, 1));
                      EXPECT_EQ(t.Tournaments()->CurrentRoundIndex(), 1);
                  },
                  EventState::StatePendingRound, WeekAt(4, 0, 3)},
        StateCase{"NoGroupInTheFinalWhileItIsOpen", WeekAt(2, 12, 0),
                  [](TournamentTest& t) {
                      ASSERT_EQ(t.Join(), OpResult::Success);
                      t.MoveTo(WeekAt(4, 1, 0));
                  },
                  EventState::StateNotPromoted},
        // Five wins in three shots (60 points each) take the first qualifying place.
        StateCase{"PromotedAfterTheLastRoundClosed", WeekAt(2, 12, 0),
                  [](TournamentTest& t) {
                      ASSERT_EQ(t.Join(), OpResult::Success);
                      // Each match scores 20 + 3 × 10 for the goals + 2 × 5 for the two shots
                      // saved, which is 60, so the five matches bring 300 points.
                      t.PlayMatches(5, 3, 0, 3);
                      // The move skips the whole final: the group that is checked next comes from
                      // the qualifying result, not from any match played in the final.
                      t.MoveTo(WeekAt(5, 23, 58));
                      EXPECT_EQ(t.Tournaments()->CurrentRoundIndex(), 1);
                      ASSERT_NE(t.Tournaments()->CurrentRoundInfo(), nullptr);
                      EXPECT_NE(t.Tournaments()->CurrentRoundInfo()->group, nullptr);
                  },
                  EventState::StatePendingFinish},
        // The returning player's 25 career points are below the 40 tournaments need.
        StateCase{"CareerRatingTooLow", WeekAt(2, 12, 0), nullptr, EventState::StateLevelTooLow, std::nullopt,
                  false}),
    [](const auto& info) { return info.param.name; });

// A calendar of the test's own, as the stand-in's state document.
Online::Server::Models::Tournament OneRoundCup(const std::string& id, DateTime start, TimeSpan length,
                                               std::int32_t version) {
    Online::Server::Models::Tournament cup;
    cup.id = id;
    cup.name = id;
    cup.startDate = TimerUtility::ConvertToTimestamp(start);
    cup.endDate = TimerUtility::ConvertToTimestamp(start + length);
    cup.registrationStartDate = cup.startDate;
    cup.registrationEndDate = cup.endDate;
    // Version 1 is a format the client accepts; a cup with version 2 is dropped from the active
    // list.
    cup.version = version;
    cup.entryFee = 20;
    Online::Server::Models::TournamentRound round;
    round.id = id + "_R1";
    round.userFriendlyName = "Only round";
    round.startDate = cup.startDate;
    round.endDate = cup.endDate;
    round.matches = 3;
    cup.rounds = {round};
    return cup;
}

// Call it before Boot, which performs the first load. The models go through the game's own JSON
// writer, so the document has the same field names as real replies. An empty list is stored as an
// empty array rather than as null.
void SetCalendar(standin::Server& server, const std::vector<Online::Server::Models::Tournament>& cups) {
    nlohmann::json calendar = nlohmann::json::array();
    for (const auto& cup : cups) calendar.push_back(nlohmann::json::parse(json::Write(cup)));
    server.state().SetDocument("tournamentCalendar", calendar);
}

TEST_F(TournamentTest, WithoutAnyTournamentThePlayerSeesNone) {
    SetCalendar(*server, {});
    Boot(WeekAt(2, 12, 0));
    EXPECT_EQ(Tournaments()->CurrentTournament(), nullptr);
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateNoTournament);
    EXPECT_FALSE(Tournaments()->ClientVersionTooLow());
}

TEST_F(TournamentTest, ATournamentOfANewerFormatIsLeftOutAndFlagged) {
    // Both cups are running at Wednesday 12:00. Cup_V2 started a day earlier and would show up as
    // the current one if it were only flagged and not left out.
    SetCalendar(*server, {OneRoundCup("Cup_V1", WeekAt(2, 0, 0), TimeSpan::FromDays(1), 1),
                          OneRoundCup("Cup_V2", WeekAt(1, 0, 0), TimeSpan::FromDays(3), 2)});
    Boot(WeekAt(2, 12, 0));
    ASSERT_EQ(Tournaments()->ActiveTournaments().size(), 1u);
    EXPECT_EQ(Tournaments()->ActiveTournaments()[0].id, "Cup_V1");
    EXPECT_TRUE(Tournaments()->ClientVersionTooLow());
    ASSERT_NE(Tournaments()->CurrentTournament(), nullptr);
    EXPECT_EQ(Tournaments()->CurrentTournament()->id, "Cup_V1") << "the earlier start is of the newer format";
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateCanJoin);
}

// ---- Join, find, finish, replay ----

TEST_F(TournamentTest, AMatchIsJoinedFoundFinishedAndReplayedWithTheFeeTakenOnce) {
    Boot(WeekAt(2, 12, 0));
    // Amounts are remembered and compared as differences, so the test does not depend on how much
    // gold the fixture's player owns. Both sides have to start equal for the later comparisons to
    // mean anything.
    const std::int32_t gold = StandinAmount("Currency_Gold");
    ASSERT_EQ(CachedAmount("Currency_Gold"), gold);
    ASSERT_EQ(Join(), OpResult::Success);
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateInRound);
    EXPECT_EQ(StandinAmount("Currency_Tournament_Ticket"), 0) << "the ticket paid the entry";
    EXPECT_EQ(CachedAmount("Currency_Tournament_Ticket"), 0) << "the join reply's profile is the cached one";

    // The gold is taken by the find, not by the join or the finish: 20 less on both sides from
    // here on.
    const std::shared_ptr<FreeKicksGameModeData> match = FindThroughHub();
    EXPECT_EQ(Hits("/server/request-match"), 1u);
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold - 20);
    EXPECT_EQ(CachedAmount("Currency_Gold"), gold - 20) << "taken once on the device as well";
    ASSERT_NE(Tournaments()->currentMatchParameters(), nullptr);

    // Three goals against three misses settle the match at 3:0, as the opponent's two remaining
    // kicks cannot catch up.
    PlayKicks(*match, "GGG", "MMM");
    const std::size_t missions = Hits("/game/refresh-mission-profile");
    const std::size_t boards = Hits("/core/get-player-tournament-leaderboard-all");
    // The join and the find may have announced changes of their own; from here only the finish and
    // its reload are counted.
    stateEvents = 0;
    MatchMetaLinks::Current().OnTournamentGameFinishedAsync(match);
    AwaitFinish(0);
    EXPECT_TRUE(AllSimplePopups().empty());
    const nlohmann::json body = LastFinishBody();
    EXPECT_EQ(body["id"], WeeklyCupId());
    EXPECT_EQ(std::make_tuple(body["s"].get<int>(), body["c"].get<int>(), body["sh"].get<int>()),
              std::make_tuple(3, 0, 4))
        << "decided after three rounds: the match stands in its fourth";
    EXPECT_TRUE(body.contains("mtd") && body["mtd"].is_object());
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["matches"], 1);
    // 20 + 3 × 10 − 0 + 5 for the one shot below five gives 55, the same number the leaderboard
    // entry has to show further down.
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["score"],
              TournamentManager::GetScoreFromProcessedValues(3, 0, 4));
    EXPECT_EQ(Hits("/game/refresh-mission-profile"), missions + 1);
    EXPECT_EQ(Hits("/core/get-player-tournament-leaderboard-all"), boards + 1);
    EXPECT_EQ(stateEvents, 1);
    EXPECT_EQ(Tournaments()->CurrentPlayedMatches(), 1);
    const auto board = Tournaments()->GetLeaderboard(Tournaments()->CurrentTournament());
    ASSERT_NE(board, nullptr);
    // The cast turns a negative index into a huge number, so this one comparison rejects both -1
    // and an index past the end before the entry is read.
    ASSERT_LT(static_cast<std::size_t>(board->playerEntryIndex), board->entries.size());
    EXPECT_EQ(board->entries[static_cast<std::size_t>(board->playerEntryIndex)].score, 55);
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold - 20) << "the finish takes nothing";

    // The replay buys the match back with gems; the state comes with the next load.
    const std::int32_t gems = StandinAmount("Currency_Gems");
    engine::Task<OpResult> replaying = Tournaments()->ReplayMatchAsync(*Tournaments()->CurrentTournament());
    ASSERT_TRUE(RunUntil([&] { return replaying.IsCompleted(); }));
    EXPECT_EQ(replaying.Result(), OpResult::Success);
    EXPECT_EQ(StandinAmount("Currency_Gems"), gems - 5);
    EXPECT_EQ(Tournaments()->CurrentPlayedMatches(), 1);
    Reload();
    EXPECT_EQ(Tournaments()->CurrentPlayedMatches(), 0);
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["matches"], 0);
}

struct FindRefusal {
    std::string name;
    // It may join or start a match first. An empty id asks for the current tournament.
    std::function<std::optional<std::string>(TournamentTest&)> prepare;  // the id to ask for
    CustomResultCode code;
    // 0 means the manager refuses on its own without asking the server, as for an id that is not
    // among the active tournaments. 1 means the server gave the refusal.
    std::size_t requestMatches;  // request-match calls of the refused find
};

void PrintTo(const FindRefusal& c, std::ostream* os) {
    *os << c.name;
}

class FindRefusalTest : public TournamentTest, public ::testing::WithParamInterface<FindRefusal> {};

TEST_P(FindRefusalTest, ARefusedFindTakesNoGold) {
    const FindRefusal& c = GetParam();
    Boot(WeekAt(2, 12, 0));
    // All amounts and counts are taken after the preparation, because WhileAMatchWaits has by then
    // joined, paid 20 gold and sent one request-match of its own.
    const std::optional<std::string> id = c.prepare(*this);
    const std::int32_t gold = StandinAmount("Currency_Gold");
    const std::int32_t cachedGold = CachedAmount("Currency_Gold");
    const std::size_t before = Hits("/server/request-match");
    engine::Task<AsyncResponse<TournamentManager::FindMatchResponse>> finding =
        Tournaments()->FindMatchAndPurchaseAsync(id);
    ASSERT_TRUE(RunUntil([&] { return finding.IsCompleted(); }));
    const AsyncResponse<TournamentManager::FindMatchResponse>& answer = finding.Result();
    ASSERT_NE(answer.error, nullptr);
    EXPECT_EQ(answer.error->code, c.code);
    EXPECT_EQ(answer.payload, nullptr);
    // This matters most for WhileAMatchWaits: its first find had set the parameters, and they must
    // be gone after the refusal.
    EXPECT_EQ(Tournaments()->currentMatchParameters(), nullptr);
    EXPECT_EQ(Hits("/server/request-match") - before, c.requestMatches);
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold);
    EXPECT_EQ(CachedAmount("Currency_Gold"), cachedGold);
}

INSTANTIATE_TEST_SUITE_P(
    Finds, FindRefusalTest,
    ::testing::Values(
        FindRefusal{"AnIdNoActiveTournamentHas",
                    [](TournamentTest&) { return std::optional<std::string>("Tournament_Nobody_Runs"); },
                    CustomResultCode::InvalidTournament, 0},
        FindRefusal{"ATournamentNotJoined", [](TournamentTest&) { return std::optional<std::string>(); },
                    CustomResultCode::InvalidGroup, 1},
        FindRefusal{"WhileAMatchWaits",
                    [](TournamentTest& t) {
                        EXPECT_EQ(t.Join(), OpResult::Success);
                        t.FindThroughHub();
                        return std::optional<std::string>(WeeklyCupId());
                    },
                    CustomResultCode::TournamentMatchInProgress, 1}),
    [](const auto& info) { return info.param.name; });

// A server whose request-match reply carries the player's profile (this stand-in's does not): the wallet
// it holds has the fee taken already, so the device takes it from there rather than once more.
TEST_F(TournamentTest, AFindReplyThatBringsTheProfileShowsTheFeeOnce) {
    Boot(WeekAt(2, 12, 0));
    ASSERT_EQ(Join(), OpResult::Success);
    server->Handle("POST", "/server/request-match", [this](const standin::ApiRequest& request) {
        return standin::routes::WithPlayer(*server, request, [](standin::routes::Turn& turn) {
            // The fee has to come off before ProfileCopy below, or the reply would carry the
            // wallet with the gold still in it and the device would show 20 too much.
            standin::Wallet::Add(turn.player.game().inventoryProfile, standin::Wallet::Gold, -20);
            auto match = std::make_shared<Online::Server::Models::TournamentMatch>();
            match->matchInfo = std::make_shared<Online::Server::Models::FindMatchResponse>(
                standin::routes::Opponents::BotMatch(turn, GameModeType::Tournament, std::string(), 2));
            Online::Server::UserTournamentInfo entry;
            // The match is attached to the entry before the entry is copied into the reply's map;
            // a later assignment to it would not reach the reply.
            entry.currentMatch = match;
            Online::Server::UserTournamentsInfo reply;
            reply.tournaments.insert_or_assign(WeeklyCupId(), entry);
            reply.userProfile = standin::routes::ProfileCopy(turn.player);
            return standin::routes::Reply(reply);
        });
    });
    const std::int32_t gold = StandinAmount("Currency_Gold");
    FindThroughHub();
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold - 20);
    // A device that took the profile and then charged the fee itself would stand at `gold` − 40
    // here.
    EXPECT_EQ(CachedAmount("Currency_Gold"), gold - 20);
}

// A soft reboot runs the clean-up: the screens' listeners go and the periodic refresh stops.
TEST_F(TournamentTest, TheCleanUpDropsTheStateListenersAndStopsTheRefresh) {
    Boot(WeekAt(2, 12, 0));
    Tournaments()->Cleanup();
    const std::size_t loads = Hits("/server/get-active-tournaments");
    // Fires the callback by hand: the counter stays at 0 only if the clean-up has removed the
    // listener that Boot registered.
    GlobalCallbacks::TournamentStateUpdated.NotifyAction();
    EXPECT_EQ(stateEvents, 0);
    // Eleven minutes is past the ten-minute reload age. The same twelve frames are enough to
    // trigger a reload in ReloadsWhenTenMinutesOldAndAnnouncesEveryReload, so an unchanged count
    // means the refresh has stopped and is not merely late.
    testClock->Advance(TimeSpan::FromMinutes(11));
    for (int i = 0; i < 12; ++i) Run(1.0f);
    EXPECT_EQ(Hits("/server/get-active-tournaments"), loads);
}

TEST_F(TournamentTest, AFinishAfterTheRoundsEndSendsALossWithoutReportAndTellsThePlayer) {
    // Ten minutes before the round ends and seven before it closes, so joining and finding still
    // work.
    Boot(WeekAt(3, 23, 50));
    ASSERT_EQ(Join(), OpResult::Success);
    const std::shared_ptr<FreeKicksGameModeData> match = FindThroughHub();
    PlayKicks(*match, "GGG", "MMM");
    // The qualifying round ends at midnight.
    testClock->Set(WeekAt(4, 0, 1));
    MatchMetaLinks::Current().OnTournamentGameFinishedAsync(match);
    AwaitFinish(0);
    EXPECT_EQ(
        test_support::OpenPopups<SimplePopupBehaviour>("Could not send score. Match is no longer available")
            .size(),
        1u);
    // The kicks gave 3:0, but the values sent are a fixed loss of 0:4 in five shots. By the score
    // formula that is 20 + 0 − 4 × 5 = 0, the score the server's record shows below.
    const nlohmann::json body = LastFinishBody();
    EXPECT_EQ(std::make_tuple(body["s"].get<int>(), body["c"].get<int>(), body["sh"].get<int>()),
              std::make_tuple(0, 4, 5));
    EXPECT_FALSE(body.contains("mtd") && !body["mtd"].is_null()) << "no match report";
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["matches"], 1) << "the server closes the match";
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["score"], 0);
}

TEST_F(TournamentTest, AForfeitSendsMinusOnesAndScoresFive) {
    Boot(WeekAt(2, 12, 0));
    ASSERT_EQ(Join(), OpResult::Success);
    const std::shared_ptr<FreeKicksGameModeData> match = FindThroughHub();
    // The player leads 2:0 with the match undecided. The lead counts for nothing: the forfeit
    // replaces the goals and the shots with -1.
    PlayKicks(*match, "GG", "MM");
    match->Forfeit();
    MatchMetaLinks::Current().ForfeitTournamentMatch();
    AwaitFinish(0);
    EXPECT_TRUE(AllSimplePopups().empty());
    const nlohmann::json body = LastFinishBody();
    EXPECT_EQ(std::make_tuple(body["s"].get<int>(), body["c"].get<int>(), body["sh"].get<int>()),
              std::make_tuple(-1, -1, -1));
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["score"], 5);
    // A negative value skips the usual sum and gives a flat 5, so the client's arithmetic agrees
    // with what the server recorded.
    EXPECT_EQ(TournamentManager::GetScoreFromProcessedValues(-1, -1, -1), 5);
}

// A finish whose every attempt (the client's own three retries included) loses its connection: the server
// either never saw it or carried it out without the client hearing. The manager keeps it and sends the very
// same request before the next request-match, so it counts once and the next match can start.
struct LostFinish {
    std::string name;
    standin::FaultKind kind;
    // 0 when the request itself was lost, 1 when only the reply was: in that case the server has
    // counted the match while the client still holds the finish.
    int countedWhileLost;  // matches the stand-in has counted before the finish is sent again
};

void PrintTo(const LostFinish& c, std::ostream* os) {
    *os << c.name;
}

class LostFinishTest : public TournamentTest, public ::testing::WithParamInterface<LostFinish> {};

TEST_P(LostFinishTest, IsSentAgainBeforeTheNextMatchAndCountsOnce) {
    const LostFinish& c = GetParam();
    Boot(WeekAt(2, 12, 0));
    ASSERT_EQ(Join(), OpResult::Success);
    std::shared_ptr<FreeKicksGameModeData> match = FindThroughHub();
    PlayKicks(*match, "GGG", "MMM");
    // One first attempt plus the client's retries, so no attempt of this finish gets an answer.
    SetFault("/server/end-tournament-match", KindFault(c.kind, 1 + AzureSdk::maxRetryLimitedCount));
    MatchMetaLinks::Current().OnTournamentGameFinishedAsync(match);
    // Waits for the finish to be kept, and not through AwaitFinish, because the first lost attempt
    // already counts as a request while the retries are still to come.
    ASSERT_TRUE(RunUntil([&] { return Tournaments()->IsLoaded() && Tournaments()->HasPendingFinish(); }));
    EXPECT_TRUE(AllSimplePopups().empty()) << "the host answered Success at once";
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["matches"], c.countedWhileLost);
    ClearFault("/server/end-tournament-match");

    // This find sends the kept finish first and only then asks for the next match. In the other
    // order the server would still see the first match as running and refuse.
    match = FindThroughHub();
    EXPECT_FALSE(Tournaments()->HasPendingFinish());
    EXPECT_TRUE(AllSimplePopups().empty()) << "no TournamentMatchInProgress";
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["matches"], 1);
    // A single 55 and not two: after a lost reply the server has already carried out the finish,
    // and the repeats must not add another score.
    EXPECT_EQ(StandinRound(WeeklyCupId(), 0)["scores"], nlohmann::json::array({55}));
    std::vector<std::string> ids;
    for (const auto& sent : finishes.Seen()) ids.push_back(sent.RequestId());
    // The first send, its retries and the one more before the next find. With three retries that
    // makes five.
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(2 + AzureSdk::maxRetryLimitedCount));
    // The shared id is what lets the server recognise a repeat. A new id on the last send would
    // look like a second finish.
    for (const std::string& id : ids) EXPECT_EQ(id, ids.front()) << "one request id for every send";
    EXPECT_EQ(Tournaments()->CurrentPlayedMatches(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, LostFinishTest,
                         ::testing::Values(LostFinish{"NeverArrived", standin::FaultKind::DropConnection, 0},
                                           LostFinish{"ReplyLost", standin::FaultKind::DropReply, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TournamentTest, AFinishTheServerRefusesIsNotSentAgain) {
    Boot(WeekAt(2, 12, 0));
    ASSERT_EQ(Join(), OpResult::Success);
    const std::shared_ptr<FreeKicksGameModeData> match = FindThroughHub();
    // Unlike a lost connection this is an answer, and a refusal is final: there is nothing to
    // keep. No kicks are played, since the result does not matter here.
    SetFault("/server/end-tournament-match",
             ResultCodeFault(static_cast<int>(CustomResultCode::NoMatchFound), 409));
    MatchMetaLinks::Current().OnTournamentGameFinishedAsync(match);
    AwaitFinish(0);
    EXPECT_FALSE(Tournaments()->HasPendingFinish());
    ASSERT_NE(Tournaments()->LastError(), nullptr);
    EXPECT_EQ(Tournaments()->LastError()->code, CustomResultCode::NoMatchFound);
    Reload();
    // Exactly one send: the client did not retry the refusal, and the reload did not bring the
    // finish back.
    EXPECT_EQ(Hits("/server/end-tournament-match"), 1u);
}

// ---- Refresh ----

TEST_F(TournamentTest, ReloadsWhenTenMinutesOldAndAnnouncesEveryReload) {
    Boot(WeekAt(2, 12, 0));
    const std::size_t loads = Hits("/server/get-active-tournaments");
    stateEvents = 0;
    // Nine minutes leave the data just young enough. The frames give the periodic check time to
    // come round, so the unchanged counts show that it decided against a reload.
    testClock->Advance(TimeSpan::FromMinutes(9));
    for (int i = 0; i < 12; ++i) Run(1.0f);
    EXPECT_EQ(Hits("/server/get-active-tournaments"), loads);
    EXPECT_EQ(stateEvents, 0);
    // Together with the nine minutes this makes 10:01, just over the limit.
    testClock->Advance(TimeSpan::FromMinutes(1) + TimeSpan::FromSeconds(1));
    for (int i = 0; i < 12; ++i) Run(1.0f);
    EXPECT_EQ(Hits("/server/get-active-tournaments"), loads + 1);
    // Both endpoints are asked once per load and so have the same count, which is why the count of
    // one serves for the other.
    EXPECT_EQ(Hits("/server/get-user-tournaments-info"), loads + 1);
    EXPECT_EQ(stateEvents, 1) << "a reload without a change of state is announced once";
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateCanJoin);
}

TEST_F(TournamentTest, AFailedLoadIsTriedAgainAtTheNextCheck) {
    Boot(WeekAt(2, 12, 0));
    const std::size_t loads = Hits("/server/get-user-tournaments-info");
    // The fault hits a single request: it is not cleared in this test, and yet the next load
    // succeeds.
    SetFault("/server/get-user-tournaments-info",
             ResultCodeFault(static_cast<int>(CustomResultCode::GenericError), 500));
    testClock->Advance(TimeSpan::FromMinutes(11));
    ASSERT_TRUE(RunUntil([&] { return Hits("/server/get-user-tournaments-info") == loads + 1; }, 20, 1.0f));
    Settle();
    EXPECT_FALSE(Tournaments()->IsLoaded());
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateCanJoin) << "the state stays as it was";
    ASSERT_NE(Tournaments()->CurrentTournament(), nullptr) << "and so does the current tournament";
    // The clock is not advanced again. A failed load is repeated at the next check and does not
    // wait for another ten minutes to pass.
    ASSERT_TRUE(RunUntil([&] { return Tournaments()->IsLoaded(); }, 15, 1.0f));
    // Exactly two requests, the failed one and the successful one, so the failure was not retried
    // in between.
    EXPECT_EQ(Hits("/server/get-user-tournaments-info"), loads + 2);
    EXPECT_TRUE(AllSimplePopups().empty()) << "tournament loads fail silently";
}

TEST_F(TournamentTest, AChangeOfStateIsAnnouncedOnceWithoutAReload) {
    Boot(WeekAt(0, 0, 1));
    ASSERT_EQ(Tournaments()->CurrentState(), EventState::StatePendingJoin);
    const std::size_t loads = Hits("/server/get-active-tournaments");
    stateEvents = 0;
    // From 00:01 to 00:04 the clock crosses the opening at 00:03. Three minutes are too few for a
    // reload, so the announcement can only come from the check of the state.
    testClock->Set(WeekAt(0, 0, 4));
    for (int i = 0; i < 12; ++i) Run(1.0f);
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateCanJoin);
    EXPECT_EQ(stateEvents, 1);
    // The second run shows that the new state is remembered: a check that announced its result
    // each time would raise the counter again.
    for (int i = 0; i < 12; ++i) Run(1.0f);
    EXPECT_EQ(stateEvents, 1);
    EXPECT_EQ(Hits("/server/get-active-tournaments"), loads);
}

// ---- The device's clock ten minutes ahead of the server's ----

// The tournaments run on the device's clock. With it ten minutes ahead, the player sees the round open while
// the server still refuses to register; the round closes ten minutes early on the device (the last 13
// minutes cannot be played, not 3); and a match finished within the server's last ten minutes is sent as a
// loss with the "no longer available" popup.
TEST_F(TournamentTest, ADeviceTenMinutesAheadSeesTheRoundOpenAndCloseTenMinutesEarly) {
    // In the server's time the round runs from 10:00 to 12:00. The device reads ten minutes more,
    // so its opening at 10:03 comes at the server's 9:53 and its closing at 11:57 at the server's
    // 11:47. The steps below fall at 9:55, 10:05, 11:45, 11:48 and 11:52 on the server.
    const DateTime start = WeekAt(2, 10, 0);
    const TimeSpan length = TimeSpan::FromHours(2);
    SetCalendar(*server, {OneRoundCup("Cup_Clock", start, length, 1)});
    const DateTime end = start + length;
    Boot(start - TimeSpan::FromMinutes(5), true, TimeSpan::FromMinutes(10));

    // Five minutes before the start: the device is past the opening.
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateCanJoin);
    EXPECT_EQ(Join(), OpResult::Failed);
    ASSERT_NE(Tournaments()->LastError(), nullptr);
    EXPECT_EQ(Tournaments()->LastError()->code, CustomResultCode::InvalidRound) << "registration is not open";

    MoveTo(start + TimeSpan::FromMinutes(5));
    ASSERT_EQ(Join(), OpResult::Success);
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateInRound);

    // Fifteen minutes before the end: still open on the device; a match is found.
    MoveTo(end - TimeSpan::FromMinutes(15));
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateInRound);
    std::shared_ptr<FreeKicksGameModeData> match = FindThroughHub();
    PlayKicks(*match, "GGG", "MMM");

    // Twelve minutes before the end the device has closed the round: nothing more to play there.
    MoveTo(end - TimeSpan::FromMinutes(12));
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StatePendingFinish);
    // A finish still counts: the device is two minutes short of the round's end.
    MatchMetaLinks::Current().OnTournamentGameFinishedAsync(match);
    AwaitFinish(0);
    EXPECT_TRUE(AllSimplePopups().empty());
    EXPECT_EQ(LastFinishBody()["s"], 3);

    // Eight minutes before the server's end the device is past it: a finish goes as a loss.
    const std::size_t finishes = Hits("/server/end-tournament-match");
    // The device already shows the round as closed, yet the find goes through, because for the
    // server it is only 11:48.
    match = FindThroughHub();
    PlayKicks(*match, "GGG", "MMM");
    // The device now reads 12:02. No reload takes place before the finish, so the loss is decided
    // from the clock and the data already held.
    testClock->Set(end - TimeSpan::FromMinutes(8));
    MatchMetaLinks::Current().OnTournamentGameFinishedAsync(match);
    AwaitFinish(finishes);
    EXPECT_EQ(
        test_support::OpenPopups<SimplePopupBehaviour>("Could not send score. Match is no longer available")
            .size(),
        1u);
    EXPECT_EQ(std::make_tuple(LastFinishBody()["s"].get<int>(), LastFinishBody()["c"].get<int>()),
              std::make_tuple(0, 4));

    // Once it has reloaded, the device shows the tournament over while the server runs it on.
    Reload();
    EXPECT_EQ(Tournaments()->CurrentTournament(), nullptr);
    EXPECT_EQ(Tournaments()->CurrentState(), EventState::StateFinishedPlayed);
}

// ---- Server data the state cannot rest on ----

// The manager's rules on data a server might send, without a server: a tournament of two one-day rounds.
struct OddDataCase {
    std::string name;
    std::int32_t currentRound;
    // An empty list differs from none: with it the player has joined, but the server sent no round
    // infos.
    std::optional<std::vector<bool>> roundGroups;  // the player's round infos (has a group); none: not joined
    TimeSpan sinceStart;
    EventState state;
    bool hasRound;
    bool hasRoundInfo;
};

void PrintTo(const OddDataCase& c, std::ostream* os) {
    *os << c.name;
}

// Stands outside the booted game. It only puts a manual clock in place of the global wall clock
// and takes it out again, so that later tests do not run on a stopped clock.
class OddDataTest : public ::testing::TestWithParam<OddDataCase> {
protected:
    void SetUp() override { engine::WallClock::Set(clock); }
    void TearDown() override { engine::WallClock::Set(nullptr); }

    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>(kMonday);
};

TEST_P(OddDataTest, MeansNoRoundRatherThanACrash) {
    const OddDataCase& c = GetParam();
    const std::int64_t start = TimerUtility::ConvertToTimestamp(kMonday);
    Online::Server::Models::Tournament cup;
    cup.id = "Cup";
    cup.startDate = start;
    // Timestamps count seconds, so 86400 is one day. Round 1 fills the first 24 hours and round 2
    // the next 24, each starting where the other ends.
    cup.endDate = start + 2 * 86400;
    cup.currentRound = c.currentRound;
    for (int i = 0; i < 2; ++i) {
        Online::Server::Models::TournamentRound round;
        round.id = "Cup_R" + std::to_string(i + 1);
        round.startDate = start + i * 86400;
        round.endDate = start + (i + 1) * 86400;
        round.matches = 3;
        cup.rounds.push_back(round);
    }
    auto user = std::make_shared<Online::Server::UserTournamentsInfo>();
    // Without a value the user data stays empty, which is how the manager sees a player who has
    // not joined.
    if (c.roundGroups) {
        Online::Server::UserTournamentInfo entry;
        // Copied after the rounds have been filled in, so the player's own copy of the tournament
        // is complete.
        entry.tournament = std::make_shared<Online::Server::Models::Tournament>(cup);
        for (bool group : *c.roundGroups) {
            Online::Server::UserTournamentRoundInfo info;
            if (group) info.group = std::make_shared<Online::Server::Models::TournamentRoundGroup>();
            entry.rounds.push_back(info);
        }
        user->tournaments.insert_or_assign(cup.id, entry);
    }
    // Set before the manager gets its data, so the state is worked out at the moment the case asks
    // for.
    clock->Set(kMonday + c.sinceStart);
    auto manager = std::make_shared<TournamentManager>(nullptr, AsyncResponseHandler());
    manager->SetDataForTesting({cup}, user);
    EXPECT_EQ(manager->CurrentState(), c.state);
    EXPECT_EQ(manager->CurrentRound() != nullptr, c.hasRound);
    EXPECT_EQ(manager->CurrentRoundInfo() != nullptr, c.hasRoundInfo);
    // This fixture does not inherit the clean-up of TournamentTest, and the callback list is
    // global.
    GlobalCallbacks::TournamentStateUpdated.UnregisterAll();
}

// At 30 hours round 2 is running, at 1 hour round 1. An index of 5 or -1 finds no round at all,
// while index 1 with a single round info finds the round but no info. The last two cases stand at
// 24:01, two minutes before round 2 opens at 24:03, and differ only in whether the first info has
// a group.
INSTANTIATE_TEST_SUITE_P(
    Servers, OddDataTest,
    ::testing::Values(OddDataCase{"CurrentRoundPastTheRounds", 5, std::vector<bool>{true, true},
                                  TimeSpan::FromHours(30), EventState::StateNotPromoted, false, false},
                      OddDataCase{"NegativeCurrentRoundNotJoined", -1, std::nullopt, TimeSpan::FromHours(1),
                                  EventState::StateCannotJoin, false, false},
                      OddDataCase{"FewerRoundInfosThanRounds", 1, std::vector<bool>{true},
                                  TimeSpan::FromHours(30), EventState::StateNotPromoted, true, false},
                      OddDataCase{"NoRoundInfosAtAll", 0, std::vector<bool>{}, TimeSpan::FromHours(1),
                                  EventState::StateNotPromoted, true, false},
                      // Before a round opens: waiting for it only with a group in the round before.
                      OddDataCase{"BeforeTheFinalWithoutAQualifyingGroup", 1, std::vector<bool>{false, false},
                                  TimeSpan::FromHours(24) + TimeSpan::FromMinutes(1),
                                  EventState::StateNotPromoted, true, true},
                      OddDataCase{"BeforeTheFinalWithAQualifyingGroup", 1, std::vector<bool>{true, false},
                                  TimeSpan::FromHours(24) + TimeSpan::FromMinutes(1),
                                  EventState::StatePendingRound, true, true}),
    [](const auto& info) { return info.param.name; });

// ---- Score values ----

struct ScoreCase {
    std::string name;
    // The player's goals, the opponent's goals and the shots, in the order the formula takes them.
    int goals1, goals2, shots;
    int score;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, FollowsTheTournamentFormula) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(TournamentManager::GetScoreFromProcessedValues(c.goals1, c.goals2, c.shots), c.score);
}

// The rows fit 20 + 10 × own goals − 5 × conceded goals, plus 5 for each shot below five when the
// match is won. WinInFive is 20 + 30 − 5 = 45, and LossInFive is 20 + 10 − 15 = 15. The 2:2 draw
// in four shots stays at 20 + 20 − 10 = 30. NotClamped gets 20 + 50 + 25 = 95, and one negative
// value is enough for the flat 5.
INSTANTIATE_TEST_SUITE_P(
    Formula, ScoreTest,
    ::testing::Values(ScoreCase{"WinInThreeShots", 3, 0, 3, 60}, ScoreCase{"WinInFive", 3, 1, 5, 45},
                      ScoreCase{"LossInFive", 1, 3, 5, 15}, ScoreCase{"SuddenDeathWin", 5, 4, 5, 50},
                      ScoreCase{"WinInFourShots", 3, 0, 4, 55},
                      ScoreCase{"DrawInFourShotsHasNoBonus", 2, 2, 4, 30},
                      ScoreCase{"Forfeit", -1, -1, -1, 5}, ScoreCase{"AnyNegativeValue", 4, -1, 5, 5},
                      ScoreCase{"NotClamped", 5, 0, 0, 95}),
    [](const auto& info) { return info.param.name; });

struct ProcessedCase {
    std::string name;
    // One letter per kick in the order taken, G for a goal and M for a miss, the same for the
    // opponent.
    std::string local;
    std::string opponent;
    // Own goals, opponent's goals and shots, the three values GetScoreFromProcessedValues takes.
    std::tuple<int, int, int> values;
};

void PrintTo(const ProcessedCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcessedValuesTest : public match_test::MatchModelTest,
                            public ::testing::WithParamInterface<ProcessedCase> {};

TEST_P(ProcessedValuesTest, CountTheFirstFiveKicksAndTheSuddenDeathWinner) {
    const ProcessedCase& c = GetParam();
    const std::shared_ptr<FreeKicksGameModeData> match = MatchAgainstBot(GameModeType::Tournament);
    PlayKicks(*match, c.local, c.opponent);
    // The kicks have to settle the match: if they left it open, the values would describe a game
    // still running.
    ASSERT_TRUE(match->IsGameFinished());
    EXPECT_EQ(TournamentManager::GetProcessedMatchValues(*match), c.values);
}

// In the drawn case the first five kicks give 4:4. The sixth round is G against G and adds
// nothing, and the seventh, G against M, gives its winner one goal: 5:4, though 6:5 were scored.
// The shots stay at five however many sudden-death rounds follow.
INSTANTIATE_TEST_SUITE_P(Matches, ProcessedValuesTest,
                         ::testing::Values(
                             // Decided after three rounds: the model stands in round four.
                             ProcessedCase{"WonThreeNilEarly", "GGG", "MMM", {3, 0, 4}},
                             // Decided by the fifth round's first kick, so its round counts.
                             ProcessedCase{"WonInFive", "GGMG", "MGMM", {3, 1, 5}},
                             ProcessedCase{"LostInFive", "MGMM", "GGMG", {1, 3, 5}},
                             ProcessedCase{"WonFourFourInSuddenDeath", "GGGGMG", "GGGMGM", {5, 4, 5}},
                             ProcessedCase{"LostFourFourInSuddenDeath", "GGGGMM", "GGGMGG", {4, 5, 5}},
                             ProcessedCase{
                                 "DrawnSuddenDeathRoundsAddNothing", "GGGGMGG", "GGGMGGM", {5, 4, 5}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace meta_test
