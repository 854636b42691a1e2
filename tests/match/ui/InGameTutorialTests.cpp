/*
 * Drives the match tutorial panel with game events and checks which step it is on, which steps it
 * reported, and whether its bubble, its input blocker and the hold on the bot's shot are on. A
 * test sets the wanted step list and the intro flag first, then builds the scene, then sends
 * events through Play, which raises the matching callback or touch and steps the harness so that
 * the panel can react. The trigger, idle and shipped-list tests share this world. The last group
 * needs no scene: it hands JSON straight to the step list's reader and looks at what is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "match/config/ConfigMatchTutorial.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/ShotResultData.h"
#include "match/ui/HudTestSupport.h"
#include "match/ui/InGameTutorialUIPanel.h"

namespace {

using match_test::GameModeType;
using match_test::ShotResult;

// The match model with the turn set by the test.
class TurnModel : public FreeKicksGameModeData {
public:
    using FreeKicksGameModeData::FreeKicksGameModeData;
    // Play sets this before it raises OnPositionSelected, because that callback is sent with
    // nullptr and says nothing about whose shot is starting.
    bool localTurn = true;
    bool IsLocalPlayerTurn() const override { return localTurn; }
};

// The names go by who shoots. OpponentSave is the opponent's own shot being caught, so it is sent
// with the opponent as the player and GoalkeeperCatched as the result.
enum class Ev {
    Tap,
    TouchBlocker,
    LocalShotStarts,
    OpponentShotStarts,
    LocalGoal,
    LocalMiss,
    OpponentGoal,
    OpponentSave
};

// One row: a step list, the events sent to it in order, and the state expected after the last
// event.
struct TriggerCase {
    const char* name;
    const char* steps;  // the step list's JSON
    std::vector<Ev> events;
    // The index of the step that is running or waiting for its enter trigger. Once the last step
    // has ended it is the length of the list, so 1 for a list of one step.
    int expectedStep;
    // The indices of the steps that have ended, in order. A step that is merely showing is not in
    // here.
    std::vector<std::int32_t> expectedReports;
    bool expectBlocker;
    // Compared with events->blockBotShot. It is separate from the blocker because a step can show
    // the blocker without holding the bot.
    bool expectBotHeld;
    bool expectBubble;
};

class TutorialWorld : public hud_test::RealHudWorld {
protected:
    // Builds a model with an opponent loaded, which Play needs for shots that are not the local
    // player's. Only the league mode gets a league id; the intro match has none.
    std::shared_ptr<TurnModel> IntroModel(GameModeType mode = GameModeType::IntroMatch) {
        auto model = std::make_shared<TurnModel>(
            mode, mode == GameModeType::FreeKicks ? std::optional<std::string>("League_1") : std::nullopt);
        model->LoadOpponentFromServerResponse(match_test::BotReply().get());
        // The pick is random, but IsLocalPlayerTurn answers from localTurn, so the rows do not
        // depend on who was drawn.
        model->SetRandomFirstPlayer();
        return model;
    }

    // Sends one event and ends with a harness step, so that each event has been handled in a frame
    // before the next one is sent.
    void Play(TurnModel& model, Ev ev) {
        // Announces a finished shot through the callback alone; nothing here writes a score to the
        // model. The round is fixed at 1 because the rows differ in the shooter and the result,
        // not in the round.
        auto result = [&](bool local, ShotResult r) {
            ShotResultData shot;
            shot.player = local ? model.LocalPlayer() : model.Opponent();
            shot.round = 1;
            shot.shotResult = r;
            GameplayCallbacks::OnShotResult.NotifyAction(shot);
        };
        switch (ev) {
            case Ev::Tap: {
                engine::PointerEventData click;
                // Calls the panel's handler directly, without a hit test, so this tap arrives
                // whether or not the blocker is showing.
                tutorial->OnPointerClick(click);
                break;
            }
            case Ev::TouchBlocker: {
                // A finger on the blocker, as the player taps it.
                const auto corners =
                    engine::RectTransform::Ensure(tutorial->inputBlocker.Get())->GetWorldCorners();
                // Corners 0 and 2 are opposite each other, so their mean is the centre: (0, 0) and
                // (1080, 1920) give (540, 960).
                const engine::Vector2 at{(corners[0].x + corners[2].x) / 2.0f,
                                         (corners[0].y + corners[2].y) / 2.0f};
                // The press and the release need a frame each. The step between them handles the
                // press, and the step at the end of Play handles the release.
                engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
                harness.Step();
                engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
                break;
            }
            case Ev::LocalShotStarts:
                model.localTurn = true;
                GameplayCallbacks::OnPositionSelected.NotifyAction(nullptr);
                break;
            case Ev::OpponentShotStarts:
                model.localTurn = false;
                GameplayCallbacks::OnPositionSelected.NotifyAction(nullptr);
                break;
            case Ev::LocalGoal:
                result(true, ShotResult::Goal);
                break;
            case Ev::LocalMiss:
                result(true, ShotResult::Miss);
                break;
            case Ev::OpponentGoal:
                // A different goal value from the one LocalGoal sends, so the rows cover more than
                // one kind of goal.
                result(false, ShotResult::AmazingGoal);
                break;
            case Ev::OpponentSave:
                result(false, ShotResult::GoalkeeperCatched);
                break;
        }
        harness.Step();
    }

    // Reads a row's JSON into a list. A refused list fails the test with the reader's reason and
    // gives null; EXPECT is used because the fatal ASSERT macros cannot stand in a function that
    // returns a value.
    static std::shared_ptr<const ConfigMatchTutorial> Steps(const char* json) {
        std::string error;
        auto steps = ConfigMatchTutorial::FromJson(nlohmann::json::parse(json), error);
        EXPECT_TRUE(steps) << error;
        return steps ? std::make_shared<const ConfigMatchTutorial>(*steps) : nullptr;
    }
};

// Google Test makes a new fixture object for each row, so the model and the scene are built again
// each time.
class TutorialTriggers : public TutorialWorld, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TutorialTriggers, StepsEnterAndEndOnTheirTriggers) {
    const TriggerCase& c = GetParam();
    // The flag and the step list have to be in place before BuildScene, since the panel is
    // expected to be active as soon as the scene stands.
    hudMeta->introDue = true;
    tutorialSteps = Steps(c.steps);
    auto model = IntroModel();
    BuildScene(model);
    // Fatal, because events sent to an idle panel would make the checks below fail without telling
    // why.
    ASSERT_TRUE(tutorial->IsActive());
    for (const Ev ev : c.events) Play(*model, ev);
    EXPECT_EQ(tutorial->currentStep, c.expectedStep);
    EXPECT_EQ(hudMeta->steps, c.expectedReports);
    EXPECT_EQ(tutorial->inputBlocker->activeSelf(), c.expectBlocker);
    EXPECT_EQ(events->blockBotShot, c.expectBotHeld);
    EXPECT_EQ(tutorial->contaniner->activeSelf(), c.expectBubble);
}

// The step shows at once and waits for the opponent's shot. Despite the trigger's name, a
// completed shot is not enough: the rows below expect a goal to leave the step running and a save
// to end it.
constexpr const char* kWaitForSave =
    R"({"tutorialSteps": [{"enterTrigger": "Direct", "exitTrigger": "OpponentShotComplete", "message": "A"}]})";
// The mirror case for the local player's shot: a goal ends the step, while a miss or a tap leaves
// it running.
constexpr const char* kWaitForGoal =
    R"({"tutorialSteps": [{"enterTrigger": "Direct", "exitTrigger": "PlayerShotComplete", "message": "A"}]})";
// The second step follows as soon as the first is tapped away, without waiting for a shot to
// start. Its blocker shows but the bot is not held.
constexpr const char* kTapThenSubsequentBlocking =
    R"({"tutorialSteps": [{"enterTrigger": "Direct", "exitTrigger": "Tap", "message": "A"},
        {"enterTrigger": "Subsequent", "exitTrigger": "Tap", "message": "B", "blockInput": true}]})";
// The second step waits for the opponent's shot to start. Until then it is already the current
// step, yet neither its bubble nor its blocker shows.
constexpr const char* kTapThenOpponentBlocking =
    R"({"tutorialSteps": [{"enterTrigger": "Direct", "exitTrigger": "Tap", "message": "A"},
        {"enterTrigger": "OpponentShotStarts", "exitTrigger": "Tap", "message": "B", "blockInput": true}]})";

// The values after the events are the step, the reports, the blocker, the bot hold and the bubble.
// In its_tap_releases_the_bot the first tap ends step 0, the opponent's shot start enters step 1
// with the blocker up and the bot held, and the second tap ends step 1. That leaves reports 0 and
// 1, step 2 (one past the end) and everything switched off.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialTriggers,
    ::testing::Values(TriggerCase{"an_opponent_goal_does_not_end_a_step_waiting_for_a_save",
                                  kWaitForSave,
                                  {Ev::OpponentGoal},
                                  0,
                                  {},
                                  false,
                                  false,
                                  true},
                      TriggerCase{"a_save_ends_it",
                                  kWaitForSave,
                                  {Ev::OpponentGoal, Ev::OpponentSave},
                                  1,
                                  {0},
                                  false,
                                  false,
                                  false},
                      TriggerCase{"a_tap_while_a_shot_step_waits_does_nothing",
                                  kWaitForGoal,
                                  {Ev::Tap, Ev::LocalMiss},
                                  0,
                                  {},
                                  false,
                                  false,
                                  true},
                      TriggerCase{
                          "a_goal_ends_it", kWaitForGoal, {Ev::LocalGoal}, 1, {0}, false, false, false},
                      TriggerCase{"a_subsequent_blocking_step_shows_the_blocker_but_does_not_hold_the_bot",
                                  kTapThenSubsequentBlocking,
                                  {Ev::Tap},
                                  1,
                                  {0},
                                  true,
                                  false,
                                  true},
                      TriggerCase{"an_entered_blocking_step_holds_the_bot",
                                  kTapThenOpponentBlocking,
                                  {Ev::Tap, Ev::OpponentShotStarts},
                                  1,
                                  {0},
                                  true,
                                  true,
                                  true},
                      TriggerCase{"its_tap_releases_the_bot",
                                  kTapThenOpponentBlocking,
                                  {Ev::Tap, Ev::OpponentShotStarts, Ev::Tap},
                                  2,
                                  {0, 1},
                                  false,
                                  false,
                                  false},
                      TriggerCase{"a_shot_start_of_the_wrong_side_leaves_it_waiting",
                                  kTapThenOpponentBlocking,
                                  {Ev::Tap, Ev::LocalShotStarts},
                                  1,
                                  {0},
                                  false,
                                  false,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside an intro match the coach stays idle: nothing shows and no step is reported, even when the tutorial
// manager still wants the intro (its report may have failed).
struct IdleCase {
    const char* name;
    GameModeType mode;
    // Copied to hudMeta->introDue, the other half of the condition: the coach runs when the mode
    // is the intro match and the intro is due.
    bool introDue;
};

class TutorialIdle : public TutorialWorld, public ::testing::WithParamInterface<IdleCase> {};

// Sends taps, shot starts, a goal and a save, so that a coach which had wrongly started would have
// triggers to move on and report.
TEST_P(TutorialIdle, NothingOutsideTheIntroMatch) {
    const IdleCase& c = GetParam();
    hudMeta->introDue = c.introDue;
    auto model = IntroModel(c.mode);
    BuildScene(model);
    EXPECT_FALSE(tutorial->IsActive());
    for (const Ev ev :
         {Ev::Tap, Ev::LocalShotStarts, Ev::LocalGoal, Ev::OpponentShotStarts, Ev::OpponentSave})
        Play(*model, ev);
    EXPECT_FALSE(tutorial->contaniner->activeSelf());
    EXPECT_FALSE(tutorial->inputBlocker->activeSelf());
    EXPECT_TRUE(hudMeta->steps.empty());
    EXPECT_FALSE(events->blockBotShot);
}

// Each row takes away one of the two conditions and keeps the other, so neither of them alone may
// start the coach.
INSTANTIATE_TEST_SUITE_P(Matches, TutorialIdle,
                         ::testing::Values(IdleCase{"league_while_the_intro_is_due", GameModeType::FreeKicks,
                                                    true},
                                           IdleCase{"intro_mode_not_due", GameModeType::IntroMatch, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class TutorialShipped : public TutorialWorld {};

// The shipped coach in the intro match: each step's end is reported in order, and a tap on the input blocker
// (a child of the panel) is a tap on the panel.
TEST_F(TutorialShipped, TheStepsRunInOrderAndTheBlockerForwardsTaps) {
    // No step list is set here, so the panel runs the list it ships with.
    hudMeta->introDue = true;
    auto model = IntroModel();
    BuildScene(model);
    ASSERT_TRUE(tutorial->IsActive());
    EXPECT_EQ(tutorial->inputBlocker->transform()->parent(), tutorial->transform());
    EXPECT_TRUE(tutorial->contaniner->activeSelf());
    // The expected text is the key in brackets, so the check does not depend on any translated
    // wording.
    EXPECT_EQ(tutorial->messageMain->text(), "[TUTORIAL_MATCH_SWIPE_TO_SHOOT]");
    EXPECT_TRUE(tutorial->handAnimationStraight_Right->activeSelf());
    // Seven of the twelve events can end a step: four goals, two saves and one touch. They match
    // the seven reports below, 0 to 6. The other five are shot starts.
    for (const Ev ev : {Ev::LocalGoal, Ev::LocalShotStarts, Ev::LocalGoal, Ev::LocalShotStarts, Ev::LocalGoal,
                        Ev::OpponentShotStarts, Ev::TouchBlocker, Ev::OpponentSave, Ev::OpponentShotStarts,
                        Ev::OpponentSave, Ev::LocalShotStarts, Ev::LocalGoal})
        Play(*model, ev);
    EXPECT_EQ(hudMeta->steps, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
    // The hold must be gone by the end, or the bot could not go on shooting once the coach has
    // finished.
    EXPECT_FALSE(events->blockBotShot);
}

// A step that blocks input and waits for a shot could never end; such a list is refused when it is read.
struct ListCase {
    // One pairing of an exit trigger with the blocking flag, and whether the reader takes it.
    const char* name;
    const char* exitTrigger;
    bool blockInput;
    bool accepted;
};

class TutorialStepList : public ::testing::TestWithParam<ListCase> {};

TEST_P(TutorialStepList, RefusesABlockingStepThatWaitsForAShot) {
    const ListCase& c = GetParam();
    // The document starts without an exit trigger or a blocking flag. Both are filled in from the
    // row, so the rows differ in nothing else.
    nlohmann::json doc =
        nlohmann::json::parse(R"({"tutorialSteps": [{"enterTrigger": "Direct", "message": "A"}]})");
    doc["tutorialSteps"][0]["exitTrigger"] = c.exitTrigger;
    doc["tutorialSteps"][0]["blockInput"] = c.blockInput;
    std::string error;
    const bool read = ConfigMatchTutorial::FromJson(doc, error).has_value();
    EXPECT_EQ(read, c.accepted) << error;
    if (!c.accepted) {
        // The message must carry the step's index as well as the rule, so that whoever edits a
        // long list can find the entry.
        EXPECT_NE(error.find("tutorialSteps[0]: a step that blocks input must end on a tap"),
                  std::string::npos)
            << error;
    }
}

// The blocking tap and the free shot step are accepted, which shows that the pair is refused and
// not either setting by itself.
INSTANTIATE_TEST_SUITE_P(
    Lists, TutorialStepList,
    ::testing::Values(ListCase{"blocking_tap", "Tap", true, true},
                      ListCase{"blocking_player_shot", "PlayerShotComplete", true, false},
                      ListCase{"blocking_opponent_shot", "OpponentShotComplete", true, false},
                      ListCase{"free_player_shot", "PlayerShotComplete", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
