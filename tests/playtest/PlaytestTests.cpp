// The shipped content as the play-test simulation's players meet it, on fewer plays than the benchmark
// (bench/playtest.cpp) and with fixed seeds, so the figures are the same on every run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "match/field/GatesController.h"
#include "minigames/KickControllerMinigamePower.h"
#include "minigames/MinigamePowerLevelElement.h"
#include "support/Playtest.h"

using namespace playtest;

namespace {

const Profile& Average() {
    return ProfileNamed("average");
}

// ---- Matches ----

TEST(PlaytestReplay, OneSeedReplaysAMatchAndAMinigame) {
    const MatchTally first = PlayMatch({.league = "League_2", .seed = 5});
    const MatchTally again = PlayMatch({.league = "League_2", .seed = 5});
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(first.localResults, again.localResults);
    EXPECT_EQ(first.botResults, again.botResults);
    EXPECT_EQ(first.gameSeconds, again.gameSeconds);

    const MinigameTally game = PlayMinigame({.mode = Mode::Targets, .tier = Tier::Tier2, .seed = 3});
    const MinigameTally replayed = PlayMinigame({.mode = Mode::Targets, .tier = Tier::Tier2, .seed = 3});
    EXPECT_TRUE(game.finished);
    EXPECT_EQ(game.score, replayed.score);
    EXPECT_EQ(game.shots, replayed.shots);
    EXPECT_EQ(game.spawned, replayed.spawned);
}

// Strokes well wide of the posts or over the bar leave the goal: the touch limits lie outside the mouth.
TEST(PlaytestMatches, StrokesWideOfThePostsOrOverTheBarMiss) {
    Profile wide = Average();
    wide.aimInner = 4.3f;
    wide.aimOuter = 4.5f;
    wide.aimSpread = 0.0f;
    Profile high = Average();
    high.aimLow = 3.1f;
    high.aimHigh = 3.3f;
    high.aimSpread = 0.0f;
    for (const Profile* profile : {&wide, &high}) {
        const MatchFigures figures = PlayMatches({.profile = profile}, 2);
        EXPECT_EQ(figures.localGoal.hits, 0) << profile->aimLow;
        EXPECT_GT(figures.miss.hits, figures.miss.of / 2) << profile->aimLow;
    }
}

// The average player in each league: misses and frame hits happen, the first league is won about half the
// time and the higher ones less.
struct LeagueCase {
    const char* league;
    double lowestWinRate;
    double highestWinRate;
};

class PlaytestLeague : public ::testing::TestWithParam<LeagueCase> {};

TEST_P(PlaytestLeague, TheAveragePlayerWinsAsTheLeagueAllows) {
    const LeagueCase& c = GetParam();
    const MatchFigures figures = PlayMatches({.league = c.league, .profile = &Average()}, 20);
    std::printf("[playtest] %s average: won %.2f, miss %.3f, frame %.3f, local goals %.2f, bot goals %.2f\n",
                c.league, figures.won.Value(), figures.miss.Value(), figures.frame.Value(),
                figures.localGoal.Value(), figures.botGoal.Value());
    EXPECT_EQ(figures.finished.Value(), 1.0);
    EXPECT_GE(figures.won.Value(), c.lowestWinRate);
    EXPECT_LE(figures.won.Value(), c.highestWinRate);
    EXPECT_GT(figures.miss.Value(), 0.0) << "some strokes leave the goal";
    EXPECT_GT(figures.frame.Value(), 0.0) << "some hit a post or the crossbar";
    EXPECT_GT(figures.localGoal.Value(), 0.1);
    EXPECT_GT(figures.botGoal.Value(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Leagues, PlaytestLeague,
                         ::testing::Values(LeagueCase{"League_1", 0.35, 0.65},
                                           LeagueCase{"League_2", 0.15, 0.45},
                                           LeagueCase{"League_3", 0.1, 0.45}),
                         [](const ::testing::TestParamInfo<LeagueCase>& info) {
                             return std::string(info.param.league);
                         });

// A tap at the earliest moment gives the keeper his best, and he still concedes; a tap a second after the
// circles show gives him less, and he concedes more.
TEST(PlaytestMatches, TheKeeperConcedesAtTheBestTapAndMoreAtALateOne) {
    MatchPlan plan{.profile = &Average(), .saves = MatchPlayer::SaveTiming::Earliest};
    const MatchFigures best = PlayMatches(plan, 12);
    plan.saves = MatchPlayer::SaveTiming::Fixed;
    plan.tapSeconds = 1.0f;
    const MatchFigures late = PlayMatches(plan, 12);
    std::printf("[playtest] bot goals at the best tap %.2f, a second late %.2f\n", best.botGoal.Value(),
                late.botGoal.Value());
    EXPECT_GE(best.botGoal.Value(), 0.15) << best.botGoal.hits << " of " << best.botGoal.of;
    EXPECT_GT(late.botGoal.Value(), best.botGoal.Value());
}

// The bot imitates the fixture's playstyle, which curls both ways: its shots bend to either side.
TEST(PlaytestMatches, TheBotsShotsCurlBothWays) {
    int left = 0;
    int right = 0;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        test_support::HeadlessMatch game({.seed = seed, .savePhase = std::nullopt});
        ASSERT_TRUE(game.Load());
        ASSERT_TRUE(game.RunToEnd());
        for (std::size_t i = 0; i < game.shots.size() && i < game.shotRecords.size(); ++i) {
            if (game.shots[i].local) continue;
            const float width = game.shotRecords[i]->curveWidth.value_or(0.0f);
            left += width < -0.05f ? 1 : 0;
            right += width > 0.05f ? 1 : 0;
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST(PlaytestIntro, EveryProfileFinishesTheIntro) {
    for (const Profile& profile : Profiles()) {
        const MatchFigures figures = PlayMatches({.intro = true, .profile = &profile}, 2);
        EXPECT_EQ(figures.finished.Value(), 1.0) << profile.name;
        EXPECT_EQ(figures.won.Value(), 1.0) << profile.name << ": the intro ends 3-0 or 4-0";
    }
}

// ---- Minigames ----

// Every tier is won by the skilled player, the first by the average one, the top one rarely by a new player.
class PlaytestMinigame : public ::testing::TestWithParam<Mode> {};

TEST_P(PlaytestMinigame, TiersAreWonAsTheProfilesAllow) {
    const Mode mode = GetParam();
    const std::vector<Tier> tiers = TiersOf(mode);
    ASSERT_FALSE(tiers.empty());
    for (Tier tier : tiers) {
        const MinigameFigures skilled =
            PlayMinigames({.mode = mode, .tier = tier, .profile = &ProfileNamed("skilled")}, 8);
        std::printf("[playtest] %s %s skilled: won %.2f\n", ModeName(mode), TierName(tier),
                    skilled.won.Value());
        EXPECT_EQ(skilled.finished.Value(), 1.0);
        EXPECT_GE(skilled.won.Value(), 0.5) << TierName(tier);
    }
    const MinigameFigures average =
        PlayMinigames({.mode = mode, .tier = tiers.front(), .profile = &Average()}, 10);
    EXPECT_GE(average.won.Value(), 0.5) << "the first tier";
    const MinigameFigures beginner =
        PlayMinigames({.mode = mode, .tier = tiers.back(), .profile = &ProfileNamed("new")}, 10);
    std::printf("[playtest] %s: average won %.2f of the first tier, new %.2f of the top tier\n",
                ModeName(mode), average.won.Value(), beginner.won.Value());
    EXPECT_LE(beginner.won.Value(), 0.2) << "the top tier";
}

INSTANTIATE_TEST_SUITE_P(Modes, PlaytestMinigame, ::testing::ValuesIn(kChallengeModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(ModeName(info.param));
                         });

TEST(PlaytestTargets, EveryKindComesOnTheBoard) {
    for (Tier tier : TiersOf(Mode::Targets)) {
        MinigameTally game = PlayMinigame({.mode = Mode::Targets, .tier = tier, .seed = 2});
        for (TargetType kind : {TargetType::Common, TargetType::Corner, TargetType::Center})
            EXPECT_GT(game.spawned[kind], 0) << TierName(tier) << " kind " << static_cast<int>(kind);
    }
}

// A player who just meets a power tier's requirement can pass its force field with a full swipe, and a
// slow shot cannot.
TEST(PlaytestPower, EachThresholdIsWithinReachOfTheTiersRequirement) {
    for (Tier tier : TiersOf(Mode::Power)) {
        test_support::MinigameWorld world(Mode::Power);
        const std::shared_ptr<MinigameGameModeData> model = ChallengeModel(Mode::Power, tier);
        ASSERT_TRUE(world.Start(model));
        const auto* power = dynamic_cast<KickControllerMinigamePower*>(world.built.controller);
        ASSERT_TRUE(power && power->activeLevel && power->config);
        const float threshold = power->activeLevel->ForceFieldSpeedThresholdKmH();
        const engine::Vector2 range = power->config->Kick().SpeedRange();
        const float need = static_cast<float>(model->LocalPlayer()->Power()) * 0.01f;
        EXPECT_LE(threshold, range.x + need * (range.y - range.x)) << TierName(tier);
        EXPECT_GT(threshold, range.x) << TierName(tier) << ": the slowest shot is thrown back";
    }
}

}  // namespace
