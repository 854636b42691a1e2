#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "frame/boot/SceneTransitionManager.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameModeData.h"
#include "meta/competition/TournamentManager.h"
#include "online/models/ProfileRecords.h"
#include "support/MetaTestSupport.h"

namespace meta_test {
namespace {

using Status = GameplayManagerHost::FindMatchStatus;

// One start of match-making from the menu: the mode and league, what the stand-in then holds and what the
// player sees.
struct FindCase {
    // The expected values fall into three patterns: a completed start opens a match, a failed one
    // opens none but still calls back, and a mode without match-making stays at Started and never
    // calls back.
    std::string name;
    GameModeType mode;
    std::optional<std::string> league;
    std::function<void(nlohmann::json& gameProfile)> fixture;  // before the launch; may be empty
    int findMatchRequests;                                     // "/game/find-match" calls
    std::optional<int> openMatchMode;                          // the mode of the match the stand-in opened
    Status status;
    bool calledBack;
    bool popup;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

// The start callback is registered inside the test body, so this class needs no set-up of its own.
class FindMatchTest : public MetaE2E, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindMatchTest, SendsWhatTheModeAsksAndReportsTheOutcome) {
    const FindCase& c = GetParam();
    // The profile is loaded at launch, so the edit has to come before ReachMenu. Rows without an
    // edit hold an empty function, which must not be called.
    if (c.fixture) EditFixture(c.fixture);
    ReachMenu();
    // The expected number is a difference from this baseline, so requests made on the way to the
    // menu do not count.
    const std::size_t findsBefore = Hits("/game/find-match");
    std::shared_ptr<GameModeData> model = std::make_shared<FreeKicksGameModeData>(c.mode, c.league);
    int callbacks = 0;
    int findStarted = 0;
    GlobalCallbacks::OnFindMatchStarted.Register(
        EmptyVoidDelegate::Callback::Keyed(&findStarted, [&] { ++findStarted; }));

    Host()->StartGameModeAndLoadEnviromentScene(
        model, [&] { ++callbacks; }, 0.0f);
    // Checked before any frame runs: the start event and the Started status are set within the
    // call itself.
    EXPECT_EQ(findStarted, 1);
    EXPECT_EQ(Host()->findMatchEndpointResultStatus(), Status::Started);
    EXPECT_NE(SceneTransitionManager::instance()->ArenaLoadingState(), ArenaLoadingState::NotLoaded)
        << "the arena loads while the opponent is found";
    // The result is not asserted, because in the case without a callback the condition never comes
    // true and the wait simply runs out. That case gets the shorter limit of 240; the others stop
    // as soon as they are called back.
    RunUntil([&] { return callbacks > 0; }, c.calledBack ? 3000 : 240);
    // The extra frames give a second callback or a late popup time to appear before the exact
    // checks.
    for (int i = 0; i < 30; ++i) Run();

    EXPECT_EQ(Hits("/game/find-match") - findsBefore, static_cast<std::size_t>(c.findMatchRequests));
    EXPECT_EQ(Host()->findMatchEndpointResultStatus(), c.status);
    EXPECT_EQ(callbacks, c.calledBack ? 1 : 0);
    EXPECT_EQ(AllSimplePopups().empty(), !c.popup);
    const nlohmann::json open = OpenMatches();
    if (c.openMatchMode) {
        // Fatal, because the lines below read the first element and an empty list has none.
        ASSERT_EQ(open.size(), 1u) << open.dump();
        EXPECT_EQ(open.begin()->value("mode", 0), *c.openMatchMode);
        // The default "?" tells a missing league field from an empty one. A mode without a league
        // is expected to store an empty string.
        EXPECT_EQ(open.begin()->value("league", std::string("?")), c.league.value_or(""));
    } else {
        EXPECT_TRUE(open.empty()) << open.dump();
    }
    // Removal goes by the key, so the empty function does not matter. It must happen before
    // findStarted goes out of scope, as the registered callback refers to it.
    GlobalCallbacks::OnFindMatchStarted.Unregister(EmptyVoidDelegate::Callback::Keyed(&findStarted, [] {}));
}

// An unknown league and a locked one both reach the server, one request each, and are refused
// there with a popup. The targets, power, curve and shooting minigames fail on the client: no
// request, a callback and no popup.
const FindCase kFindCases[] = {
    {"League", GameModeType::FreeKicks, "League_1", nullptr, 1, 10, Status::Completed, true, false},
    {"UnknownLeague", GameModeType::FreeKicks, "League_9", nullptr, 1, std::nullopt, Status::Failed, true,
     true},
    {"LeagueNotUnlocked", GameModeType::FreeKicks, "League_2", nullptr, 1, std::nullopt, Status::Failed, true,
     true},
    // The shortage goes to the menu's gem offer, which has no row for an unknown amount and stays closed.
    {"NoGoldForTheFee", GameModeType::FreeKicks, "League_2",
     [](nlohmann::json& game) {
         // The rating is raised so that the league itself is open, leaving gold as the only
         // obstacle: 10 is held and the fee is 50.
         game["ap"]["mcp"] = 40;
         game["i"]["c_d"]["Currency_Gold"]["v"] = 10;
     },
     1, std::nullopt, Status::Failed, true, false},
    {"Intro", GameModeType::IntroMatch, std::nullopt, nullptr, 1, 50, Status::Completed, true, false},
    // The tournament manager has no current tournament: its own refusal, no request.
    {"TournamentWithoutOne", GameModeType::Tournament, std::nullopt, nullptr, 0, std::nullopt, Status::Failed,
     true, true},
    {"Targets", GameModeType::Minigame_Targets, std::nullopt, nullptr, 0, std::nullopt, Status::Failed, true,
     false},
    {"Power", GameModeType::Minigame_Power, std::nullopt, nullptr, 0, std::nullopt, Status::Failed, true,
     false},
    {"Curve", GameModeType::Minigame_GoalSize, std::nullopt, nullptr, 0, std::nullopt, Status::Failed, true,
     false},
    {"JustShooting", GameModeType::Minigame_JustShooting, std::nullopt, nullptr, 0, std::nullopt,
     Status::Failed, true, false},
    // No match-making for it: the status stays Started and nobody is called back.
    {"JustSaving", GameModeType::Minigame_JustSaving, std::nullopt, nullptr, 0, std::nullopt, Status::Started,
     false, false},
};

INSTANTIATE_TEST_SUITE_P(Modes, FindMatchTest, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return info.param.name; });

// A second start while the first is on the wire would open a second server match and pay the fee twice.
TEST_F(MetaE2E, ASecondStartJoinsTheRunningMatchMakingAndPaysTheFeeOnce) {
    EditFixture([](nlohmann::json& game) {
        game["ap"]["mcp"] = 40;
        // Enough for two fees of 50, so a second payment would succeed and show as 20 left rather
        // than be hidden by a refusal.
        game["i"]["c_d"]["Currency_Gold"]["v"] = 120;
    });
    ReachMenu();
    auto first = std::make_shared<FreeKicksGameModeData>(GameModeType::FreeKicks, "League_2");
    auto second = std::make_shared<FreeKicksGameModeData>(GameModeType::FreeKicks, "League_2");
    std::vector<std::string> calls;
    // Both starts happen before a frame runs, so the second finds the first still in progress.
    const engine::RoutineHandle running = Host()->StartGameModeAndLoadEnviromentScene(
        first, [&] { calls.push_back("first"); }, 0.0f);
    const engine::RoutineHandle joined = Host()->StartGameModeAndLoadEnviromentScene(
        second, [&] { calls.push_back("second"); }, 0.0f);
    // The second start returns the running routine's handle. Its own callback is not dropped,
    // though: both are called, in the order of the starts.
    EXPECT_EQ(joined, running);
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    // Gives a second request or a repeated callback time to appear before the counts are compared.
    for (int i = 0; i < 30; ++i) Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Hits("/game/find-match"), 1u);
    EXPECT_EQ(OpenMatches().size(), 1u);
    const standin::PlayerData player = StandinPlayer();
    const auto& gold = player.game().inventoryProfile.currenciesDict.at("Currency_Gold");
    EXPECT_EQ(gold.value, 70) << "one fee of 50";
    EXPECT_EQ(Host()->findMatchEndpointResultStatus(), GameplayManagerHost::FindMatchStatus::Completed);

    // Over, a start is a new match-making.
    int third = 0;
    // Joining applies only while a routine is running. The remaining 70 gold covers another fee,
    // so this start sends a second request.
    Host()->StartGameModeAndLoadEnviromentScene(
        second, [&] { ++third; }, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return third == 1; }));
    EXPECT_EQ(Hits("/game/find-match"), 2u);
}

// A tournament match goes through the tournament manager's request-match, never through find-match.
TEST_F(MetaE2E, ATournamentMatchIsFoundThroughTheCurrentTournament) {
    // A Wednesday: the weekly cup's first round runs.
    DriveClock(engine::DateTime(2030, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc));
    EditFixture([](nlohmann::json& game) { game["ap"]["mcp"] = 40; });
    ReachMenu();
    TournamentManager* tournaments = Host()->TournamentManager();
    // The current tournament is known only after the manager has loaded, so the pointer is checked
    // after this wait.
    ASSERT_TRUE(RunUntil([&] { return tournaments->IsLoaded(); }));
    ASSERT_NE(tournaments->CurrentTournament(), nullptr);
    // Joining has to be complete before the match starts, so its result is asserted here; a
    // refusal would otherwise show up later as a puzzling match-making failure.
    engine::Task<TournamentManager::TournamentOpResultEnum> joining =
        tournaments->JoinTournament(std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return joining.IsCompleted(); }));
    ASSERT_EQ(joining.Result(), TournamentManager::TournamentOpResultEnum::Success);

    int callbacks = 0;
    Host()->StartGameModeAndLoadEnviromentScene(
        std::make_shared<FreeKicksGameModeData>(GameModeType::Tournament, std::nullopt), [&] { ++callbacks; },
        0.0f);
    // The exact count also ends the wait, and the status is read only after the callback, when the
    // outcome is settled.
    ASSERT_TRUE(RunUntil([&] { return callbacks == 1; }));
    EXPECT_EQ(Host()->findMatchEndpointResultStatus(), Status::Completed);
    EXPECT_EQ(Hits("/server/request-match"), 1u);
    EXPECT_EQ(Hits("/game/find-match"), 0u);
    EXPECT_TRUE(AllSimplePopups().empty());
}

}  // namespace
}  // namespace meta_test
