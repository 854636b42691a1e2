/*
 * Lets a finished match run out in a stepped scene and checks what is on screen and what was
 * reported. The parameterised cases announce the end through GlobalCallbacks::OnGameFinished, step
 * frames past the delay, then read the stub end screens and the recorders that HudWorld installs.
 * A second fixture takes the panel away halfway through the wait. The last one needs no scene: it
 * compares the final score given by HubMatchLinks with TournamentManager's own figures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/FTUEEvent.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/ui/HudTestSupport.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/HubMatchLinks.h"

namespace {

using hud_test::GameModeType;
using Events = IUniqueEvents::Events;

// The match's end by its mode: input blocked for the delay, the HUD closed, then the mode's end screen.
struct EndCase {
    const char* name;
    GameModeType mode;
    // Reaches the match through hudMeta. With nullopt the tournament's end screen is still
    // expected, carrying a final score of 0.
    std::optional<std::int32_t> tournamentScore;
    bool ftueEventAlreadySent;
    bool expectEndGame;
    bool expectTournamentEnd;
    // Compared only in the cases that expect the tournament's end screen.
    std::int32_t expectedScore;
    int expectedFtueEvents;
    int expectedAttributions;
};

class EndOfMatch : public hud_test::HudWorld, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfMatch, OpensTheModesEndScreenAfterTheDelay) {
    const EndCase& c = GetParam();
    hudMeta->tournamentScore = c.tournamentScore;
    // The stored flag holds back the tracking event of an intro match but not the attribution:
    // intro_again expects 0 events and 1 attribution.
    if (c.ftueEventAlreadySent) engine::Preferences::SetInt("ftue_gameplay_finished", 1);
    Build(MatchAgainstBot(c.mode));
    ASSERT_TRUE(container->IsOpen(UIPanel::InGame));

    GlobalCallbacks::OnGameFinished.NotifyAction();
    harness.Step();
    EXPECT_TRUE(blocker->IsBlocked());
    // Together with the single step above this makes 39 frames of 0.05 s, or 1.95 s, which must
    // still fall short of the delay. The 0.2 s further down brings it to 2.15 s, which must be
    // past it.
    StepSeconds(1.9f);
    EXPECT_TRUE(blocker->IsBlocked());
    EXPECT_EQ(container->endGameStub->inits + container->endGameTourStub->inits, 0);
    StepSeconds(0.2f);

    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_FALSE(container->IsOpen(UIPanel::InGame));
    EXPECT_EQ(container->IsOpen(UIPanel::EndGame), c.expectEndGame);
    EXPECT_EQ(container->IsOpen(UIPanel::TournamentEndGame), c.expectTournamentEnd);
    if (c.expectTournamentEnd) {
        auto options =
            std::dynamic_pointer_cast<TournamentEndgamePopupOptions>(container->endGameTourStub->lastOptions);
        // The cast gives null for absent options as well as for options of another type, so the
        // test stops here before the score is read.
        ASSERT_TRUE(options);
        EXPECT_EQ(options->finalScore, c.expectedScore);
    }
    if (c.expectEndGame) {
        // The stub's options are null before it is shown as well, so it is the IsOpen check above
        // that proves the screen opened.
        EXPECT_EQ(container->endGameStub->lastOptions, nullptr);
    }
    // The sink keeps whatever is reported from SetUp on, so an expected 0 also rules out events
    // with other names.
    EXPECT_EQ(static_cast<int>(sink.names.size()), c.expectedFtueEvents);
    if (c.expectedFtueEvents > 0) {
        EXPECT_EQ(sink.names.front(), "ftue_event");
        auto event = std::dynamic_pointer_cast<FTUEEvent>(sink.payloads.front());
        ASSERT_TRUE(event);
        EXPECT_EQ(event->ftue_step_id, "ftue_gameplay_finished");
        EXPECT_EQ(event->state, "completed");
        EXPECT_EQ(engine::Preferences::GetInt("ftue_gameplay_finished", 0), 1);
    }
    EXPECT_EQ(static_cast<int>(unique.tracked.size()), c.expectedAttributions);
    if (c.expectedAttributions > 0) {
        EXPECT_EQ(unique.tracked.front(), Events::FTUE_completed_first_game);
    }

    // A second report of the end opens nothing more.
    GlobalCallbacks::OnGameFinished.NotifyAction();
    StepSeconds(2.5f);
    // IsOpen would still be true after a second opening, so the Init calls of both stubs are added
    // up instead.
    EXPECT_EQ(container->endGameStub->inits + container->endGameTourStub->inits, 1);
    EXPECT_FALSE(blocker->IsBlocked());
}

// The case names become part of the test names, so gtest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, EndOfMatch,
    ::testing::Values(
        EndCase{"league", GameModeType::FreeKicks, std::nullopt, false, true, false, 0, 0, 0},
        EndCase{"intro_first_time", GameModeType::IntroMatch, std::nullopt, false, true, false, 0, 1, 1},
        EndCase{"intro_again", GameModeType::IntroMatch, std::nullopt, true, true, false, 0, 0, 1},
        EndCase{"tournament", GameModeType::Tournament, 35, false, false, true, 35, 0, 0},
        EndCase{"tournament_without_score", GameModeType::Tournament, std::nullopt, false, false, true, 0, 0,
                0}),
    [](const auto& info) { return std::string(info.param.name); });

// The HUD going away in the middle of the wait gives the input back; no end screen follows.
class EndOfMatchInterrupted : public hud_test::HudWorld {};

TEST_F(EndOfMatchInterrupted, InputIsFreeWhenThePanelGoesMidWait) {
    Build(MatchAgainstBot());
    GlobalCallbacks::OnGameFinished.NotifyAction();
    StepSeconds(1.0f);
    ASSERT_TRUE(blocker->IsBlocked());
    // Only 20 frames, 1.0 s, have passed, so the delay is still running when the panel is switched
    // off.
    panel->gameObject()->SetActive(false);
    harness.Step();
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_EQ(blocker->GetBlockCount(panel), 0);
    // Brings the total to 61 frames, 3.05 s after the end was announced, past the time at which
    // the screen opens in an undisturbed match.
    StepSeconds(2.0f);
    EXPECT_FALSE(container->IsOpen(UIPanel::EndGame));
}

// The tournament's score of a finished match as the meta game gives it: the tournament's minimum after a
// forfeit whatever the goals, else the tournament's own scoring of the processed values.
class TournamentScoreLink : public match_test::MatchModelTest {};

TEST_F(TournamentScoreLink, MinimumOnForfeitElseTheProcessedScore) {
    HubMatchLinks links;
    auto played = MatchAgainstBot(GameModeType::Tournament);
    played->RegisterResult(match_test::Kick(*played, match_test::ShotResult::Goal));
    const auto [scored, conceded, shots] = TournamentManager::GetProcessedMatchValues(*played);
    EXPECT_EQ(links.TournamentFinalScore(*played),
              TournamentManager::GetScoreFromProcessedValues(scored, conceded, shots));

    // The same goal is scored as in the first match, so the minimum has to come from the forfeit
    // and not from a lack of goals.
    auto forfeited = MatchAgainstBot(GameModeType::Tournament);
    forfeited->RegisterResult(match_test::Kick(*forfeited, match_test::ShotResult::Goal));
    forfeited->Forfeit();
    EXPECT_EQ(links.TournamentFinalScore(*forfeited), TournamentManager::GetMinScore());
}

}  // namespace
