#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessMatch.h"

using namespace test_support;
using ShotResult = HeadlessModels::ShotResult;
using GameModeType = HeadlessModels::GameModeType;

namespace {

bool IsGoal(ShotResult result) {
    return HeadlessModels::ShotResultExtensions::IsGoal(result);
}

std::string Describe(const std::vector<ShotLogEntry>& shots) {
    std::string text;
    for (const ShotLogEntry& shot : shots) text += shot.ToString() + "\n";
    return text;
}

// The kick after which a match of five kicks each, then sudden death by pairs, is decided; worked out from
// the kicks alone. None while it is open.
std::optional<std::size_t> DecidingKick(const std::vector<ShotLogEntry>& shots) {
    int goals[2] = {0, 0};
    int kicks[2] = {0, 0};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const int side = shots[i].local ? 0 : 1;
        ++kicks[side];
        if (IsGoal(shots[i].result)) ++goals[side];
        if (kicks[0] <= 5 && kicks[1] <= 5) {
            // Decided when the trailing side cannot draw level with the kicks it has left.
            for (int leader = 0; leader < 2; ++leader) {
                const int trailer = 1 - leader;
                if (goals[leader] > goals[trailer] + (5 - kicks[trailer])) return i;
            }
            if (kicks[0] == 5 && kicks[1] == 5 && goals[0] != goals[1]) return i;
        } else if (kicks[0] == kicks[1] && goals[0] != goals[1]) {
            return i;
        }
    }
    return std::nullopt;
}

struct PlayedMatch {
    std::vector<ShotLogEntry> shots;
    std::vector<std::string> reports;
    int gameFinished = 0;
    std::string score;
};

PlayedMatch Play(HeadlessMatchOptions options) {
    HeadlessMatch game(std::move(options));
    PlayedMatch played;
    EXPECT_TRUE(game.Load());
    EXPECT_TRUE(game.RunToEnd());
    played.shots = game.shots;
    played.reports = game.links().leagueReports;
    played.gameFinished = game.gameFinished;
    played.score =
        std::to_string(game.match->LocalPlayerScore()) + "-" + std::to_string(game.match->OpponentScore());
    return played;
}

TEST(HeadlessMatch, OneSeedReplaysTheSameShotsAndTheSameReportAnotherDoesNot) {
    const PlayedMatch first = Play({.seed = 3});
    const PlayedMatch again = Play({.seed = 3});
    const PlayedMatch other = Play({.seed = 4});
    ASSERT_EQ(first.reports.size(), 1u);
    ASSERT_EQ(again.reports.size(), 1u);
    EXPECT_EQ(first.shots, again.shots) << Describe(first.shots) << "---\n" << Describe(again.shots);
    EXPECT_EQ(first.reports.front(), again.reports.front());
    ASSERT_EQ(other.reports.size(), 1u);
    EXPECT_NE(first.shots, other.shots);
    EXPECT_NE(first.reports.front(), other.reports.front());
}

// League matches end at the kick the rules say, in regulation and in sudden death, and the report tells
// what the kicks were.
struct LeagueCase {
    const char* name;
    std::uint32_t seed;
    bool suddenDeath;
};

class LeagueMatchEnds : public ::testing::TestWithParam<LeagueCase> {};

TEST_P(LeagueMatchEnds, AtTheDecidingKickWithAReportThatMatchesTheKicks) {
    const LeagueCase& c = GetParam();
    HeadlessMatch game({.seed = c.seed});
    std::vector<float> playedSaves;  // the save minigame's results on the opponent's shots
    const auto listener = DelegateCallback<float>::Keyed(&playedSaves, [&](float skill) {
        if (game.match && !game.match->IsLocalPlayerTurn()) playedSaves.push_back(skill);
    });
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.Register(listener);
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunToEnd());
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.Unregister(listener);
    const std::vector<ShotLogEntry>& shots = game.shots;
    const std::string log = Describe(shots);

    ASSERT_EQ(DecidingKick(shots), std::optional<std::size_t>(shots.size() - 1)) << log;
    EXPECT_EQ(shots.size() > 10, c.suddenDeath) << log;
    EXPECT_EQ(game.gameFinished, 1);
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(shots[i].local, i % 2 == 0) << "the local player kicks first";

    ASSERT_EQ(game.links().leagueReports.size(), 1u);
    const nlohmann::json report = nlohmann::json::parse(game.links().leagueReports.front());
    std::vector<bool> localGoals, opponentGoals;
    for (const ShotLogEntry& shot : shots)
        (shot.local ? localGoals : opponentGoals).push_back(IsGoal(shot.result));
    const nlohmann::json& sides = report.at("mtd").at("pr");
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].at("sr").get<std::vector<bool>>(), localGoals);
    EXPECT_EQ(sides[1].at("sr").get<std::vector<bool>>(), opponentGoals);
    const int local = static_cast<int>(std::count(localGoals.begin(), localGoals.end(), true));
    const int opponent = static_cast<int>(std::count(opponentGoals.begin(), opponentGoals.end(), true));
    EXPECT_EQ(report.at("w").get<bool>(), local > opponent);

    const nlohmann::json& stats = report.at("mtd").at("mstat");
    ASSERT_EQ(stats.at("pt_l").size(), localGoals.size());
    ASSERT_EQ(stats.at("ot_l").size(), opponentGoals.size());
    std::size_t l = 0, o = 0;
    for (const ShotLogEntry& shot : shots) {
        const nlohmann::json& turn = shot.local ? stats.at("pt_l")[l++] : stats.at("ot_l")[o++];
        EXPECT_EQ(turn.at("sr").get<int>(), static_cast<int>(shot.result)) << shot.ToString();
        EXPECT_EQ(turn.at("iwr").get<bool>(), shot.wallCount > 0) << shot.ToString();
    }
    EXPECT_EQ(report.at("mtd").at("pls").size(), localGoals.size())
        << "one shots-history entry per local kick";

    // Only the save minigames played on the opponent's shots count, never the simulated ones.
    const float low = playedSaves.empty() ? 0.0f : *std::min_element(playedSaves.begin(), playedSaves.end());
    const float high = playedSaves.empty() ? 0.0f : *std::max_element(playedSaves.begin(), playedSaves.end());
    EXPECT_NEAR(report.at("mtd").at("gkmin").get<double>(), low * 10000.0, 1.0);
    EXPECT_NEAR(report.at("mtd").at("gkmax").get<double>(), high * 10000.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LeagueMatchEnds,
                         ::testing::Values(LeagueCase{"decided_early", 2, false},
                                           LeagueCase{"after_five_rounds", 1, false},
                                           LeagueCase{"in_sudden_death", 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A kick's recorded wall count is that of the wall standing when its spot was chosen: on a round's first
// kick the previous turn's (none after a turn without wall), since this turn's wall goes up only when the
// spot is announced. Recorded playstyles on the backend are keyed so; it is kept on purpose.
class KickWallCount : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(KickWallCount, IsTheWallStandingFromThePreviousTurn) {
    HeadlessMatch game({.seed = GetParam()});
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunToEnd());
    const std::vector<ShotLogEntry>& shots = game.shots;
    bool firstKickFacedAnotherWall = false;
    int wallKicks = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (!shots[i].wallRound) continue;
        ++wallKicks;
        const int standing = i == 0 ? 0 : shots[i - 1].wallStandingAfter;
        EXPECT_EQ(shots[i].wallCount, standing) << Describe(shots);
        if (shots[i].local && shots[i].wallCount != shots[i].wallStandingAfter)
            firstKickFacedAnotherWall = true;
    }
    EXPECT_GT(wallKicks, 0) << "the seed plays a wall round";
    EXPECT_TRUE(firstKickFacedAnotherWall) << Describe(shots);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KickWallCount, ::testing::Values(3u, 30u));

}  // namespace
