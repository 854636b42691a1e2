/*
 * Checks the rules that decide how turns and matches go: the kick timer, the intro match,
 * forfeits, character skins, the bot's aim and the keeper's saves. A typical test builds a seeded
 * HeadlessMatch, attaches listeners, loads, runs to a condition or to the end, and then reads the
 * shot log, the reports sent and the count of finished games. Listeners that must hear the first
 * turn are registered before Load. Several tests rest on a seed giving the same match again, so
 * that two runs differ just in the one setting under test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "frame/spine/GlobalCallbacks.h"
#include "match/field/AttackerBehaviourBot.h"
#include "match/freekicks/KickTimer.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/PlayerData.h"
#include "support/HeadlessMatch.h"

using namespace test_support;
using ShotResult = HeadlessModels::ShotResult;
using GameModeType = HeadlessModels::GameModeType;

namespace {

// Notes the game time of every event it hears while it lives.
template <class... Ts>
class Timed {
public:
    // Registers under its own address as the key and holds the match by reference, so the match
    // must be declared first and outlive it. With no filter given, each event is noted.
    Timed(GenericVoidDelegate<Ts...>& event, HeadlessMatch& game, std::function<bool(Ts...)> filter = nullptr)
        : event_(event) {
        event_.Register(DelegateCallback<Ts...>::Keyed(this, [this, &game, filter](Ts... values) {
            if (!filter || filter(values...)) times.push_back(game.Now());
        }));
    }
    ~Timed() {
        // The callback built here does nothing: the key alone identifies the registration, so
        // passing the same address removes the one made in the constructor.
        event_.Unregister(DelegateCallback<Ts...>::Keyed(this, [](Ts...) {}));
    }
    // A copy would have an address that was never registered, while the registered callback would
    // go on writing to the original.
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

    // Times are in the order heard, so front() is the first event and the size is the number of
    // events that passed the filter.
    std::vector<double> times;

private:
    GenericVoidDelegate<Ts...>& event_;
};

// A null player counts as not local, so the negated filter used for the bot's turns also accepts
// events without a player.
bool IsLocal(const std::shared_ptr<PlayerData>& player) {
    return player && player->isLocalPlayer;
}

// ---- Kick timer ----

TEST(KickTimerInMatch, AnIdleLocalPlayerTimesOutAfterGraceAndTurnTimeAndTheBotKicksNextAtOnce) {
    // The local player is left idle so that nothing but the timer can end his turn.
    HeadlessMatch game({.seed = 5, .playLocalTurns = false});
    Timed<std::shared_ptr<PlayerData>> localTurns(GameplayCallbacks::OnReadyToStartFreeKick, game,
                                                  [](std::shared_ptr<PlayerData> p) { return IsLocal(p); });
    Timed<std::shared_ptr<PlayerData>> botTurns(GameplayCallbacks::OnReadyToStartFreeKick, game,
                                                [](std::shared_ptr<PlayerData> p) { return !IsLocal(p); });
    Timed<> timeouts(GameplayCallbacks::OnKickTimeout, game);
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunUntil([&] { return !timeouts.times.empty(); }, 60 * 60 * 2));
    ASSERT_EQ(localTurns.times.size(), 1u);
    const double waited = timeouts.times.front() - localTurns.times.front();
    // 32 seconds is the grace period and the turn time together: with the thirty-second turn named
    // in the background test below, that leaves two for the grace. The upper bound allows three
    // frames of slack, since the timer advances in whole frames.
    EXPECT_GE(waited, 32.0);
    EXPECT_LT(waited, 32.0 + 3 * HeadlessMatch::kFrame);
    ASSERT_EQ(botTurns.times.size(), 1u);
    EXPECT_DOUBLE_EQ(botTurns.times.front(), timeouts.times.front())
        << "the bot's turn is set up in that frame";
    // The time-out is logged as a shot of the local player, so an idle turn still uses up his
    // kick.
    ASSERT_EQ(game.shots.size(), 1u);
    EXPECT_TRUE(game.shots.front().local);
    EXPECT_EQ(game.shots.front().result, ShotResult::TimeOut);

    ASSERT_TRUE(game.RunToEnd());
    const nlohmann::json report = nlohmann::json::parse(game.links().leagueReports.at(0));
    const nlohmann::json& history = report.at("mtd").at("pls");
    // Without this check an empty history would pass the loop below unexamined.
    ASSERT_FALSE(history.empty());
    for (const nlohmann::json& entry : history) {
        EXPECT_EQ(entry.at("r"), 0) << "a timed-out kick aims at no cell";
        EXPECT_EQ(entry.at("c"), 0);
        EXPECT_EQ(entry.at("ss"), 0.0);
        EXPECT_EQ(entry.at("scf"), 0.0);
    }
}

// Time in the background counts against the local player from the start of his turn, grace period
// included, and never against the bot.
struct BackgroundCase {
    const char* name;
    bool localTurn;
    // Half a second falls inside the grace period and five seconds falls after it, so the two
    // local cases cover both phases.
    float intoTurnSeconds;
    bool counts;
};

class KickTimerBackground : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(KickTimerBackground, TwentySecondsAwayLeaveAtMostTenOfThirtyOnlyOnTheLocalTurn) {
    const BackgroundCase& c = GetParam();
    // The local player idles when his own turn is under test, as a shot would stop the timer. For
    // the bot case he plays, so that the match moves on to the bot's turn.
    HeadlessMatch game({.seed = 7, .playLocalTurns = c.localTurn ? false : true});
    bool turnStarted = false;
    const auto turns = DelegateCallback<std::shared_ptr<PlayerData>>::Keyed(
        &turnStarted, [&](std::shared_ptr<PlayerData> p) {
            if (IsLocal(p) == c.localTurn) turnStarted = true;
        });
    GameplayCallbacks::OnReadyToStartFreeKick.Register(turns);
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunUntil([&] { return turnStarted; }));
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister(turns);
    game.harness().StepSeconds(c.intoTurnSeconds);
    KickTimer* timer = KickTimer::instance();
    ASSERT_NE(timer, nullptr);
    // The timer must already report that it is counting during the grace period, because the first
    // case gets here after half a second.
    ASSERT_TRUE(timer->IsCounting());
    // The notification is handled before it returns, so the difference can be read straight away,
    // with no frame stepped in between.
    const float before = timer->remainingTime;
    GlobalCallbacks::OnAppResumedFromBackground.NotifyAction(20.0f);
    if (c.counts)
        EXPECT_NEAR(timer->remainingTime, before - 20.0f, 1e-4f);
    else
        EXPECT_FLOAT_EQ(timer->remainingTime, before);
    std::optional<float> next;
    const auto updates = DelegateCallback<std::shared_ptr<PlayerData>, float>::Keyed(
        &next, [&](std::shared_ptr<PlayerData>, float left) {
            // Keeps the first value announced after the return, before further frames lower it.
            if (!next) next = left;
        });
    GameplayCallbacks::OnPlayerKickTimerUpdated.Register(updates);
    // Stops at the first update or when the timer stops. The result is not asserted, because the
    // bot case may bring no update at all.
    game.RunUntil([&] { return next.has_value() || !timer->IsCounting(); }, 60 * 5);
    GameplayCallbacks::OnPlayerKickTimerUpdated.Unregister(updates);
    if (c.counts) {
        ASSERT_TRUE(next.has_value());
        // Thirty seconds less the twenty away leaves ten at most; time already counted down before
        // the pause lowers it further.
        EXPECT_LE(*next, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, KickTimerBackground,
                         ::testing::Values(BackgroundCase{"local_in_grace_period", true, 0.5f, true},
                                           BackgroundCase{"local_counting_down", true, 5.0f, true},
                                           BackgroundCase{"bot_turn", false, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KickTimerInMatch, AShotInTheGracePeriodStopsTheTurnsTimerBeforeAnyUpdate) {
    HeadlessMatch game({.seed = 2});
    int localUpdates = 0;
    const auto updates = DelegateCallback<std::shared_ptr<PlayerData>, float>::Keyed(
        &localUpdates, [&](std::shared_ptr<PlayerData> p, float) {
            if (IsLocal(p)) ++localUpdates;
        });
    GameplayCallbacks::OnPlayerKickTimerUpdated.Register(updates);
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunToEnd());
    GameplayCallbacks::OnPlayerKickTimerUpdated.Unregister(updates);
    // Proves that the scripted player really took strokes, without which zero updates would say
    // nothing about shooting early.
    ASSERT_GT(game.scripted->dragsStarted, 0);
    for (const ShotLogEntry& shot : game.shots) EXPECT_NE(shot.result, ShotResult::TimeOut);
    EXPECT_EQ(localUpdates, 0) << "every local stroke came within the grace period";
}

TEST(KickTimerInMatch, TheIntroMatchHasNoTimer) {
    HeadlessMatch game({.seed = 4, .mode = GameModeType::IntroMatch, .playLocalTurns = false});
    Timed<> timeouts(GameplayCallbacks::OnKickTimeout, game);
    Timed<std::shared_ptr<PlayerData>, float> updates(GameplayCallbacks::OnPlayerKickTimerUpdated, game);
    ASSERT_TRUE(game.Load());
    // The predicate is never true, so this runs the full 3,600 frames; at sixty a second that is a
    // minute, well past the 32 seconds after which a league turn times out.
    game.RunUntil([] { return false; }, 60 * 60);
    ASSERT_NE(KickTimer::instance(), nullptr);
    // The timer object exists in this mode too; what keeps it silent is that its handlers are not
    // registered.
    EXPECT_FALSE(KickTimer::instance()->HandlersRegistered());
    EXPECT_TRUE(timeouts.times.empty());
    EXPECT_TRUE(updates.times.empty());
    EXPECT_TRUE(game.shots.empty()) << "the idle player's turn waits";
}

// ---- The intro match ----

TEST(IntroMatch, EndsThreeOrFourNilWhateverThePlayerDoes) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        HeadlessMatch game({.seed = seed, .mode = GameModeType::IntroMatch});
        ASSERT_TRUE(game.Load());
        ASSERT_TRUE(game.RunToEnd()) << "seed " << seed;
        const int local = game.match->LocalPlayerScore();
        EXPECT_TRUE(local == 3 || local == 4) << "seed " << seed << ": " << local;
        EXPECT_EQ(game.match->OpponentScore(), 0) << "seed " << seed;
        EXPECT_EQ(game.gameFinished, 1);
        // Contrast with the forfeited intro match further down, which sends no report of either
        // kind.
        EXPECT_EQ(game.links().leagueReports.size(), 1u) << "the intro reports as a league match";
    }
}

// A new player's bot takes the scripted intro kicks (the rating-table path); a well-timed tap keeps each
// one out, so the defending phase ends after three kicks rather than repeating the first forever.
TEST(IntroMatch, ANewPlayerWithAWellTimedTapKeepsTheScriptedKicksOutAndTheMatchEnds) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 7u}) {
        HeadlessMatch game({.seed = seed,
                            .mode = GameModeType::IntroMatch,
                            .careerPoints = 0,
                            .savePhase = ScriptedPlayer::GoodSavePhase});
        ASSERT_TRUE(game.Load()) << "seed " << seed;
        // The frame limit turns a defending phase that never ends into a failure here instead of a
        // hang.
        ASSERT_TRUE(game.RunToEnd(60 * 60 * 6)) << "seed " << seed;
        const int local = game.match->LocalPlayerScore();
        EXPECT_TRUE(local == 3 || local == 4) << "seed " << seed << ": " << local;
        EXPECT_EQ(game.match->OpponentScore(), 0) << "seed " << seed;
        // Counting the bot's kicks shows up repeats: a scripted kick that had to be taken again
        // would bring the total above three.
        int botKicks = 0;
        for (const ShotLogEntry& shot : game.shots) {
            if (shot.local) continue;
            ++botKicks;
            EXPECT_FALSE(HeadlessModels::ShotResultExtensions::IsGoal(shot.result))
                << "seed " << seed << ": " << shot.ToString();
        }
        EXPECT_EQ(botKicks, 3) << "seed " << seed << ": every scripted kick is kept out at the first try";
    }
}

// ---- Forfeits ----

TEST(Forfeit, MidFlightReportsOnceEndsOnceAndTheLateOutcomeOnlyReachesTheShot) {
    HeadlessMatch game({.seed = 3});
    int started = 0;
    const auto flying = GameplayCallbacks::KickEvent::Callback::Keyed(
        &started, [&](std::shared_ptr<KickEventData>) { ++started; });
    GameplayCallbacks::OnBallMovementStarted.Register(flying);
    ASSERT_TRUE(game.Load());
    // Waits for the third ball to leave, which puts the forfeit between a kick's start and its
    // outcome.
    ASSERT_TRUE(game.RunUntil([&] { return started == 3; }));
    GameplayCallbacks::OnBallMovementStarted.Unregister(flying);
    // The shared pointer keeps this kick's record alive, so its outcome can be read after the
    // forfeit even if the controller has moved on.
    const std::shared_ptr<KickEventData> inFlight = HeadlessMatch::Kick()->kickEventData;
    const std::size_t shotsBefore = game.shots.size();
    ASSERT_FALSE(inFlight->ShotResult.has_value());

    Initialiser::instance()->ForfeitMatch();
    EXPECT_EQ(game.links().forfeitReports.size(), 1u);
    EXPECT_EQ(game.gameFinished, 1);
    EXPECT_TRUE(game.match->IsForfeit());
    // Ten seconds gives the ball time to finish its flight, so a late outcome has its chance to
    // add a shot, send a report or end the match again.
    game.harness().StepSeconds(10.0);
    EXPECT_TRUE(inFlight->ShotResult.has_value()) << "the flight still ends in the shot's record";
    EXPECT_EQ(game.shots.size(), shotsBefore) << "and nowhere else";
    EXPECT_TRUE(game.links().leagueReports.empty());
    EXPECT_EQ(game.gameFinished, 1);

    Initialiser::instance()->ForfeitMatch();
    EXPECT_EQ(game.links().forfeitReports.size(), 1u) << "a second forfeit does nothing";
    EXPECT_EQ(game.gameFinished, 1);
}

TEST(Forfeit, AfterTheEndDoesNothingNorDoesALateTimeOut) {
    HeadlessMatch game({.seed = 2});
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunToEnd());
    const std::size_t shots = game.shots.size();
    // Raises the time-out by hand, since the match is over and the call must find every turn
    // already settled.
    GameplayCallbacks::OnKickTimeout.NotifyAction();
    EXPECT_EQ(game.shots.size(), shots) << "a time-out after the last kick reaches only the shot's record";
    EXPECT_NE(game.shotRecords.back()->ShotResult, std::optional<ShotResult>(ShotResult::TimeOut))
        << "the last shot keeps its own outcome";
    Initialiser::instance()->ForfeitMatch();
    EXPECT_TRUE(game.links().forfeitReports.empty());
    // The one report is the one sent when the match ended; the late forfeit adds none and does not
    // mark the match as forfeited.
    EXPECT_EQ(game.links().leagueReports.size(), 1u);
    EXPECT_EQ(game.gameFinished, 1);
    EXPECT_FALSE(game.match->IsForfeit());
}

TEST(Forfeit, OfTheIntroMatchReportsNothingAndStillEndsIt) {
    HeadlessMatch game({.seed = 2, .mode = GameModeType::IntroMatch});
    ASSERT_TRUE(game.Load());
    // Two logged shots put the forfeit in the middle of the match, with kicks still to come.
    ASSERT_TRUE(game.RunUntil([&] { return game.shots.size() == 2; }));
    Initialiser::instance()->ForfeitMatch();
    EXPECT_TRUE(game.links().forfeitReports.empty());
    EXPECT_TRUE(game.links().leagueReports.empty());
    EXPECT_EQ(game.gameFinished, 1);
}

// ---- Sides ----

TEST(Sides, TheSameCharacterOnBothSidesDressesTheOpponentInHisOtherSkin) {
    HeadlessMatch game({.seed = 2, .localCharacter = "Female_Human", .botCharacter = "Female_Human"});
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunUntil([&] { return !game.shots.empty(); }));
    const KickControllerFreeKicks* kick = HeadlessMatch::Kick();
    // Instances are keyed by character and skin together, which is what lets one character appear
    // on both sides without sharing an entry.
    EXPECT_TRUE(kick->charactersInstanceDict.contains({"Female_Human", "main"}));
    EXPECT_TRUE(kick->charactersInstanceDict.contains({"Female_Human", "opponent_alt_skin"}));
    ASSERT_TRUE(kick->playerInstance && kick->botInstance);
    EXPECT_NE(kick->playerInstance, kick->botInstance);
}

// ---- The bot ----

// While the local player is new the bot aims by the rating tables and its recorded playstyle changes
// nothing; later, and in tournaments, it imitates the playstyle.
struct BotCase {
    const char* name;
    GameModeType mode;
    // The cases use 5 for a new player and 500 for an experienced one; the exact boundary between
    // them is not tested here.
    std::int64_t careerPoints;
    bool imitates;
};

class BotAims : public ::testing::TestWithParam<BotCase> {};

// Plays the same seeded match up to six logged shots and returns the bot's among them. usedTables
// is written when the bot has its targeting object and otherwise keeps the caller's value. The
// checks are EXPECT and not ASSERT because a fatal assertion cannot be used in a function that
// returns a value.
std::vector<ShotLogEntry> BotShots(const BotCase& c, bool withPlaystyle, bool* usedTables) {
    HeadlessMatch game(
        {.seed = 8, .mode = c.mode, .careerPoints = c.careerPoints, .withPlaystyle = withPlaystyle});
    EXPECT_TRUE(game.Load());
    EXPECT_TRUE(game.RunUntil([&] { return game.shots.size() >= 6; }));
    const auto* bot =
        dynamic_cast<const AttackerBehaviourBot*>(HeadlessMatch::Kick()->activeBehaviours.at(1).Get());
    EXPECT_NE(bot, nullptr);
    if (bot && bot->botShotTargetting) *usedTables = bot->botShotTargetting->UsesRatingTables();
    std::vector<ShotLogEntry> shots;
    for (const ShotLogEntry& shot : game.shots)
        if (!shot.local) shots.push_back(shot);
    // Kicks started must equal shots logged, so the match has stopped with no bot kick still under
    // way.
    EXPECT_EQ(bot ? bot->kicksStarted : 0, static_cast<int>(shots.size()));
    return shots;
}

TEST_P(BotAims, ByTheTablesOrByThePlaystyle) {
    const BotCase& c = GetParam();
    bool tables = false, tablesWithout = false;
    // Both runs share seed, mode and career points, so a difference between the lists can come
    // from the playstyle alone.
    const std::vector<ShotLogEntry> with = BotShots(c, true, &tables);
    const std::vector<ShotLogEntry> without = BotShots(c, false, &tablesWithout);
    EXPECT_EQ(tables, !c.imitates);
    if (c.imitates)
        EXPECT_NE(with, without) << "the playstyle decides the bot's shots";
    else
        EXPECT_EQ(with, without) << "the tables ignore the playstyle";
}

// The first and last cases have the same 5 points and differ in mode, which shows that a
// tournament makes the bot imitate whatever the points.
INSTANTIATE_TEST_SUITE_P(
    Players, BotAims,
    ::testing::Values(BotCase{"new_league_player", GameModeType::FreeKicks, 5, false},
                      BotCase{"experienced_league_player", GameModeType::FreeKicks, 500, true},
                      BotCase{"new_player_in_a_tournament", GameModeType::Tournament, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The keeper ----

std::vector<ShotLogEntry> OpponentShots(const std::vector<ShotLogEntry>& shots) {
    std::vector<ShotLogEntry> out;
    for (const ShotLogEntry& shot : shots)
        if (!shot.local) out.push_back(shot);
    return out;
}

// Plays each seed twice, with a tap at phase 0 and with no tap at all, and compares the bot's
// shots pair by pair. The aim must match while the saves may differ, which ties a save to the tap
// and not to an easier shot.
TEST(Keeper, SavesOnlyWithASkillFromThePlayersTapOnTheSameBotShots) {
    for (const std::uint32_t seed : {2u, 9u}) {
        std::vector<ShotLogEntry> early, none;
        int tappedSaves = 0, untouchedSaves = 0;
        {
            // The braces end the first match before the second is built, as the two would
            // otherwise share the global events and singletons.
            HeadlessMatch tapped({.seed = seed, .savePhase = 0.0f});
            ASSERT_TRUE(tapped.Load());
            ASSERT_TRUE(tapped.RunToEnd());
            early = OpponentShots(tapped.shots);
            tappedSaves = tapped.scripted->savesTapped;
        }
        {
            HeadlessMatch untouched({.seed = seed, .savePhase = std::nullopt});
            ASSERT_TRUE(untouched.Load());
            ASSERT_TRUE(untouched.RunToEnd());
            none = OpponentShots(untouched.shots);
            untouchedSaves = untouched.scripted->savesTapped;
        }
        // Saves change the score and so possibly the length of the match; the comparison stops at
        // the shorter list.
        const std::size_t common = std::min(early.size(), none.size());
        ASSERT_GT(common, 0u);
        int saves = 0;
        for (std::size_t i = 0; i < common; ++i) {
            // Spot, destination and speed are compared, but not the result, because a save is
            // meant to change that.
            EXPECT_EQ(early[i].spot, none[i].spot) << "seed " << seed << " shot " << i;
            EXPECT_EQ(early[i].destination, none[i].destination) << "seed " << seed << " shot " << i;
            EXPECT_EQ(early[i].speed, none[i].speed) << "seed " << seed << " shot " << i;
            EXPECT_FALSE(none[i].keeperSaves) << "no tap, no skill, no save: " << none[i].ToString();
            if (early[i].keeperSaves) ++saves;
        }
        EXPECT_GT(saves, 0) << "seed " << seed;
        EXPECT_GT(tappedSaves, 0);
        EXPECT_EQ(untouchedSaves, 0);
    }
}

TEST(Keeper, WithTheShippedTimingsEvenTheLatestTapComesBeforeTheBallLeaves) {
    HeadlessMatch game({.seed = 9, .savePhase = 0.99f});
    std::vector<double> taps, leaves;
    const auto skill = DelegateCallback<float>::Keyed(&taps, [&](float) {
        // Limited to the bot's turns, and the ball starts below are filtered the same way, so
        // entry i in both lists belongs to the same bot shot.
        if (!game.match->IsLocalPlayerTurn()) taps.push_back(game.Now());
    });
    const auto left =
        GameplayCallbacks::KickEvent::Callback::Keyed(&leaves, [&](std::shared_ptr<KickEventData>) {
            if (!game.match->IsLocalPlayerTurn()) leaves.push_back(game.Now());
        });
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.Register(skill);
    GameplayCallbacks::OnBallMovementStarted.Register(left);
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunToEnd());
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.Unregister(skill);
    GameplayCallbacks::OnBallMovementStarted.Unregister(left);
    ASSERT_FALSE(leaves.empty());
    // Fatal, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(taps.size(), leaves.size()) << "every bot shot had its tap";
    for (std::size_t i = 0; i < taps.size(); ++i) EXPECT_LT(taps[i], leaves[i]) << "shot " << i;
}

}  // namespace
