/*
 * Drives the HUD's widgets with the match's own callbacks and reads their state after a set number
 * of frames. In the Hud fixture, Shoot sends a result to the HUD and then to the rules, and
 * NextTurn announces whoever the model says is next, so tests alternate the two and leave out
 * NextTurn where they want to time the change of turn themselves. The countdown, the tap note and
 * the simulated save skill are fed by their own notifications or touches. Two text functions are
 * checked without a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/model/MatchRandom.h"
#include "match/model/ShotResultData.h"
#include "match/ui/HudTestSupport.h"
#include "match/ui/InGamePlayerTurnIndicator.h"
#include "match/ui/InGameScoringFeedback.h"
#include "match/ui/InGameShotTimerUI.h"
#include "match/ui/InGameTopBarPlayerScoreShot.h"
#include "match/ui/InGameTopBarPlayerScores.h"
#include "match/ui/ShotResultMessageContainer.h"

namespace {

using match_test::GameModeType;
using match_test::ShotResult;
namespace Models = Online::Server::Models;

// An unset reference reads as inactive, so callers need no null check of their own.
bool Active(const engine::Ref<engine::GameObject>& object) {
    return object.Get() != nullptr && object->activeSelf();
}

class Hud : public hud_test::RealHudWorld {
protected:
    // One kick as the match plays it: the HUD hears the result, then the rules count it, then the next turn
    // gets ready.
    ShotResultData Shoot(ShotResult result) {
        // One shot object goes to both the HUD and the rules, so the two work from identical data.
        ShotResultData shot = match_test::Kick(*match, result);
        GameplayCallbacks::OnShotResult.NotifyAction(shot);
        match->RegisterResult(shot);
        harness.Step();
        return shot;
    }
    // Takes the player from the model, so it belongs after Shoot, once the result has been
    // registered and the turn has moved on.
    void NextTurn() {
        GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(match->CurrentPlayerTurn());
        harness.Step();
    }
    InGameTopBarPlayerScoreShot* Mark(InGameTopBarPlayerScores* block, int i) {
        // at() throws on an index without a mark, which fails the test instead of reading past the
        // vector.
        return block->shotIndicators.at(static_cast<std::size_t>(i)).Get();
    }
};

TEST_F(Hud, AGoalAndAMissInRoundOneMarkBothBlocksAndCountTheGoal) {
    BuildScene(MatchAgainstBot());
    InGameTopBarPlayerScores* left = panel->localPlayerScore.Get();
    InGameTopBarPlayerScores* right = panel->opponentScore.Get();
    ASSERT_EQ(left->shotIndicators.size(), 5u);
    ASSERT_EQ(left->playerName->text(), "Local");
    Shoot(ShotResult::Goal);
    NextTurn();
    Shoot(ShotResult::Miss);
    // Six frames for the marks to change before they are read.
    StepSeconds(0.3f);
    EXPECT_TRUE(Active(Mark(left, 0)->successState));
    EXPECT_FALSE(Active(Mark(left, 0)->defaultState));
    EXPECT_TRUE(Active(Mark(right, 0)->failState));
    EXPECT_FALSE(Active(Mark(right, 0)->successState));
    // The second mark still has its default state: one kick may fill one mark only.
    EXPECT_TRUE(Active(Mark(left, 1)->defaultState));
    EXPECT_EQ(left->playerScore->text(), "1");
    EXPECT_EQ(left->playerScoreValue, 1);
    EXPECT_EQ(right->playerScoreValue, 0);
}

TEST_F(Hud, SuddenDeathSwapsTheMarksAndClearsItsMarkAfterALevelPair) {
    BuildScene(MatchAgainstBot());
    InGameTopBarPlayerScores* left = panel->localPlayerScore.Get();
    InGameTopBarPlayerScores* right = panel->opponentScore.Get();
    // 3:3 after five rounds.
    for (int round = 0; round < 5; ++round) {
        // Both sides get the same result in a round: goals in the first three, misses in the last
        // two.
        Shoot(round < 3 ? ShotResult::Goal : ShotResult::Miss);
        NextTurn();
        Shoot(round < 3 ? ShotResult::Goal : ShotResult::Miss);
        // Left out after the tenth kick, so that the switch to sudden death begins with the
        // separate NextTurn below.
        if (round < 4) NextTurn();
    }
    ASSERT_TRUE(match->IsInShootOuts());
    StepSeconds(1.0f);
    NextTurn();
    // With the frame inside NextTurn this is 8 frames, 0.4 s after the turn was announced, the
    // same point at which the timed test below expects the new mark.
    StepSeconds(0.35f);
    EXPECT_FALSE(Active(left->shotIndicatorContainer));
    EXPECT_FALSE(Active(right->shotIndicatorContainer));
    EXPECT_TRUE(Active(left->shootoutIndicatorContainer));
    ASSERT_EQ(left->shootOutIndicators.size(), 1u);

    // Round 6: the single sudden-death mark, never a sixth regular one.
    Shoot(ShotResult::Goal);
    StepSeconds(0.3f);
    EXPECT_TRUE(Active(left->shootOutIndicators[0]->successState));
    // The goal in sudden death is added to the three from the regular rounds; the count does not
    // start again.
    EXPECT_EQ(left->playerScoreValue, 4);
    NextTurn();
    Shoot(ShotResult::Goal);
    StepSeconds(0.3f);
    EXPECT_TRUE(Active(right->shootOutIndicators[0]->successState));
    NextTurn();  // level after the pair: both marks go back to their default state
    StepSeconds(0.2f);
    for (InGameTopBarPlayerScores* block : {left, right}) {
        InGameTopBarPlayerScoreShot* mark = block->shootOutIndicators[0].Get();
        EXPECT_TRUE(Active(mark->defaultState));
        EXPECT_FALSE(Active(mark->successState));
        EXPECT_FALSE(Active(mark->failState));
    }
}

TEST_F(Hud, TheSwitchToSuddenDeathIsTimed) {
    BuildScene(MatchAgainstBot());
    InGameTopBarPlayerScores* left = panel->localPlayerScore.Get();
    // Ten misses leave the score at 0:0, which is level after five rounds and so leads to sudden
    // death.
    for (int kick = 0; kick < 10; ++kick) {
        Shoot(ShotResult::Miss);
        if (kick < 9) NextTurn();
    }
    StepSeconds(1.0f);
    // Sent directly and not through NextTurn, whose own step would shift the frame counts below by
    // one.
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(match->CurrentPlayerTurn());
    // Frames of 0.05 s: the regular marks are gone by 0.25 s, the sudden-death mark comes 0.1 s later.
    harness.StepFrames(3);
    // Checked after 3, 5 and 8 frames: at 0.15 s the old marks are still there, at 0.25 s neither
    // set is shown, at 0.4 s the new one is.
    EXPECT_TRUE(Active(left->shotIndicatorContainer));
    harness.StepFrames(2);
    EXPECT_FALSE(Active(left->shotIndicatorContainer));
    EXPECT_FALSE(Active(left->shootoutIndicatorContainer));
    harness.StepFrames(3);
    EXPECT_TRUE(Active(left->shootoutIndicatorContainer));
}

// On the local player's shot the opponent's save minigame is stood in for: one skill drawn from the match's
// own stream inside the range for the local player's career points, the same again for the same seed.
struct SkillCase {
    const char* name;
    std::int64_t careerPoints;
    // Both ends belong to the range: a skill equal to low or high passes.
    float low, high;
};

class SimulatedSkill : public Hud, public ::testing::WithParamInterface<SkillCase> {
protected:
    // Announces twenty trajectories and collects the skill that each one triggers. No result is
    // registered in between, so the turn stays with the local player throughout.
    std::vector<float> Draws() {
        std::vector<float> skills;
        const auto listener = DelegateCallback<float>::Keyed(&skills, [&](float s) { skills.push_back(s); });
        GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.Register(listener);
        for (int i = 0; i < 20; ++i)
            GameplayCallbacks::OnTrajectoryCreated.NotifyAction(
                match_test::Kick(*match, ShotResult::Goal).kickEventData);
        // The listener refers to the local vector, so it has to be taken off before the function
        // returns.
        GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.Unregister(listener);
        return skills;
    }
};

TEST_P(SimulatedSkill, DrawnInTheRangeFromTheMatchStream) {
    const SkillCase& c = GetParam();
    // The session hands out a const profile; the cast lets the test set the career points before
    // the scene is built.
    auto profile = std::const_pointer_cast<Models::UserProfile>(session.profile);
    profile->gameProfile->arenaProfile.careerPoints = c.careerPoints;
    // Set before the match is created, so that the match draws its stream from this source.
    MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(77u));
    BuildScene(MatchAgainstBot());
    // The draws below stand for the opponent's save, which is simulated only while the local
    // player is shooting.
    ASSERT_TRUE(match->IsLocalPlayerTurn());
    const std::vector<float> first = Draws();
    ASSERT_EQ(first.size(), 20u);
    for (const float skill : first) {
        EXPECT_GE(skill, c.low);
        EXPECT_LE(skill, c.high);
    }
    // A fresh source with the same seed starts the sequence over; the earlier one has already been
    // drawn from.
    MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(77u));
    // The scene is kept and only the match replaced, so the fixture, the initialiser and the panel
    // must all be pointed at the new one. One left behind would go on using the old match.
    match = MatchAgainstBot();
    initialiser->gameModeData = match;
    panel->matchModel = match;
    // Compared exactly, without a tolerance: the same seed has to give the same twenty floats in
    // the same order.
    EXPECT_EQ(Draws(), first);
}

// The points sit on both sides of the limits: 40 still belongs to the lower band and 41 opens the
// next, and likewise 100 and 101. From 40 to 41 only the upper end moves, from 0.6 to 0.75.
INSTANTIATE_TEST_SUITE_P(Points, SimulatedSkill,
                         ::testing::Values(SkillCase{"new_player", 0, 0.1f, 0.4f},
                                           SkillCase{"forty", 40, 0.3f, 0.6f},
                                           SkillCase{"forty_one", 41, 0.3f, 0.75f},
                                           SkillCase{"hundred", 100, 0.45f, 0.9f},
                                           SkillCase{"above_hundred_unrecorded", 101, 0.65f, 0.99f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every outcome names itself; a keeper's deflection reads by where the shot crossed the goal plane.
struct TextCase {
    const char* name;
    ShotResult result;
    // Where the shot crosses the goal plane, handed over with a z of 0. It matters for
    // deflections; the other outcomes are tested at the origin.
    float x, y;
    const char* id;
};

class ResultText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ResultText, PerOutcome) {
    const TextCase& c = GetParam();
    EXPECT_EQ(InGameScoringFeedback::ResultTextId(c.result, {c.x, c.y, 0.0f}), c.id);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultText,
    ::testing::Values(TextCase{"amazing_goal", ShotResult::AmazingGoal, 0, 0, "GAME_SCORE_AMAZING_GOAL"},
                      TextCase{"goal", ShotResult::Goal, 0, 0, "GAME_SCORE_GOAL"},
                      TextCase{"miss", ShotResult::Miss, 0, 0, "GAME_SCORE_NEAR_MISS"},
                      TextCase{"wall", ShotResult::WallHit, 0, 0, "GAME_SCORE_WALL_HIT"},
                      TextCase{"crossbar", ShotResult::OffTheCrossbar, 0, 0, "GAME_SCORE_OFF_THE_CROSSBAR"},
                      TextCase{"catch", ShotResult::GoalkeeperCatched, 0, 0, "GAME_SCORE_GOALKEEPER_CATCH"},
                      TextCase{"deflected_top_corner", ShotResult::GoalkeeperDeflected, 2.5f, 1.5f,
                               "GAME_SCORE_GOALKEEPER_DEFLECTED_1"},
                      TextCase{"deflected_left_top_corner", ShotResult::GoalkeeperDeflected, -2.5f, 1.5f,
                               "GAME_SCORE_GOALKEEPER_DEFLECTED_1"},
                      TextCase{"deflected_not_above_one", ShotResult::GoalkeeperDeflected, 2.5f, 1.0f,
                               "GAME_SCORE_GOALKEEPER_DEFLECTED_2"},
                      TextCase{"deflected_central", ShotResult::GoalkeeperDeflected, 1.0f, 1.5f,
                               "GAME_SCORE_GOALKEEPER_DEFLECTED_2"},
                      TextCase{"post", ShotResult::OffThePost, 0, 0, "GAME_SCORE_OFF_THE_POST"},
                      TextCase{"time_out", ShotResult::TimeOut, 0, 0, "GAME_SCORE_MISS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, TheShotsMessageShowsOnItsSideUntilTheNextTurn) {
    BuildScene(MatchAgainstBot());
    InGameScoringFeedback* feedback = panel->scoringIndicator.Get();
    Shoot(ShotResult::WallHit);
    // Points into the feedback's own vector, so it may be used only until that vector is cleared
    // below.
    const ShotResultElement* wall = nullptr;
    for (const ShotResultElement& e : feedback->shotResultElements)
        if (e.shotResult == ShotResult::WallHit) wall = &e;
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->playerContainer->gameObject()->activeSelf());
    EXPECT_FALSE(wall->opponentContainer->gameObject()->activeSelf());
    // The label shows the text id in square brackets here, so the check is on which text was
    // chosen and not on its wording.
    EXPECT_EQ(wall->playerContainer->textRef->text(), "[GAME_SCORE_WALL_HIT]");
    NextTurn();
    EXPECT_FALSE(wall->playerContainer->gameObject()->activeSelf());

    // An outcome the scene has no message for shows nothing.
    feedback->shotResultElements.clear();
    Shoot(ShotResult::Goal);
    // With the list emptied there is no element left to ask, so the children in the scene are
    // checked directly, and a failure prints the child's name.
    for (engine::Transform* child : feedback->transform()->children())
        EXPECT_FALSE(child->gameObject()->activeSelf()) << child->gameObject()->name();
}

TEST_F(Hud, TheTurnBannerIsGoneAfterItsTimeOnScreen) {
    BuildScene(MatchAgainstBot());
    InGamePlayerTurnIndicator* banner = panel->turnIndicator.Get();
    // Lets the opening banner run out, so that the scale read below belongs to the turn announced
    // next.
    StepSeconds(2.0f);  // the opening banner
    NextTurn();         // the local player's first turn
    engine::Transform* local = banner->localPlayerTurnMessage->transform();
    // Counting the frame in NextTurn, the banner is read at 1.05 s, still at full size, and again
    // at 1.8 s, by then shrunk to nothing.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(local->localScale().x, 1.0f);
    EXPECT_EQ(banner->roundNumberLabel->text(), "[TURN_ROUND_N]");
    StepSeconds(0.75f);
    EXPECT_FLOAT_EQ(local->localScale().x, 0.0f);
    // The message is hidden by its scale alone and its object stays active, so activeSelf does not
    // tell whether the banner can be seen.
    EXPECT_TRUE(banner->localPlayerTurnMessage->activeSelf());
    EXPECT_FALSE(banner->opponentTurnMessage->activeSelf());
}

// The names are the players' own text: upper-cased the same way in every language, UTF-8 intact, and
// escaped before they meet the banner's markup.
TEST(TurnIndicatorNames, UpperCasedAndEscaped) {
    // The entities keep their lower-case letters while the name is upper-cased, so the name is
    // raised first and escaped afterwards. The other order would turn &lt; into &LT;.
    EXPECT_EQ(InGamePlayerTurnIndicator::NameLine("{0}'S TURN", "<b>josé</b>"),
              "&lt;B&gt;JOSÉ&lt;/B&gt;'S TURN");
    // Braces in a name are plain text: a player called {1} is not taken for another placeholder.
    EXPECT_EQ(InGamePlayerTurnIndicator::NameLine("{0}'S TURN", "{1}"), "{1}'S TURN");
}

TEST_F(Hud, TheCountdownPopsEachDigitOnceAndHidesAtZeroAndOnTheBotsTurn) {
    BuildScene(MatchAgainstBot());
    ASSERT_NE(timer, nullptr);
    const std::shared_ptr<PlayerData> local = match->LocalPlayer();
    // Counts the changes from inactive to active, so a digit that flickers off and on again is
    // counted twice. The other map holds the state from the previous frame and starts as false.
    std::map<std::string, int> pops;
    std::map<std::string, bool> was;
    const std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> digits = {
        {"3", timer->three}, {"2", timer->two}, {"1", timer->one}};
    // Runs from 4 s to just below zero with one frame per update, so the start of each digit and
    // the passing of zero are both covered.
    for (float left = 4.0f; left > -0.2f; left -= 0.05f) {
        GameplayCallbacks::OnPlayerKickTimerUpdated.NotifyAction(local, left);
        harness.Step();
        for (const auto& [name, digit] : digits) {
            if (digit->activeSelf() && !was[name]) ++pops[name];
            was[name] = digit->activeSelf();
        }
        if (left < 1.0f && left > 0.0f) {
            // The bar fills up as time runs out, measured against 30 s: with 0.5 s left it stands
            // at 29.5 / 30, about 0.983.
            EXPECT_NEAR(timer->inGameTimerProgressBar->fillAmount(), (30.0f - left) / 30.0f, 1e-4f);
        }
    }
    EXPECT_EQ(pops["3"], 1);
    EXPECT_EQ(pops["2"], 1);
    EXPECT_EQ(pops["1"], 1);
    for (const auto& [name, digit] : digits) EXPECT_FALSE(digit->activeSelf()) << name;
    EXPECT_FALSE(Active(timer->inGameTimerProgressBarFrame));

    // The timer has already run out, so this also shows that a new countdown can start. With 2.5 s
    // left the digit is 3, the remaining time rounded up.
    GameplayCallbacks::OnPlayerKickTimerUpdated.NotifyAction(local, 2.5f);
    harness.Step();
    EXPECT_TRUE(timer->three->activeSelf());
    // The remaining time is the same as before, so it is the change of player alone that has to
    // clear the digit.
    GameplayCallbacks::OnPlayerKickTimerUpdated.NotifyAction(match->Opponent(), 2.5f);
    harness.Step();
    for (const auto& [name, digit] : digits) EXPECT_FALSE(digit->activeSelf()) << name;
    EXPECT_EQ(timer->currentState, InGameShotTimerUI::State::None);
    EXPECT_FALSE(Active(timer->inGameTimerProgressBarFrame));
}

// A tap during the bot's turn shows, then fades, the note that it is his turn; on the player's own turn a tap
// shows nothing.
TEST_F(Hud, ATapInTheBotsTurnShowsItsNoteForAWhile) {
    BuildScene(MatchAgainstBot());
    engine::Label* note = panel->opponentsTurnIndicator.Get();
    // Touch down and touch up each get a frame of their own, so the HUD sees two separate phases.
    auto tap = [this] {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, {540.0f, 300.0f});
        harness.Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {540.0f, 300.0f});
        harness.Step();
    };
    StepSeconds(0.5f);
    tap();
    EXPECT_FALSE(note->gameObject()->activeSelf());
    // No NextTurn follows: registering the result is enough to pass the turn on, and the note goes
    // by that.
    Shoot(ShotResult::Goal);  // the bot's turn now
    tap();
    EXPECT_TRUE(note->gameObject()->activeSelf());
    StepSeconds(0.75f);
    EXPECT_TRUE(note->gameObject()->activeSelf());
    // Halfway through, the note is still active but already partly transparent.
    EXPECT_LT(note->color().a, 1.0f);
    StepSeconds(0.4f);
    EXPECT_FALSE(note->gameObject()->activeSelf());
    // The full alpha is back once the note is hidden, so the next time it does not start out
    // faded.
    EXPECT_FLOAT_EQ(note->color().a, 1.0f);
}

// The intro's task line through its whole script: three goals, then three saves, then the deciding kick.
TEST_F(Hud, TheIntroTaskLineStaysWithinItsMarksThroughTheScript) {
    BuildScene(MatchAgainstBot(GameModeType::IntroMatch));
    auto shown = [this] {
        int n = 0;
        for (const auto& mark : panel->ftueProgressElements) n += Active(mark) ? 1 : 0;
        return n;
    };
    // The intro shows the task area in place of the regular HUD container.
    EXPECT_FALSE(Active(panel->container));
    EXPECT_TRUE(Active(panel->ftueArea));
    // The first four shots are the attacking phase and the last four the defending one. In defence
    // anything but a goal counts as a save: the catch, the miss and the wall hit make up the
    // three.
    const std::vector<ShotResult> script = {ShotResult::Goal, ShotResult::Miss,
                                            ShotResult::Goal, ShotResult::Goal,
                                            ShotResult::Goal, ShotResult::GoalkeeperCatched,
                                            ShotResult::Miss, ShotResult::WallHit};
    std::vector<int> counts;
    for (const ShotResult result : script) {
        // Sent ahead of each shot, with null for its argument, so the task line gets the same
        // sequence of events for every kick.
        GameplayCallbacks::OnPositionSelected.NotifyAction(nullptr);
        Shoot(result);
        // Read after the shot but before the next turn is announced. In defence the catch
        // therefore still reads 0 and appears as 1 with the following shot; the wall hit at the
        // end reads 2, not 3.
        counts.push_back(shown());
        EXPECT_GE(counts.back(), 0);
        EXPECT_LE(counts.back(), 3);
        NextTurn();
    }
    // A miss is kicked again in its round; the defending phase counts the saves made before each shot.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 3, 0, 0, 1, 2}));
    EXPECT_EQ(panel->ftueTaskIndicator->text(), "[STRING_DEFEND_FTUE]");
    // The deciding kick after both phases changes nothing.
    ASSERT_EQ(match->IntroGameType(), IntroGameType::None);
    // Compared with the count before the kick and not with a fixed number, as the claim is only
    // that the deciding kick leaves the marks alone.
    const int before = shown();
    GameplayCallbacks::OnPositionSelected.NotifyAction(nullptr);
    Shoot(ShotResult::Goal);
    EXPECT_EQ(shown(), before);
}

}  // namespace
