/*
 * Opens the minigame screens in a frame-stepped harness and checks what they show, what they
 * report to the daily challenges, and which signals they raise. Data goes in through panel
 * options, a shared game model and the global gameplay callbacks. Results are read back from
 * widget states and from small recorders for reports, tracking events, reboots and pause signals.
 * Three worlds set the stage: the in-game panels alone, a whole targets scene under way, or the
 * loading screen alone. The installed links, the tracking sink, the callbacks and the templates
 * are process-wide, so the worlds and recorders undo their own part in their destructors. The
 * links have to be installed before a screen starts or reports a play.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MinigameTestSupport.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RawImage.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/tracking/MinigameEvent.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "match/model/GameplayCallbacks.h"
#include "match/presentation/CharacterSelectionController.h"
#include "match/ui/EndGamePlayerDetails.h"
#include "match/ui/PauseGameUIPanel.h"
#include "minigames/KickTimerMinigame.h"
#include "minigames/MinigameMetaLinks.h"
#include "minigames/MinigameTargetsLevel.h"
#include "minigames/ui/MinigameShotTimerUI.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "minigames/ui/MinigameUIPanel.h"
#include "minigames/ui/MinigamesEndGameUIPanel.h"
#include "minigames/ui/MinigamesLoadingGameUIPanel.h"
#include "minigames/ui/MinigamesSoloScorePanel.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/kit/UiTemplates.h"
#include "scenes/minigames/MinigameUiTemplates.h"
#include "support/FakeOnlineSession.h"
#include "support/OpenPopups.h"
#include "support/UiBuild.h"

namespace minigame_test {
namespace {

using Online::Server::Models::BundleItemAmount;
using Online::Server::Models::BundleItemType;
using Online::Server::Models::BundleModel;
using PaymentType = DailyChallenges::PaymentType;

// The daily challenges and hub as the screens see them: starts answer `startAnswer`, ends answer in turn from
// `endReplies` (true: a reply came), and every call is kept.
class ScriptedLinks : public MinigameMetaLinks {
public:
    struct Start {
        GameModeType mode;
        PaymentType payment;
        MinigameTier tier;
    };

    bool DailyChallengesManagerExists() const override { return true; }
    // The call is stored before the answer is given, so a refused start is still listed and a test
    // can check what was asked for.
    engine::Task<bool> StartMinigameAsync(GameModeType gameType, PaymentType paymentType,
                                          MinigameTier tier) override {
        starts.push_back({gameType, paymentType, tier});
        co_return startAnswer;
    }
    // The reply comes before this returns, so a screen that resends from inside its callback
    // re-enters here. That works because the answer is already in a local and nothing is touched
    // after the callback.
    void EndMinigame(EndMinigameOptions options, std::function<void(bool)> replied) override {
        ends.push_back(options);
        // The new report is already counted, so report n reads reply n - 1. With {false, true} the
        // first report fails and the second succeeds; reports beyond the script succeed.
        const bool answer = ends.size() <= endReplies.size() ? endReplies[ends.size() - 1] : true;
        replied(answer);
    }

    bool startAnswer = true;
    std::vector<bool> endReplies;
    std::vector<Start> starts;
    std::vector<EndMinigameOptions> ends;
};

// The events sent while it lives, as "name type tier".
class SeenEvents : public ITrackingSink {
public:
    // There is one sink for the whole process, and the destructor sets it to null instead of
    // restoring an earlier one, so two of these must not overlap.
    SeenEvents() { ITrackingSink::SetInstance(this); }
    ~SeenEvents() override { ITrackingSink::SetInstance(nullptr); }
    SeenEvents(const SeenEvents&) = delete;
    SeenEvents& operator=(const SeenEvents&) = delete;

    void AddEvent(const std::string& eventName, EventType, std::shared_ptr<EventObject> data) override {
        // Data that is null or of another event type fails this cast and is kept as "name -". A
        // minigame event without a type or tier leaves that word empty but keeps the spaces
        // between the words.
        auto minigame = std::dynamic_pointer_cast<MinigameEvent>(data);
        seen.push_back(
            eventName + " " +
            (minigame ? minigame->type.value_or("") + " " + minigame->tier.value_or("") : std::string("-")));
    }
    std::vector<std::string> seen;
};

// The reboots raised while it lives.
struct Reboots {
    Reboots() {
        // The object's address is the key of the registration. The destructor can therefore remove
        // it with an empty lambda, since the key and not the function tells the callbacks apart.
        GlobalCallbacks::OnRebootGame.Register(EmptyVoidDelegate::Callback::Keyed(this, [this] { ++count; }));
    }
    ~Reboots() {
        GlobalCallbacks::OnRebootGame.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    }
    // The registered lambda holds this object's address, so a copy would not be the one counting,
    // yet its destructor would run too.
    Reboots(const Reboots&) = delete;
    Reboots& operator=(const Reboots&) = delete;
    int count = 0;
};

// A minigame scene's screens (the container with HUD, timer and end screen) on their own, with the links of
// the test installed and no localisation (texts read as their ids in brackets).
struct ScreensWorld {
    explicit ScreensWorld(GameModeType mode = GameModeType::Minigame_Targets) {
        // Installed before the panels are built, so that the links of the test are in place from
        // the first moment a screen could ask for them.
        MinigameMetaLinks::Install(links);
        test_support::BuildScope scope;
        engine::GameObject* canvas = scenes::build::ScreenCanvas("UI");
        const auto built = scenes::MinigameUiTemplates::BuildMinigamePanels(
            canvas->transform(), canvas->GetComponent<engine::GraphicRaycaster>(), mode);
        panels = built.container;
        timer = built.timer;
    }
    ~ScreensWorld() {
        MinigameMetaLinks::Install(nullptr);
        // Templates are process-wide; clearing them keeps what this world registered out of the
        // next test.
        engine::Templates::ClearForTesting();
    }
    ScreensWorld(const ScreensWorld&) = delete;
    ScreensWorld& operator=(const ScreensWorld&) = delete;

    MinigameUIPanel* Hud() const { return panels->masterUiPanel.Get(); }
    MinigamesSoloScorePanel* Score() const { return Hud()->scorePanel.Get(); }
    // Null if the container's end screen is of another type, so the container test also checks the
    // type when it compares the two.
    MinigamesEndGameUIPanel* End() const {
        return dynamic_cast<MinigamesEndGameUIPanel*>(panels->endGame.Get());
    }

    // The number of shot marks comes from the model, five for the models made here. The two frames
    // let the panel finish opening and start listening before a test raises gameplay callbacks.
    void OpenHud(const std::shared_ptr<MinigameGameModeData>& model) {
        auto options = std::make_shared<MinigameUIPanelOptions>();
        options->gameModeData = model;
        options->minigameShotCount = model->totalAllowedShotCount;
        panels->ShowPanel(UIPanel::InGame, options);
        harness.StepFrames(2);
    }
    // Steps no frames, unlike OpenHud, so the caller steps as far as it needs. The verdict is
    // handed over on its own and is not worked out from the model's score.
    void OpenEnd(const std::shared_ptr<MinigameGameModeData>& model, bool won) {
        auto options = std::make_shared<MinigamesEndGameUiPanelOptions>();
        options->gameModeData = model;
        options->isWin = won;
        panels->ShowPanel(UIPanel::EndGame, options);
    }
    // Being active is not enough: the scale must also have reached nearly full size, so a button
    // still growing in does not count. Tests wait on this as the sign that the end screen is
    // through with its report.
    bool ContinueShown() const {
        const engine::Button* button = End()->continueButton.Get();
        return button->gameObject()->activeInHierarchy() && button->transform()->localScale().x > 0.99f;
    }

    // Declared first, so it exists before the constructor body builds the canvas and is destroyed
    // last, after the destructor body has taken the links and templates away.
    engine::testing::Harness harness{0.02f};
    // Shared with the installed slot; the test keeps its own reference to script the answers and
    // read the recorded calls.
    std::shared_ptr<ScriptedLinks> links = std::make_shared<ScriptedLinks>();
    MinigameTargetsUIContainer* panels = nullptr;
    MinigameShotTimerUI* timer = nullptr;
};

// Builds a model of five shots with a given score already on it.
// Model(GameModeType::Minigame_Power, 3) gives a power game at 3 of 12 in Tier1. Minigame_GoalSize
// maps to the Curve scene mode, and a mode not named below falls back to Targets.
std::shared_ptr<MinigameGameModeData> Model(GameModeType mode, int score, int target = 12,
                                            MinigameTier tier = MinigameTier::Tier1) {
    Mode sceneMode = Mode::Targets;
    if (mode == GameModeType::Minigame_Power) sceneMode = Mode::Power;
    if (mode == GameModeType::Minigame_GoalSize) sceneMode = Mode::Curve;
    auto model = ModelFor(sceneMode, 5, target, tier);
    model->score = score;
    return model;
}

// ---- Pause menu ----

// The pause, resume and leave signals raised while it lives.
struct PauseSignals {
    // Counters rather than flags, so a signal raised twice is told apart from one raised once.
    PauseSignals() {
        GlobalCallbacks::OnGamePaused.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++paused; }));
        GlobalCallbacks::OnGameResumed.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++resumed; }));
        GlobalCallbacks::OnLeavingGame.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++leaving; }));
    }
    ~PauseSignals() {
        // The events outlive this object, so all three registrations must go before it does, or a
        // later signal would call into a dead object.
        for (auto* event : {&GlobalCallbacks::OnGamePaused, &GlobalCallbacks::OnGameResumed,
                            &GlobalCallbacks::OnLeavingGame})
            event->Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    }
    PauseSignals(const PauseSignals&) = delete;
    PauseSignals& operator=(const PauseSignals&) = delete;
    int paused = 0;
    int resumed = 0;
    int leaving = 0;
};

// A targets minigame scene under way, its round clock counting, with the links of the test installed.
struct PausedWorld {
    // The world is already built as a member when this body runs, but the game only starts after
    // the links are installed. gtest's ASSERT macros cannot be used in a constructor, so the
    // outcome is left in the two flags. Checking counting is enough, since it is false whenever
    // started is.
    PausedWorld() {
        MinigameMetaLinks::Install(links);
        started = world.Start(ModelFor(Mode::Targets, 5, 12));
        counting = started && world.harness.StepUntil(
                                  [this] {
                                      // Both ends are strict: the clock must have lost some time
                                      // and still have some left. A timer that is merely switched
                                      // on, with its full duration showing, does not count as
                                      // under way.
                                      const KickTimerMinigame* timer = world.built.timer;
                                      return timer->IsRunning() && timer->remainingTime > 0.0f &&
                                             timer->remainingTime < timer->roundDuration;
                                  },
                                  200);
    }
    ~PausedWorld() { MinigameMetaLinks::Install(nullptr); }
    PausedWorld(const PausedWorld&) = delete;
    PausedWorld& operator=(const PausedWorld&) = delete;

    PauseGameUIPanel* Menu() const {
        return dynamic_cast<PauseGameUIPanel*>(world.built.panels->GetPanel(UIPanel::PauseMenu));
    }
    // The HUD's pause button, as the player taps it.
    void TapPause() {
        engine::GameObject* corner = engine::GameObject::Find("PauseButton");
        ASSERT_NE(corner, nullptr);
        // Kept so that a test can look at this same button again later, when the HUD around it may
        // be hidden.
        pauseButton = corner;
        ASSERT_TRUE(corner->activeInHierarchy()) << "the button shows with the HUD";
        // The click is raised on the child that carries the Button component, as the found object
        // is only its parent. The frames after it let the menu open.
        corner->transform()->Find("Button")->GetComponent<engine::Button>()->onClick.Invoke();
        world.harness.StepFrames(30);
    }

    std::shared_ptr<ScriptedLinks> links = std::make_shared<ScriptedLinks>();
    MinigameWorld world{Mode::Targets};
    bool started = false;
    bool counting = false;
    engine::Ref<engine::GameObject> pauseButton;
};

TEST(MinigamePause, StopsGameTimeAndTheRoundClockThroughTheBackgroundUntilClosed) {
    PausedWorld game;
    ASSERT_TRUE(game.counting);
    // Created after the game is under way, so signals from starting the scene are not in the
    // counts.
    PauseSignals signals;
    game.TapPause();
    PauseGameUIPanel* menu = game.Menu();
    ASSERT_TRUE(menu->isShowing);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(signals.paused, 1);
    EXPECT_TRUE(menu->leaveGameButton->interactable());
    // The countdown's digit and bar must be gone too, as they would otherwise stand still on
    // screen behind the menu.
    EXPECT_FALSE(game.world.built.shotTimer->three->activeSelf());
    EXPECT_FALSE(game.world.built.shotTimer->inGameTimerProgressBar->gameObject()->activeSelf());

    // Both values are taken after the pause and compared exactly below. The harness goes on
    // stepping frames, but with a time scale of 0 game time must not move at all.
    const double frozen = engine::Time::timeAsDouble();
    const float left = game.world.built.timer->remainingTime;
    game.world.harness.StepFrames(60);
    // Sends the app to the background and back while the menu is open. Coming back must not set
    // the time scale to 1 on its own; only closing the menu may do that.
    engine::Device::RaisePause(true);
    game.world.harness.StepFrames(5);
    engine::Device::RaisePause(false);
    game.world.harness.StepFrames(5);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "back from the background, still paused";
    EXPECT_EQ(engine::Time::timeAsDouble(), frozen);
    EXPECT_EQ(game.world.built.timer->remainingTime, left) << "the round loses no time behind the menu";
    EXPECT_TRUE(game.world.EndScreen() == nullptr);
    // The swipe runs from the ball to a point on the goal plane, so it is aimed like a kick and
    // the open menu is what has to stop it.
    game.world.input.Drag(game.world.BallOnScreen(), game.world.Screen({0.0f, 1.0f, kGoalZ}), 20);
    EXPECT_FALSE(game.world.built.controller->IsKicking()) << "the menu takes the swipe";

    menu->OnCloseButtonClick();
    game.world.harness.StepFrames(30);
    EXPECT_FALSE(menu->isShowing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(signals.resumed, 1);
    EXPECT_GT(engine::Time::timeAsDouble(), frozen);
    EXPECT_NE(game.world.built.timer->remainingTime, left) << "the round clock runs again";
    EXPECT_TRUE(game.world.EndScreen() == nullptr) << "resuming goes on with the same game";
}

TEST(MinigamePause, LeavingEndsTheMinigameOnceAsLostWithoutResuming) {
    PausedWorld game;
    ASSERT_TRUE(game.counting);
    PauseSignals signals;
    // Changed on the model after the start, so the 11 in the report below shows that the score is
    // read when the game ends. It is one short of the target of 12.
    game.world.model->score = 11;  // whatever the score
    game.TapPause();
    PauseGameUIPanel* menu = game.Menu();
    ASSERT_TRUE(menu->isShowing);
    menu->LeaveGame();
    // The second call stands for a double tap. It must raise no second leaving signal and send no
    // second report.
    menu->LeaveGame();
    game.world.harness.StepFrames(30);
    EXPECT_EQ(signals.leaving, 1);
    // Leaving restores the time scale without going through resume, so the listeners of the resume
    // signal must not hear of it.
    EXPECT_EQ(signals.resumed, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(menu->isShowing);
    ASSERT_TRUE(game.world.EndScreen());
    EXPECT_FALSE(game.world.EndScreen()->isWin);
    auto* end = dynamic_cast<MinigamesEndGameUIPanel*>(game.world.built.panels->GetPanel(UIPanel::EndGame));
    ASSERT_TRUE(game.world.harness.StepUntil([&] { return !game.links->ends.empty(); }, 300));
    // The wait above stops at the first report. These extra frames give a second one the time to
    // turn up before the count is checked.
    game.world.harness.StepFrames(60);
    ASSERT_EQ(game.links->ends.size(), 1u) << "one report for the play";
    EXPECT_FALSE(game.links->ends[0].Win);
    EXPECT_EQ(game.links->ends[0].ScoreAccuracy, 11);
    EXPECT_TRUE(end->isShowing);
    EXPECT_FALSE(game.world.Hud()->isShowing);
    EXPECT_FALSE(game.pauseButton->activeInHierarchy()) << "no pausing on the end screen";
}

// ---- The end screen's player ----

class EndPlayer : public ::testing::TestWithParam<bool> {};

// Opens the end menu directly with either verdict on a running power scene. The win and lose
// frames must exclude each other, and the player picture must come from the versus stage's left
// camera.
TEST_P(EndPlayer, FramesTheVerdictAndShowsTheLeftVersusCamerasPicture) {
    const bool won = GetParam();
    MinigameWorld world(Mode::Power);
    MinigameMetaLinks::Install(std::make_shared<ScriptedLinks>());
    ASSERT_TRUE(world.Start(ModelFor(Mode::Power, 5, 3)));
    world.built.controller->OpenEndGameMenu(won);
    auto* end = dynamic_cast<MinigamesEndGameUIPanel*>(world.built.panels->GetPanel(UIPanel::EndGame));
    EndGamePlayerDetails* player = end->player.Get();
    ASSERT_NE(player, nullptr);
    // The picture is not up at once when the menu opens, so the frames and the texture are checked
    // only after its object has become active.
    ASSERT_TRUE(world.harness.StepUntil([&] { return player->modelRenderTexture->activeSelf(); }, 300));
    EXPECT_EQ(player->winBackground->activeSelf(), won);
    EXPECT_EQ(player->winForeground->activeSelf(), won);
    EXPECT_EQ(player->loseBackground->activeSelf(), !won);
    EXPECT_EQ(player->loseForeground->activeSelf(), !won);

    const CharacterSelectionController* stage = CharacterSelectionController::instance();
    ASSERT_NE(stage, nullptr) << "the minigame scene has its versus stage";
    const engine::GameObject* camera = stage->matchLeftCharacterCamera.Get();
    ASSERT_TRUE(camera && camera->activeSelf()) << "the left versus camera films";
    const auto& texture = camera->GetComponent<engine::Camera>()->targetTexture();
    // The image refers to its texture by name. An empty name is ruled out first, because two
    // unnamed textures would otherwise compare as equal.
    ASSERT_TRUE(texture && !texture->name().empty());
    const auto* picture = player->modelRenderTexture->GetComponent<engine::RawImage>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture(), texture->name()) << "the picture is that camera's texture";
    MinigameMetaLinks::Install(nullptr);
}

// Bool() runs the test with false and with true. gtest needs unique names of letters, digits and
// underscores, so the verdict is spelled out as Lost or Won.
INSTANTIATE_TEST_SUITE_P(Verdicts, EndPlayer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Won" : "Lost");
                         });

// ---- Container ----

TEST(MinigameContainer, MapsTheHudTheEndScreenAndThePauseMenuOnly) {
    ScreensWorld world;
    EXPECT_EQ(world.panels->GetPanel(UIPanel::InGame), world.Hud());
    EXPECT_EQ(world.panels->GetPanel(UIPanel::EndGame), world.End());
    EXPECT_NE(dynamic_cast<PauseGameUIPanel*>(world.panels->GetPanel(UIPanel::PauseMenu)), nullptr);
    // A panel this container does not hold must come back as null and not as some default panel.
    for (UIPanel other : {UIPanel::PauseDebugMenu, UIPanel::TournamentEndGame, UIPanel::TopBar})
        EXPECT_EQ(world.panels->GetPanel(other), nullptr) << UIPanelName(other);
}

// ---- HUD score block ----

struct MarkCase {
    const char* name;
    GameModeType mode;
    std::vector<int> points;  // IncrementMinigameScore during the shot
    ShotResult result;
    // What the first mark must hold afterwards. Targets and Power go by the points scored during
    // the shot, GoalSize goes by whether the shot was a goal.
    bool success;
};

class ShotMarks : public ::testing::TestWithParam<MarkCase> {};

// Plays one shot through the global callbacks: points first, then the result. In PowerPoints the
// points 2 and 1 bring the score from 0 to 3, the mark is a success although the result is a miss,
// and the text ends at "3/12".
TEST_P(ShotMarks, FollowThePointsOrTheGoal) {
    const MarkCase& c = GetParam();
    ScreensWorld world(c.mode);
    auto model = Model(c.mode, 0);
    world.OpenHud(model);
    ASSERT_EQ(world.Score()->shotIndicators.size(), 5u);
    EXPECT_EQ(world.Score()->playerScore->text(), "0/12");
    for (int points : c.points) {
        // The model is raised before the callback goes out, so a listener that reads the model
        // finds the new total.
        model->score += points;
        GameplayCallbacks::IncrementMinigameScore.NotifyAction(points);
    }
    ShotResultData shot;
    // Rounds count from 0, so this result belongs to the first mark.
    shot.round = 0;
    shot.shotResult = c.result;
    GameplayCallbacks::OnShotResult.NotifyAction(shot);
    // A mark without a value has not been played yet. Comparing with a filled optional therefore
    // fails for an untouched mark as well as for a wrong one.
    EXPECT_EQ(world.Score()->shotIndicators[0]->result, std::optional<bool>(c.success));
    EXPECT_EQ(world.Score()->roundScore, 0) << "the shot's points are cleared with its result";
    EXPECT_FALSE(world.Score()->shotIndicators[1]->result.has_value());
    // A result past the last mark marks nothing.
    shot.round = 9;
    GameplayCallbacks::OnShotResult.NotifyAction(shot);
    // The score text and its flash are animated, so they are read only after these frames.
    world.harness.StepFrames(60);
    const std::string expected = std::to_string(model->score) + "/12";
    EXPECT_EQ(world.Score()->playerScore->text(), expected);
    EXPECT_EQ(world.Score()->playerScoreExtra->text(), "") << "the flash ends empty";
}

// The cases set points and result against each other on purpose: a miss with points and a goal
// without them give opposite marks in Targets and in GoalSize.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotMarks,
    ::testing::Values(
        MarkCase{"TargetHitThenMiss", GameModeType::Minigame_Targets, {1}, ShotResult::Miss, true},
        MarkCase{"TargetsNothingHit", GameModeType::Minigame_Targets, {}, ShotResult::Goal, false},
        MarkCase{"PowerPoints", GameModeType::Minigame_Power, {2, 1}, ShotResult::Miss, true},
        MarkCase{"CurveGoalWithoutPoints", GameModeType::Minigame_GoalSize, {}, ShotResult::Goal, true},
        MarkCase{"CurveMissWithPoints", GameModeType::Minigame_GoalSize, {1}, ShotResult::Miss, false}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST(MinigameHud, StopsListeningOnceClosed) {
    ScreensWorld world;
    auto model = Model(GameModeType::Minigame_Targets, 0);
    world.OpenHud(model);
    world.panels->ClosePanel(UIPanel::InGame);
    world.harness.StepFrames(30);
    // The callback is global and goes on being raised after the panel has closed. A panel still
    // registered would add these 3 points to its round score.
    GameplayCallbacks::IncrementMinigameScore.NotifyAction(3);
    EXPECT_EQ(world.Score()->roundScore, 0);
}

// ---- Round countdown ----

TEST(MinigameCountdown, PauseHidesDigitsAndBarUntilTheNextUpdate) {
    ScreensWorld world;
    world.OpenHud(Model(GameModeType::Minigame_Targets, 0));
    ASSERT_NE(world.timer, nullptr);
    // The value is the time left in the round: 2.5 falls in state Three, and 1.5 further down
    // falls in state Two.
    GameplayCallbacks::OnKickTimerMinigameUpdated.NotifyAction(2.5f);
    EXPECT_EQ(world.timer->currentState, MinigameShotTimerUI::State::Three);
    EXPECT_TRUE(world.timer->three->activeSelf());
    EXPECT_TRUE(world.timer->inGameTimerProgressBar->gameObject()->activeSelf());

    GlobalCallbacks::OnGamePaused.NotifyAction();
    EXPECT_FALSE(world.timer->three->activeSelf());
    EXPECT_FALSE(world.timer->inGameTimerProgressBar->gameObject()->activeSelf());
    GameplayCallbacks::OnKickTimerMinigameUpdated.NotifyAction(2.4f);
    EXPECT_FALSE(world.timer->inGameTimerProgressBar->gameObject()->activeSelf())
        << "updates wait for the resume";

    GlobalCallbacks::OnGameResumed.NotifyAction();
    // At 2.3 the state is still Three, entered before the pause, so there is no change of state to
    // switch the digit on again. The bar is refreshed by each update after the resume and returns
    // at once. The step to 1.5 changes the state and brings up the next digit.
    GameplayCallbacks::OnKickTimerMinigameUpdated.NotifyAction(2.3f);
    EXPECT_TRUE(world.timer->inGameTimerProgressBar->gameObject()->activeSelf());
    EXPECT_FALSE(world.timer->three->activeSelf()) << "a digit only comes back with the next state";
    GameplayCallbacks::OnKickTimerMinigameUpdated.NotifyAction(1.5f);
    EXPECT_TRUE(world.timer->two->activeSelf());
    // No time left hides the digit and the bar together, so neither stays up after the round.
    GameplayCallbacks::OnKickTimerMinigameUpdated.NotifyAction(0.0f);
    EXPECT_FALSE(world.timer->two->activeSelf());
    EXPECT_FALSE(world.timer->inGameTimerProgressBar->gameObject()->activeSelf());
}

TEST(MinigameCountdown, ARoundTimeOfZeroRunsTheBarOverFiveSeconds) {
    ScreensWorld world;
    world.OpenHud(Model(GameModeType::Minigame_Targets, 0));
    test_support::BuildScope scope;
    auto* level = engine::GameObject::Create("Level")->AddComponent<MinigameTargetsLevel>();
    // With no usable round time the timer must fall back to 5 seconds. At 4 seconds left the bar
    // then stands at 1 - 4 / 5 = 0.2, so it fills as time runs out.
    level->roundDurationInSeconds = 0.0f;
    world.timer->targetsLevel = level;
    GameplayCallbacks::OnKickTimerMinigameUpdated.NotifyAction(4.0f);
    EXPECT_FLOAT_EQ(world.timer->roundDuration, 5.0f);
    EXPECT_FLOAT_EQ(world.timer->inGameTimerProgressBar->fillAmount(), 0.2f);
}

// ---- End screen ----

struct ScoreCase {
    const char* name;
    GameModeType mode;
    bool won;
    // This and the next two are the expected score fields of the report. The score of 3 belongs in
    // the field of the mode played, and the other two stay 0.
    float power;
    int accuracy;
    int curve;
    // The one tracking event expected, in the "name type tier" form that SeenEvents writes.
    const char* event;
};

class EndReport : public ::testing::TestWithParam<ScoreCase> {};

// The won cases also have a score of 3 against a target of 12, so they show that the screen
// follows the verdict in its options and does not judge the score itself.
TEST_P(EndReport, SendsTheScoreInTheFieldOfItsModeOnly) {
    const ScoreCase& c = GetParam();
    ScreensWorld world(c.mode);
    SeenEvents events;
    world.OpenEnd(Model(c.mode, 3, 12, MinigameTier::Tier2), c.won);
    ASSERT_TRUE(world.harness.StepUntil([&] { return world.ContinueShown(); }, 200));
    ASSERT_EQ(world.links->ends.size(), 1u);
    const EndMinigameOptions& sent = world.links->ends[0];
    EXPECT_EQ(sent.Win, c.won);
    EXPECT_FLOAT_EQ(sent.ScorePower, c.power);
    EXPECT_EQ(sent.ScoreAccuracy, c.accuracy);
    EXPECT_EQ(sent.ScoreCurve, c.curve);
    // The whole list is compared, so a second event fails the test just as a wrong one does.
    EXPECT_EQ(events.seen, std::vector<std::string>{c.event});
    EXPECT_EQ(world.End()->rewardDetails->gameObject()->activeSelf(), c.won);
    EXPECT_EQ(world.End()->failedText->activeSelf(), !c.won);
    EXPECT_EQ(world.End()->titleTextRef->text(), std::string("[") + MinigameChallengeTexts::TitleId(c.mode) +
                                                     "] " +
                                                     (c.won ? "[STRING_COMPLETED]" : "[STRING_FAILED]"));
    // Checked for the lost cases too: the text is set whatever the verdict, while the reward and
    // the failed text above are what tell the two apart.
    EXPECT_EQ(world.End()->youWinText->text(), "You win running in DEBUG MODE") << "no localisation here";
}

INSTANTIATE_TEST_SUITE_P(Cases, EndReport,
                         ::testing::Values(ScoreCase{"LostPower", GameModeType::Minigame_Power, false, 3.0f,
                                                     0, 0, "minigame_failed Minigame_Power Tier2"},
                                           ScoreCase{"WonTargets", GameModeType::Minigame_Targets, true, 0.0f,
                                                     3, 0, "minigame_completed Minigame_Targets Tier2"},
                                           ScoreCase{"WonCurve", GameModeType::Minigame_GoalSize, true, 0.0f,
                                                     0, 3, "minigame_completed Minigame_GoalSize Tier2"}),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(EndScreen, ClosesTheHudOnceItOpens) {
    ScreensWorld world;
    auto model = Model(GameModeType::Minigame_Targets, 3);
    world.OpenHud(model);
    // The test does not close the HUD itself; opening the end screen has to do that. The frames
    // after it let the closing finish.
    world.OpenEnd(model, false);
    world.harness.StepFrames(30);
    EXPECT_FALSE(world.Hud()->isShowing);
    EXPECT_TRUE(world.End()->isShowing);
}

TEST(EndScreen, AFailedReportIsSentAgainAndCountedOnce) {
    ScreensWorld world;
    SeenEvents events;
    Reboots reboots;
    // The first report gets no reply and the second one does. The retry belongs to the same play,
    // so the tracking event must not be sent again with it, and Continue appears as after a first
    // success.
    world.links->endReplies = {false, true};
    world.OpenEnd(Model(GameModeType::Minigame_Targets, 3), false);
    ASSERT_TRUE(world.harness.StepUntil([&] { return world.ContinueShown(); }, 200));
    EXPECT_EQ(world.links->ends.size(), 2u);
    EXPECT_EQ(events.seen.size(), 1u) << "one play, one event";
    EXPECT_EQ(reboots.count, 0);
}

TEST(EndScreen, TwoFailedReportsAskForARestartThenReboot) {
    ScreensWorld world;
    SeenEvents events;
    Reboots reboots;
    {
        // The popup factory has to exist before the end screen can ask for a restart. The inner
        // block ends the build scope before the screen is opened.
        test_support::BuildScope scope;
        scenes::RegisterUiTemplates();
        engine::Templates::Instantiate(scenes::kPopupFactoryTemplate);
    }
    world.links->endReplies = {false, false};
    world.OpenEnd(Model(GameModeType::Minigame_Power, 3), false);
    std::vector<SimplePopupBehaviour*> popups;
    // Looks for an open popup with the restart text at each poll and keeps the last result, so the
    // popup found here is the one whose OK is pressed below.
    ASSERT_TRUE(world.harness.StepUntil(
        [&] {
            popups = test_support::OpenPopups<SimplePopupBehaviour>(MinigamesEndGameUIPanel::RestartText);
            return !popups.empty();
        },
        200));
    // Two tries are the limit: after the second failure the screen asks the player instead of
    // sending a third report.
    EXPECT_EQ(world.links->ends.size(), 2u);
    EXPECT_EQ(events.seen, std::vector<std::string>{"minigame_failed Minigame_Power Tier1"});
    // Continue must stay away, or the player could go on from a play whose result never got
    // through.
    EXPECT_FALSE(world.ContinueShown());
    EXPECT_EQ(reboots.count, 0) << "the reboot waits for the OK";
    popups[0]->okAction->onClick.Invoke();
    world.harness.StepFrames(5);
    EXPECT_EQ(reboots.count, 1);
}

// The reward of the challenge just played, from the fixture's configuration.
struct RewardCase {
    const char* name;
    std::vector<BundleItemAmount> items;
    // Whether the played tier names a bundle. If not, the only bundle in the configuration is
    // stored under the fallback id, and the choice must end there.
    bool tierHasReward;
    RankingRewardDetailsUI::DisplayMode mode;
    bool bagShown;
};

class EndReward : public ::testing::TestWithParam<RewardCase> {};

// The choice runs from the profile's last challenge and current tier to that tier's entry in the
// challenge, then by its bundle id to the bundle. It takes no arguments, so the session and its
// configuration must be complete before it is called. The same choice is checked twice, directly
// and through the opened end screen.
TEST_P(EndReward, ShowsTheTierBundleOrTheFallback) {
    const RewardCase& c = GetParam();
    ScreensWorld world;
    test_support::FakeOnlineSession session;
    auto profile = session.LogIn();
    profile->gameProfile->dailyChallengesProfile.LastChallengeId = "DC_Accuracy";
    profile->gameProfile->dailyChallengesProfile.CurrentTier = MinigameTier::Tier2;
    session.config = std::make_shared<Online::Server::Models::PublicGameConfig>();
    session.config->bundleConfig = std::make_shared<Online::Server::Models::BundleConfig>();
    BundleModel bundle;
    // The dictionary holds just this one bundle, so a lookup that goes the wrong way finds nothing
    // instead of a plausible other reward.
    bundle.id = c.tierHasReward ? "Bundle_DC_Tier2" : MinigamesEndGameUIPanel::FallbackBundleId;
    bundle.items = c.items;
    bundle.details = std::make_shared<Online::Server::Models::BundleDetails>();
    session.config->bundleConfig->bundleModelsDict[bundle.id] = bundle;
    session.config->dailyChallengesConfig = std::make_shared<Online::Server::Models::DailyChallengesConfig>();
    auto challenge = std::make_shared<Online::Server::Models::DailyChallengeModel>();
    challenge->id = "DC_Accuracy";
    for (MinigameTier tier : {MinigameTier::Tier1, MinigameTier::Tier2}) {
        Online::Server::Models::TierModel entry;
        entry.tier = tier;
        // Only Tier2, the profile's current tier, can name the bundle. Taking the reward from the
        // first entry of the list would therefore not find it.
        entry.bundleRewardId = tier == MinigameTier::Tier2 && c.tierHasReward ? "Bundle_DC_Tier2" : "";
        challenge->Tiers.push_back(entry);
    }
    session.config->dailyChallengesConfig->dailyChallenges["DC_Accuracy"] = challenge;

    const BundleModel* chosen = MinigamesEndGameUIPanel::ChooseRewardBundle();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->id, bundle.id);
    EXPECT_EQ(MinigamesEndGameUIPanel::DisplayModeOf(*chosen), c.mode);
    world.OpenEnd(Model(GameModeType::Minigame_Targets, 12), true);
    world.harness.StepFrames(5);
    const RankingRewardDetailsUI* reward = world.End()->rewardDetails.Get();
    ASSERT_TRUE(reward->bundleModel.has_value());
    EXPECT_EQ(reward->bundleModel->id, bundle.id);
    EXPECT_EQ(reward->bagContainer->activeSelf(), c.bagShown);
}

// The amount gets a default range so that the pointer is not null. The cases turn on the type and
// the number of items, not on the amount.
BundleItemAmount Item(BundleItemType type, const char* id) {
    BundleItemAmount item;
    item.type = type;
    item.referenceId = id;
    item.amount = std::make_shared<Online::Server::Models::ValueRange>();
    return item;
}

// A single currency item is listed by itself. A single item that is a bundle is shown as a bag,
// and so are two currency items together. The last case has no tier reward and reaches its bag
// through the fallback id.
INSTANTIATE_TEST_SUITE_P(Cases, EndReward,
                         ::testing::Values(RewardCase{"OneGoldItemListed",
                                                      {Item(BundleItemType::Currency, "gold")},
                                                      true,
                                                      RankingRewardDetailsUI::DisplayMode::ExplicitItems,
                                                      false},
                                           RewardCase{"BagItemAsBag",
                                                      {Item(BundleItemType::Bundle, "Bundle_Bag_Rare")},
                                                      true,
                                                      RankingRewardDetailsUI::DisplayMode::Bag,
                                                      true},
                                           RewardCase{"TwoItemsAsBag",
                                                      {Item(BundleItemType::Currency, "gold"),
                                                       Item(BundleItemType::Currency, "gems")},
                                                      true,
                                                      RankingRewardDetailsUI::DisplayMode::Bag,
                                                      true},
                                           RewardCase{"NoTierRewardFallsBack",
                                                      {Item(BundleItemType::Bundle, "Bundle_Bag_Rare")},
                                                      false,
                                                      RankingRewardDetailsUI::DisplayMode::Bag,
                                                      true}),
                         [](const ::testing::TestParamInfo<RewardCase>& info) {
                             return std::string(info.param.name);
                         });

// A plain test next to the cases above: theirs run under "Cases/EndReward", so the two suites do
// not clash although their fixture classes differ.
TEST(EndReward, NoBundleAtAllShowsNothingAndFailsNothing) {
    ScreensWorld world;
    test_support::FakeOnlineSession session;
    session.LogIn();
    session.config = std::make_shared<Online::Server::Models::PublicGameConfig>();
    session.config->bundleConfig = std::make_shared<Online::Server::Models::BundleConfig>();
    EXPECT_EQ(MinigamesEndGameUIPanel::ChooseRewardBundle(), nullptr);
    // A win with neither a tier bundle nor a fallback. The screen must still get as far as
    // Continue, with the reward part left unset.
    world.OpenEnd(Model(GameModeType::Minigame_Targets, 12), true);
    ASSERT_TRUE(world.harness.StepUntil([&] { return world.ContinueShown(); }, 200));
    EXPECT_FALSE(world.End()->rewardDetails->bundleModel.has_value());
}

// ---- Loading screen ----

// The loading screen on its own (no scene switch is possible without the transitions manager).
struct LoadingWorld {
    // The login and the links come first, then the templates are registered, because the panel is
    // created from one of them.
    LoadingWorld() {
        session.LogIn();
        MinigameMetaLinks::Install(links);
        test_support::BuildScope scope;
        scenes::MinigameUiTemplates::Register();
        engine::GameObject* canvas = scenes::build::ScreenCanvas("Menu");
        panel = dynamic_cast<MinigamesLoadingGameUIPanel*>(scenes::build::PanelFrom(
            scenes::MinigameUiTemplates::LoadingScreenTemplate, canvas->transform()));
    }
    ~LoadingWorld() {
        MinigameMetaLinks::Install(nullptr);
        engine::Templates::ClearForTesting();
    }
    LoadingWorld(const LoadingWorld&) = delete;
    LoadingWorld& operator=(const LoadingWorld&) = delete;

    // Opens the screen as a menu would, with the player's value and the value needed. The tier
    // goes both into the model and into the options, so the two agree.
    void Open(GameModeType mode, MinigameTier tier, int have, int need, ChallengePlayMode play) {
        auto options = std::make_shared<MinigamesLoadingGameUiPanelOptions>();
        auto model = Model(mode, 0, 12, tier);
        options->gameModeData = model;
        options->Tier = tier;
        options->RequirementHave = have;
        options->RequirementNeed = need;
        options->PlayMode = play;
        // The container is switched on before Init, so that the panel's objects are active while
        // it fills them in.
        panel->container->SetActive(true);
        panel->Init(options);
        harness.StepFrames(2);
    }

    engine::testing::Harness harness{0.02f};
    test_support::FakeOnlineSession session;
    std::shared_ptr<ScriptedLinks> links = std::make_shared<ScriptedLinks>();
    MinigamesLoadingGameUIPanel* panel = nullptr;
};

struct TextCase {
    const char* name;
    GameModeType mode;
    MinigameTier tier;
    int have;
    int need;
    const char* tag;
    const char* title;
    const char* requirement;
    // The first number is coloured by whether the need is met: ff677a for 35 of 40, 9dffb1 for 40
    // of 40. Having exactly the needed value already counts as met.
    const char* count;
};

class LoadingTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(LoadingTexts, ShowTheTierTheModeAndTheRequirement) {
    const TextCase& c = GetParam();
    LoadingWorld world;
    world.Open(c.mode, c.tier, c.have, c.need, ChallengePlayMode::Play);
    EXPECT_EQ(world.panel->tagTextRef->text(), c.tag);
    EXPECT_EQ(world.panel->titleTextRef->text(), c.title);
    EXPECT_EQ(world.panel->requirementText->text(), c.requirement);
    EXPECT_EQ(world.panel->requirementCountText->text(), c.count);
    // The three checks together ask for exactly one icon, the one of the mode, so an icon left on
    // by mistake is found too.
    EXPECT_EQ(world.panel->requirementAccuracyIcon->activeSelf(), c.mode == GameModeType::Minigame_Targets);
    EXPECT_EQ(world.panel->requirementPowerIcon->activeSelf(), c.mode == GameModeType::Minigame_Power);
    EXPECT_EQ(world.panel->requirementCurveIcon->activeSelf(), c.mode == GameModeType::Minigame_GoalSize);
    EXPECT_EQ(world.panel->objectiveTextRef->text(), "[STRING_CHALLENGE_OBJECTIVE]");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingTexts,
    ::testing::Values(
        TextCase{"PowerShort", GameModeType::Minigame_Power, MinigameTier::Tier3, 35, 40,
                 "[STRING_TAG_CHALLENGE_TIER_3] [STRING_CHALLENGE]", "[STRING_POWER_CHALLENGE_TITLE]",
                 "[STRING_CHALLENGE_POWER_NEED]", "<color=#ff677a>35</color>/40"},
        TextCase{"PowerMet", GameModeType::Minigame_Power, MinigameTier::Tier3, 40, 40,
                 "[STRING_TAG_CHALLENGE_TIER_3] [STRING_CHALLENGE]", "[STRING_POWER_CHALLENGE_TITLE]",
                 "[STRING_CHALLENGE_POWER_NEED]", "<color=#9dffb1>40</color>/40"},
        TextCase{"AccuracyTier1", GameModeType::Minigame_Targets, MinigameTier::Tier1, 50, 20,
                 "[STRING_TAG_CHALLENGE_TIER_1] [STRING_CHALLENGE]", "[STRING_ACCURACY_CHALLENGE_TITLE]",
                 "[STRING_CHALLENGE_ACCURACY_NEED]", "<color=#9dffb1>50</color>/20"},
        TextCase{"CurveTier5", GameModeType::Minigame_GoalSize, MinigameTier::Tier5, 0, 70,
                 "[STRING_TAG_CHALLENGE_TIER_5] [STRING_CHALLENGE]", "[STRING_CURVE_CHALLENGE_TITLE]",
                 "[STRING_CHALLENGE_CURVE_NEED]", "<color=#ff677a>0</color>/70"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(LoadingTexts, TierTagColourFollowsTheTier) {
    LoadingWorld world;
    world.Open(GameModeType::Minigame_Power, MinigameTier::Tier4, 0, 1, ChallengePlayMode::Play);
    const auto& colors = world.panel->tagColorsList;
    // The list starts with Tier1 at index 0, so Tier4 takes index 3. The size is asserted first
    // because the next line indexes the list directly.
    ASSERT_GE(colors.size(), 4u);
    EXPECT_EQ(world.panel->tagBackgroundImageRef->color(), colors[3].color);
}

struct StartCase {
    const char* name;
    ChallengePlayMode play;
    bool serverAnswer;
    std::optional<PaymentType> payment;  // none: nothing starts
    int reboots;
};

class LoadingStart : public ::testing::TestWithParam<StartCase> {};

// A play mode that can be paid for must send exactly one start with the matching payment. The
// other modes must send none and must not reboot either.
TEST_P(LoadingStart, StartsThePaidPlayAndRebootsOnARefusal) {
    const StartCase& c = GetParam();
    LoadingWorld world;
    Reboots reboots;
    world.links->startAnswer = c.serverAnswer;
    world.Open(GameModeType::Minigame_Targets, MinigameTier::Tier2, 10, 10, c.play);
    // Called by hand in place of waiting for the opening animation, as its end is what sets off
    // the start. The frames after it let the asynchronous answer come back.
    world.panel->InAnimationFinished();
    world.harness.StepFrames(10);
    if (c.payment) {
        ASSERT_EQ(world.links->starts.size(), 1u);
        EXPECT_EQ(world.links->starts[0].payment, *c.payment);
        EXPECT_EQ(world.links->starts[0].tier, MinigameTier::Tier2);
        EXPECT_EQ(world.links->starts[0].mode, GameModeType::Minigame_Targets);
    } else {
        EXPECT_TRUE(world.links->starts.empty());
    }
    EXPECT_EQ(reboots.count, c.reboots);
    EXPECT_TRUE(world.panel->container->activeSelf()) << "the screen stays up";
}

// GemsRefused is the one case where the server says no: its start is still recorded, and one
// reboot follows. In the last three cases the server's answer plays no part, since nothing is
// asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingStart,
    ::testing::Values(StartCase{"Free", ChallengePlayMode::Play, true, PaymentType::Free, 0},
                      StartCase{"RewardedAd", ChallengePlayMode::PlayRv, true, PaymentType::RewardedAd, 0},
                      StartCase{"GemsRefused", ChallengePlayMode::PlayGems, false, PaymentType::Gems, 1},
                      StartCase{"LimitReached", ChallengePlayMode::LimitReached, true, std::nullopt, 0},
                      StartCase{"Complete", ChallengePlayMode::Complete, true, std::nullopt, 0},
                      StartCase{"NotOpen", ChallengePlayMode::NotOpen, true, std::nullopt, 0}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace minigame_test
