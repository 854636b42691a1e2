#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "match/MatchMetaLinks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/ShotResultData.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/LeaderboardManager.h"
#include "meta/hub/MatchReports.h"
#include "support/MetaTestSupport.h"

namespace meta_test {
namespace {

using Online::Server::Models::BotModel;
using Online::Server::Models::CharacterSave;
using Online::Server::Models::FindMatchResponse;
using Online::Server::Models::ShotResult;

// A league match found through the hub, against the stand-in's bot.
class ResultTest : public MetaE2E {
public:
    // The game has to be at the menu before a match can be found, and the announcement counter is
    // registered there, before a test can post anything.
    void SetUp() override {
        MetaE2E::SetUp();
        ReachMenu();
        GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Register(
            EmptyVoidDelegate::Callback::Keyed(&announced, [this] { ++announced; }));
    }
    // The callback captures this, so it is removed by its key before the base class shuts the game
    // down.
    void TearDown() override {
        GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Unregister(
            EmptyVoidDelegate::Callback::Keyed(&announced, [] {}));
        MetaE2E::TearDown();
    }

    LeaderboardManager* Leaderboard() const { return Host()->LeaderboardManager(); }
    // Runs frames until the first announcement and returns false if none comes. It does not notice
    // a second one, which is why tests run on for a while and then check that the count is exactly
    // 1.
    bool Posted() {
        return RunUntil([&] { return announced > 0; });
    }

    int announced = 0;
};

// Kicks are given per side. The points are the change in rating, not the total, and bagWon tells
// whether a bag lands in the next free slot.
struct ResultCase {
    std::string name;
    std::string local;
    std::string opponent;
    bool forfeit;
    bool won;  // as the stand-in counted it
    std::int64_t careerPoints;
    bool bagWon;
};

void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportTest : public ResultTest, public ::testing::WithParamInterface<ResultCase> {};

// League_1 gives 10 points for a win and takes 3 for a loss; the returning player has 25 and bags in slots 0
// and 1 of four.
TEST_P(ReportTest, TheStandinCountsTheResultAndTheMenuGetsItsReply) {
    const ResultCase& c = GetParam();
    const std::shared_ptr<FreeKicksGameModeData> match = FoundMatch();
    Play(*match, c.local, c.opponent);
    // Taken after the kicks and before the result is sent, so the differences below come from the
    // report alone.
    const standin::PlayerData before = StandinPlayer();
    if (c.forfeit) {
        // The model is marked as forfeited before it is handed over, so the report is built from
        // the forfeited state.
        match->Forfeit();
        MatchMetaLinks::Current().ForfaitLeagueMatch(match);
    } else {
        MatchMetaLinks::Current().OnLeagueGameFinishedAsync(match);
    }
    // The call returns before the reply arrives. A null here also shows that no earlier result is
    // left for the menu to pick up.
    EXPECT_EQ(Leaderboard()->lastMatchResult(), nullptr) << "none while the post runs";
    ASSERT_TRUE(Posted());
    for (int i = 0; i < 30; ++i) Run();
    EXPECT_EQ(announced, 1);

    const standin::PlayerData after = StandinPlayer();
    const auto& statsBefore = before.game().statisticsProfile;
    const auto& statsAfter = after.game().statisticsProfile;
    EXPECT_EQ(statsAfter.leagueMatchesWon - statsBefore.leagueMatchesWon, c.won ? 1 : 0);
    EXPECT_EQ(statsAfter.leagueMatchesLost - statsBefore.leagueMatchesLost, c.won ? 0 : 1);
    EXPECT_EQ(after.game().arenaProfile.careerPoints - before.game().arenaProfile.careerPoints,
              c.careerPoints);
    // Slots 0 and 1 are taken, so a bag that was won goes into slot 2.
    EXPECT_EQ(after.game().bagsProfile.bags.contains(2), c.bagWon);
    const auto result = Leaderboard()->lastMatchResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->careerPoints, c.careerPoints);
    EXPECT_EQ(CachedGame().arenaProfile.careerPoints, after.game().arenaProfile.careerPoints)
        << "the reply's profile is the cached one";
    EXPECT_TRUE(OpenMatches().empty()) << "the match is closed";
    EXPECT_TRUE(AllSimplePopups().empty());
}

// Won is 3 to 2. Drawn is 2 to 2 and counts as a win, with the full 10 points. Lost is 1 to 2. The
// sudden-death row is level at 2 to 2 after five kicks and decided by the sixth. The forfeit leads
// 2 to 1 and still counts as a loss, costing 3 points.
const ResultCase kResults[] = {
    {"Won", "GGGMM", "GGMMM", false, true, 10, true},
    {"Drawn", "GGMMM", "GMGMM", false, true, 10, true},
    {"Lost", "GMMMM", "GGMMM", false, false, -3, false},
    {"WonInSuddenDeath", "GGMMMG", "GMGMMM", false, true, 10, true},
    {"Forfeited", "GG", "G", true, false, -3, false},
};

INSTANTIATE_TEST_SUITE_P(Results, ReportTest, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return info.param.name; });

// The hard case for retries: the server has already counted the match when the client sends it
// again. The repeat must get the stored answer and must not add a second win.
TEST_F(ResultTest, AReplyLostAfterTheServerCountedTheMatchIsCountedOnce) {
    const std::shared_ptr<FreeKicksGameModeData> match = FoundMatch();
    Play(*match, "GGG", "MMM");
    const standin::PlayerData before = StandinPlayer();
    // The request reaches the server and is processed; just the reply is lost. A fault that
    // refused the request would not test the double count.
    SetFault("/game/match-finished", KindFault(standin::FaultKind::DropReply));
    MatchMetaLinks::Current().OnLeagueGameFinishedAsync(match);
    ASSERT_TRUE(Posted());
    for (int i = 0; i < 30; ++i) Run();
    EXPECT_EQ(Hits("/game/match-finished"), 2u) << "sent again after the lost reply";
    EXPECT_EQ(announced, 1);
    const standin::PlayerData after = StandinPlayer();
    // Two requests but one match played: the difference stays 1 and the points stay at 10, not 20.
    EXPECT_EQ(after.game().statisticsProfile.leagueMatchesPlayed -
                  before.game().statisticsProfile.leagueMatchesPlayed,
              1);
    EXPECT_EQ(after.game().arenaProfile.careerPoints - before.game().arenaProfile.careerPoints, 10);
    ASSERT_NE(Leaderboard()->lastMatchResult(), nullptr);
    EXPECT_EQ(Leaderboard()->lastMatchResult()->careerPoints, 10) << "the first answer, replayed";
    EXPECT_TRUE(AllSimplePopups().empty());
}

// A failure is announced like a success, so whoever waits for the event is not left hanging.
// Listeners must therefore be ready for a null result.
TEST_F(ResultTest, AFailedPostLeavesNoResultAndIsStillAnnouncedOnce) {
    const std::shared_ptr<FreeKicksGameModeData> match = FoundMatch();
    Play(*match, "GGG", "MMM");
    // Unlike a lost reply, this is an answer with an error, so the server has counted nothing and
    // the match stays open.
    SetFault("/game/match-finished", ResultCodeFault(3001, 500));
    MatchMetaLinks::Current().OnLeagueGameFinishedAsync(match);
    ASSERT_TRUE(Posted());
    for (int i = 0; i < 30; ++i) Run();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Leaderboard()->lastMatchResult(), nullptr);
    EXPECT_EQ(Leaderboard()->LeagueMatchFinishedResponse(), nullptr);
    EXPECT_FALSE(AllSimplePopups().empty()) << "the error handler told the player";
    EXPECT_EQ(OpenMatches().size(), 1u) << "the stand-in still waits for the result";
}

// A stale league result must not appear after a tournament match, so a real one is produced first
// to have something to clear.
TEST_F(ResultTest, ATournamentMatchClearsTheLeagueResult) {
    const std::shared_ptr<FreeKicksGameModeData> league = FoundMatch();
    Play(*league, "GGG", "MMM");
    MatchMetaLinks::Current().OnLeagueGameFinishedAsync(league);
    ASSERT_TRUE(Posted());
    ASSERT_NE(Leaderboard()->lastMatchResult(), nullptr);

    // Without a current tournament its finish cannot be sent: the host says so.
    server->state().SetDocument("tournamentCalendar", nlohmann::json::array());
    engine::Task<> reloading = Host()->TournamentManager()->ForceRefresh();
    ASSERT_TRUE(RunUntil([&] { return reloading.IsCompleted(); }));
    ASSERT_EQ(Host()->TournamentManager()->CurrentTournament(), nullptr);
    auto tournament = std::make_shared<FreeKicksGameModeData>(GameModeType::Tournament, std::nullopt);
    MatchMetaLinks::Current().OnTournamentGameFinishedAsync(tournament);
    // Checked before a frame runs: the league result is cleared within the call itself, whatever
    // becomes of the tournament report.
    EXPECT_EQ(Leaderboard()->lastMatchResult(), nullptr);
    // The popup needs a frame before it counts as open.
    Run();
    EXPECT_EQ(
        test_support::OpenPopups<SimplePopupBehaviour>("Could not send score. Match is no longer available")
            .size(),
        1u);
}

// ---- The report's content ----

struct WinCase {
    // The same notation as ResultCase, but these cases check just the flag in the request and are
    // not posted.
    std::string name;
    std::string local;
    std::string opponent;
    bool forfeit;
    bool win;
};

void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

class WinFlagTest : public ResultTest, public ::testing::WithParamInterface<WinCase> {};

// The request is built straight from the model, so the flag is tested apart from what the server
// makes of it.
TEST_P(WinFlagTest, AWinOrADrawIsAWin) {
    const WinCase& c = GetParam();
    const std::shared_ptr<FreeKicksGameModeData> match = FoundMatch();
    Play(*match, c.local, c.opponent);
    // Comes after the kicks, so that a forfeit has a lead to override.
    if (c.forfeit) match->Forfeit();
    const auto request = GameplayManagerHost::ConvertMatchModelToLeagueRequestObject(*match);
    EXPECT_EQ(request->win, c.win);
    EXPECT_EQ(request->matchId, match->ServerMatchId);
    EXPECT_EQ(request->leagueId, "League_1");
}

// The scores are 3 to 2, 1 to 1, 0 to 1 and 2 to 0. The last would be a win on goals, but the
// forfeit is decided first and makes it a loss.
const WinCase kWins[] = {
    {"ThreeTwoInSuddenDeath", "GGMMMG", "GMGMMM", false, true},
    {"Draw", "GM", "MG", false, true},
    {"Loss", "M", "G", false, false},
    {"ForfeitWhileAhead", "GG", "M", true, false},
};

INSTANTIATE_TEST_SUITE_P(Results, WinFlagTest, ::testing::ValuesIn(kWins),
                         [](const auto& info) { return info.param.name; });

// A report has to stay as it was when made, even if the model goes on changing while the post
// runs.
TEST_F(ResultTest, TheReportOwnsItsDataAndNamesTheBotByItsBotId) {
    const std::shared_ptr<FreeKicksGameModeData> match = FoundMatch();
    Play(*match, "GM", "MG");
    // The report carries these fractions as whole numbers in ten-thousandths: 0.12345 becomes
    // 1234, with the rest dropped, and 0.5 becomes 5000.
    match->gkMinigameResultMinValue = 0.12345f;
    match->gkMinigameResultMaxValue = 0.5f;
    const auto data = GameplayManagerHost::GetMatchDataFromGameplayMatch(*match);
    // Fatal, because the lines below read through the optional and index both entries. The local
    // player is entry 0 and the opponent entry 1.
    ASSERT_TRUE(data->playerResults.has_value());
    ASSERT_EQ(data->playerResults->size(), 2u);
    EXPECT_EQ((*data->playerResults)[0].playerId, AccountId());
    EXPECT_EQ((*data->playerResults)[0].strikeResults, (std::vector<bool>{true, false}));
    ASSERT_TRUE(match->Opponent()->isBot());
    EXPECT_EQ((*data->playerResults)[1].playerId, *match->Opponent()->botId);
    EXPECT_EQ((*data->playerResults)[1].strikeResults, (std::vector<bool>{false, true}));
    EXPECT_EQ(data->gameModeType, GameModeType::FreeKicks);
    // The strike count is 5 although each side took two kicks here, so it does not follow the
    // number of kicks played.
    EXPECT_EQ(data->strikeCount, 5);
    EXPECT_EQ(data->gkSaveMinValue, 1234);
    EXPECT_EQ(data->gkSaveMaxValue, 5000);
    EXPECT_EQ(data->gkSaveNewMinValue, 0);
    ASSERT_NE(data->localPlayerAcuracyData, nullptr);
    // Present but empty: a match without aiming data still sends the object. A forfeit report
    // leaves it null instead.
    EXPECT_TRUE(data->localPlayerAcuracyData->anchors.empty());
    ASSERT_NE(data->matchStatistics, nullptr);
    EXPECT_EQ(data->matchStatistics->playerTurns.size(), 2u);

    // Later kicks of the model do not reach a report already made.
    Play(*match, "G", "G");
    EXPECT_EQ((*data->playerResults)[0].strikeResults->size(), 2u);
}

TEST_F(ResultTest, AHumanOpponentIsNamedByItsAccountId) {
    const std::shared_ptr<FreeKicksGameModeData> match =
        std::make_shared<FreeKicksGameModeData>(GameModeType::FreeKicks, "League_1");
    FindMatchResponse human;
    human.matchId = "match-human";
    human.playerId = "account-of-a-human";
    human.character = std::make_shared<CharacterSave>(CharacterSave{"Female_Human", 1});
    // Takes the address of a local response, which stays alive for the rest of the test.
    match->LoadOpponentFromServerResponse(&human);
    const auto data = GameplayManagerHost::GetMatchDataFromGameplayMatch(*match);
    EXPECT_EQ((*data->playerResults)[1].playerId, "account-of-a-human");
}

// A forfeit reports three strikes whatever the round, a loss and the two ids only.
TEST_F(ResultTest, AForfeitReportsThreeStrikesInAnyRound) {
    // One pair stops after two kicks each, the other after seven, in sudden death. Both must give
    // a strike count of 3, so the number is fixed and not derived from the kicks.
    for (const auto& [local, opponent] :
         {std::pair<std::string, std::string>{"GG", "MG"}, {"GGMMMGG", "GMGMMMG"}}) {
        // Adds the kicks to a failure message; otherwise it would not tell which of the two rounds
        // failed.
        SCOPED_TRACE(local);
        const std::shared_ptr<FreeKicksGameModeData> match = FoundMatch();
        Play(*match, local, opponent);
        match->Forfeit();
        // Builds the request without sending it, so the match stays open on the server and no
        // announcement is expected.
        const auto request = MatchReports::GetForfeitRequest(*match);
        EXPECT_FALSE(request->win);
        EXPECT_EQ(request->matchId, match->ServerMatchId);
        ASSERT_NE(request->metadata, nullptr);
        EXPECT_EQ(request->metadata->strikeCount, 3);
        EXPECT_EQ(request->metadata->localPlayerAcuracyData, nullptr);
        ASSERT_EQ(request->metadata->playerResults->size(), 2u);
        // The results are absent, not empty lists: the kicks that were played are left out on
        // purpose, and only the ids identify the two sides.
        EXPECT_FALSE((*request->metadata->playerResults)[0].strikeResults.has_value());
        EXPECT_FALSE((*request->metadata->playerResults)[1].strikeResults.has_value());
        EXPECT_EQ((*request->metadata->playerResults)[1].playerId, *match->Opponent()->botId);
    }
}

}  // namespace
}  // namespace meta_test
