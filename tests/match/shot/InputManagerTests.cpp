#include <gtest/gtest.h>

#include "ShotTestSupport.h"
#include "engine/spline/LineSpline.h"
#include "frame/boot/EnvironmentConfig.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/shot/InputManager.h"
#include "match/shot/LineDrawingController.h"
#include "scenes/match/ArenaScenes.h"
#include "scenes/match/GoalKeeperBuilder.h"

using namespace shot_test;

namespace {

// The shot's outcome of a stroke as the kick controller sees it.
struct Outcome {
    explicit Outcome(ShotScene& scene)
        : computed(GameplayCallbacks::OnTrajectoryCreated),
          failed(GameplayCallbacks::OnFailToDrawTrajectory) {
        scene.pipeline.input->OnEndDragAction = [this, previous =
                                                           scene.pipeline.input->OnEndDragAction](Vector2 p) {
            ++ends;
            previous(p);
        };
    }
    Heard<std::shared_ptr<KickEventData>> computed;
    Heard<> failed;
    int ends = 0;
};

int ControlPoints(ShotScene& scene) {
    return scene.pipeline.lineDrawing->m_strokeSpline->controlPointCount();
}

// A press on the ball and a first move up the screen: the stroke is under way. Returns where the ball is.
Vector2 BeginStroke(ShotScene& scene) {
    const Vector2 ball = scene.BallOnScreen();
    scene.input.Press(ball);
    scene.input.MoveTo(ball + Vector2(0.0f, 120.0f));
    return ball;
}

TEST(TouchInput, APressOutsideTheStartAreaStartsNothing) {
    ShotScene scene;
    scene.Start();
    Outcome outcome(scene);
    const Vector2 ball = scene.BallOnScreen();
    // Well to the side of the ball, then across the goal and lifted there.
    scene.input.Press(ball + Vector2(400.0f, 300.0f));
    scene.input.MoveTo(ball + Vector2(380.0f, 360.0f));
    scene.input.MoveTo(scene.Screen({0.0f, 1.0f, kGoalZ}));
    EXPECT_FALSE(scene.pipeline.input->isDragging);
    EXPECT_FALSE(scene.pipeline.lineDrawing->isDragging);
    EXPECT_EQ(ControlPoints(scene), 0);
    scene.input.Release(scene.Screen({0.0f, 1.0f, kGoalZ}));
    EXPECT_EQ(outcome.ends, 0);
    EXPECT_EQ(outcome.computed.count, 0);
    EXPECT_EQ(outcome.failed.count, 0);
    EXPECT_FALSE(scene.kick->IsKicking());
}

TEST(TouchInput, TheStartAreaFollowsTheBallOnScreen) {
    ShotScene scene;
    scene.Start();
    scene.harness.Step();
    const Vector2 ball = scene.BallOnScreen();
    const engine::RectTransform* area = scene.pipeline.input->validStartArea.Get();
    // The panel covers the screen with its pivot in the middle; the canvas is one screen pixel per unit.
    EXPECT_NEAR(area->anchoredPosition().x, ball.x - 540.0f, 0.5f);
    EXPECT_NEAR(area->anchoredPosition().y, ball.y - 960.0f, 0.5f);
}

TEST(TouchInput, AStrokeHeldPastTheDrawTimeReleasesItselfOnceAndTheLaterLiftDoesNothing) {
    ShotScene scene;
    scene.Start();
    Outcome outcome(scene);
    const float drawTime = scene.config->Kick().TimeToDrawLine();
    scene.input.Press(scene.BallOnScreen());
    scene.input.MoveTo(scene.BallOnScreen() + Vector2(0.0f, 40.0f));  // the drag begins here
    scene.input.MoveTo(scene.Screen({0.5f, 1.0f, kGoalZ}));
    ASSERT_TRUE(scene.pipeline.input->isDragging);
    // Held still: the stroke's time runs on until the limit.
    const int framesToLimit = static_cast<int>(drawTime / kStep) - 1;
    scene.harness.StepFrames(framesToLimit - 1);
    EXPECT_TRUE(scene.pipeline.input->isDragging) << "within the draw time";
    EXPECT_EQ(outcome.ends, 0);
    scene.harness.StepFrames(2);
    EXPECT_FALSE(scene.pipeline.input->isDragging) << "released on the frame after the limit";
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_EQ(outcome.computed.count, 1) << "the release where the finger rests is a shot";
    EXPECT_GT(scene.pipeline.lineDrawing->DrawingSpeed(), drawTime - 2.0f * kStep)
        << "the stroke's time counted while it stood still";
    scene.input.Release(scene.Screen({0.5f, 1.0f, kGoalZ}));
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_EQ(outcome.computed.count, 1);
}

TEST(TouchInput, AReleaseInTheExcludedAreaClearsTheLineWithoutAShot) {
    ShotScene scene;
    scene.Start();
    Outcome outcome(scene);
    const Vector2 ball = BeginStroke(scene);
    scene.input.MoveTo(ball + Vector2(0.0f, 200.0f));
    EXPECT_GT(ControlPoints(scene), 1);
    scene.input.MoveTo({ball.x, 60.0f});  // down into the strip along the bottom edge
    scene.input.Release({ball.x, 60.0f});
    EXPECT_EQ(ControlPoints(scene), 0);
    EXPECT_EQ(outcome.ends, 0);
    EXPECT_EQ(outcome.computed.count, 0);
    EXPECT_EQ(outcome.failed.count, 0);
    EXPECT_FALSE(scene.kick->IsKicking());
    EXPECT_TRUE(scene.pipeline.input->gameObject()->activeSelf()) << "the player may draw again";
}

TEST(TouchInput, CancellingOrHidingThePanelMidStrokeTakesNoShot) {
    ShotScene scene;
    scene.Start();
    Outcome outcome(scene);
    const Vector2 ball = BeginStroke(scene);
    scene.pipeline.input->CancelInput();
    EXPECT_FALSE(scene.pipeline.input->isDragging);
    EXPECT_EQ(ControlPoints(scene), 0);
    scene.input.Release(ball + Vector2(0.0f, 300.0f));
    EXPECT_EQ(outcome.ends, 0);

    // Hidden mid-stroke and shown again later: nothing is left to release itself.
    BeginStroke(scene);
    scene.pipeline.input->gameObject()->SetActive(false);
    scene.harness.StepSeconds(3.0);
    scene.pipeline.input->gameObject()->SetActive(true);
    scene.harness.StepFrames(5);
    EXPECT_EQ(outcome.ends, 0);
    EXPECT_EQ(outcome.computed.count + outcome.failed.count, 0);
}

// The intro takes taps from the frame after the arena scene came in, once the keeper's model is there.
void LetTheIntroTakeTaps(ShotScene& scene) {
    std::optional<EnvironmentConfig> environment = EnvironmentConfig::LoadShipped();
    ASSERT_TRUE(environment);
    engine::AssetCatalogue& catalogue = scene.harness.runtime().Service<engine::AssetCatalogue>();
    for (const ArenaData& arena : environment->arenas)
        catalogue.RegisterScene(arena.arenaAsset, arena.arenaAsset);
    scenes::RegisterArenaScenes();
    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    ASSERT_NE(transitions, nullptr);
    transitions->environment = std::make_shared<const EnvironmentConfig>(std::move(*environment));
    transitions->LoadArenaInBackground(nullptr, 0.0f);
    ASSERT_TRUE(scene.harness.StepUntil(
        [&] { return transitions->ArenaLoadingState() == ArenaLoadingState::Loaded; }, 300));
    std::string error;
    std::optional<GoalKeeperBuilder::Data> keeperData = GoalKeeperBuilder::LoadShipped(error);
    ASSERT_TRUE(keeperData) << error;
    GoalKeeperController* keeper = GoalKeeperBuilder::Build(*keeperData);
    ASSERT_TRUE(scene.harness.StepUntil([&] { return keeper->GoalKeeperLoaded(); }, 300));
    scene.intro->StartIntro();
    scene.harness.StepFrames(2);
    ASSERT_TRUE(scene.intro->ReactToClick());
}

TEST(TouchInput, TapsSkipTheIntroOnce) {
    ShotScene scene(true);
    scene.kick->gameObject()->SetActive(false);  // no mode to end the intro
    int skips = 0;
    bool accept = false;
    InputManager* input = scene.pipeline.input;
    input->gameObject()->SetActive(true);
    input->SkipOnClick = [&] {
        ++skips;
        return accept;
    };
    const Vector2 anywhere(300.0f, 1500.0f);
    // Before the arena is in, a tap skips nothing and the skip stays.
    scene.input.Tap(anywhere);
    EXPECT_EQ(skips, 0);
    LetTheIntroTakeTaps(scene);
    scene.input.Tap(anywhere);
    EXPECT_EQ(skips, 1);
    EXPECT_FALSE(input->processDrag) << "strokes wait for the intro";
    scene.input.Tap(anywhere);
    EXPECT_EQ(skips, 2) << "a refused skip keeps the action";
    accept = true;
    scene.input.Tap(anywhere);
    scene.input.Tap(anywhere);
    EXPECT_EQ(skips, 3) << "once accepted, later taps do nothing";
}

}  // namespace
