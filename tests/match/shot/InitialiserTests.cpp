/*
 * Checks what the initialiser does with a match model: it allows the wall, binds the kick
 * controller and the input, announces the start, and later passes on the ball, a forfeit or a
 * bot's kick. Each test builds its own ShotScene, sets the initialiser's fields and then hands
 * over a model through Start or SetGameModeDataOwnership, since binding begins with that
 * hand-over. Results are read from the scene's components and from global callbacks. Those
 * callbacks and the session instance are shared state, so a test that sets them by hand also takes
 * them out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/MatchTestSupport.h"
#include "match/field/WallController.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/shot/IWallController.h"
#include "match/shot/InputManager.h"

using namespace shot_test;

namespace {

// The defensive wall as the initialiser reaches it; it notes the calls in one shared log.
class StandInWall : public engine::Behaviour, public IWallController {
public:
    // Borrowed from the test, which keeps the vector alive. While it is null a call is still
    // recorded in modes.
    std::vector<std::string>* log = nullptr;
    std::vector<GameModeType> modes;
    void AllowWallDuringMatch(bool allow, GameModeType gameMode) override {
        if (log) log->push_back(allow ? "wall allowed" : "wall refused");
        modes.push_back(gameMode);
    }
};

TEST(Initialiser, ItBindsTheKickControllerAndTheInputThenStartsTheGame) {
    ShotScene scene;
    std::vector<std::string> log;
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<StandInWall>();
    wall->log = &log;
    scene.initialiser->wallController = wall;
    // Registered before Start, because the event fires during it. The address of log is the key:
    // the Unregister below finds this entry by the same key, so its empty lambda does not matter.
    GlobalCallbacks::OnGameStarted.Register(
        EmptyVoidDelegate::Callback::Keyed(&log, [&log] { log.push_back("game started"); }));
    scene.Start(std::make_shared<TestModel>(GameModeData::GameModeType::Tournament));
    GlobalCallbacks::OnGameStarted.Unregister(EmptyVoidDelegate::Callback::Keyed(&log, [] {}));
    EXPECT_TRUE(scene.initialiser->IsInitialzed());
    EXPECT_EQ(scene.kick->model, scene.model) << "the kick controller took the model";
    EXPECT_EQ(scene.attacker->PlayerModel(), scene.model->LocalPlayer());
    EXPECT_TRUE(scene.pipeline.input->OnBeginDragAction && scene.pipeline.input->OnEndDragAction);
    // Both sources write to one vector, so this equality also proves the order: the wall is
    // settled before listeners hear that the game started, and each happens once.
    EXPECT_EQ(log, (std::vector<std::string>{"wall allowed", "game started"}));
    EXPECT_EQ(wall->modes, (std::vector<GameModeData::GameModeType>{GameModeData::GameModeType::Tournament}));
    EXPECT_EQ(scene.initialiser->Wall(), static_cast<IWallController*>(wall));
    EXPECT_EQ(scene.initialiser->LineDrawingController(), scene.pipeline.lineDrawing);
}

TEST(Initialiser, TheScenesDefensiveWallIsAllowedForTheMatchsMode) {
    ShotScene scene;
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<WallController>();
    scene.initialiser->wallController = wall;
    scene.Start(std::make_shared<TestModel>(GameModeData::GameModeType::Tournament));
    EXPECT_TRUE(wall->IsWallAllowedDuringMatch);
    EXPECT_EQ(wall->gameMode, GameModeData::GameModeType::Tournament);
}

TEST(Initialiser, ASceneWithoutAWallStillInitialisesOnceTheTransitionsExist) {
    ShotScene scene(false, false);
    // Handing over the model is not enough here: ten frames pass and the initialiser still waits,
    // without a turn being set up.
    scene.initialiser->SetGameModeDataOwnership(std::make_shared<TestModel>());
    scene.harness.StepFrames(10);
    EXPECT_FALSE(scene.initialiser->IsInitialzed()) << "waits for the scene-transition manager";
    EXPECT_EQ(scene.kick->kickEventData, nullptr) << "no turn before it";
    engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
    // The kick record appears only when a turn is set up, so it marks the end of the delayed
    // start. The limit of 20 keeps a start that never comes from hanging the test.
    ASSERT_TRUE(scene.harness.StepUntil([&] { return scene.kick->kickEventData != nullptr; }, 20));
    EXPECT_TRUE(scene.initialiser->IsInitialzed());
    EXPECT_EQ(scene.initialiser->Wall(), nullptr);
}

TEST(Initialiser, TheSimulationSceneOnlyBindsTheInput) {
    ShotScene scene;
    // Must be set before the model is handed over, as the hand-over decides which parts get bound.
    // No frame is stepped afterwards, so the input is bound within the call itself.
    scene.initialiser->endlessKickSimulation = true;
    Heard<> started(GlobalCallbacks::OnGameStarted);
    scene.initialiser->SetGameModeDataOwnership(std::make_shared<TestModel>());
    EXPECT_TRUE(scene.initialiser->IsInitialzed());
    EXPECT_EQ(started.count, 0);
    EXPECT_EQ(scene.kick->model, nullptr);
    EXPECT_TRUE(scene.pipeline.input->OnEndDragAction);
}

TEST(Initialiser, TheBallReachesTheInputAndTheKickController) {
    ShotScene scene;
    scene.Start();
    // An assertion rather than an expectation, because front() on an empty vector is undefined.
    ASSERT_EQ(scene.initialiser->activeBallsList.size(), 1u);
    EXPECT_EQ(scene.initialiser->activeBallsList.front().Get(), scene.ball);
    EXPECT_EQ(scene.kick->ballController.Get(), scene.ball);
    EXPECT_EQ(scene.pipeline.input->ballPhysicsController.Get(), scene.ball->PhysicsController());
    EXPECT_EQ(scene.kick->kickEventData->ballSplineController().Get(), scene.ball->SplineController());
}

TEST(Initialiser, AForfeitGoesToTheKickControllerOrEndsAPlaceholderMatch) {
    ShotScene scene;
    scene.Start();
    scene.initialiser->ForfeitMatch();
    EXPECT_EQ(scene.kick->forfeits, 1);

    // A placeholder scene without a kick controller forfeits the model itself.
    scene.initialiser->activeKickController = nullptr;
    // Lives on the stack while the global instance points to it, so the instance is set back to
    // null before the test ends.
    match_test::FakeSession session;
    session.profile = match_test::LocalProfile();
    session.config = match_test::FixtureConfig();
    IOnlineSession::SetInstance(&session);
    auto match =
        std::make_shared<FreeKicksGameModeData>(GameModeData::GameModeType::IntroMatch, std::nullopt);
    scene.initialiser->gameModeData = match;
    Heard<> finished(GlobalCallbacks::OnGameFinished);
    scene.initialiser->ForfeitMatch();
    EXPECT_TRUE(match->IsForfeit());
    EXPECT_EQ(finished.count, 1);
    IOnlineSession::SetInstance(nullptr);
}

TEST(Initialiser, ABotsKickTakesItsSwipeAndItsAimPoint) {
    ShotScene scene;
    scene.Start();
    auto* bot = engine::GameObject::Create("Bot")->AddComponent<StandInBot>();
    bot->config = scene.config;
    bot->Init(scene.model, scene.model->LocalPlayer());
    const std::shared_ptr<KickEventData> shot = scene.kick->kickEventData;
    // Swaps the attacker on the current record, so the kick asks the bot for its curve and power
    // instead of the scene's attacker.
    shot->activeAttacker = bot;
    Heard<std::shared_ptr<KickEventData>> computed(GameplayCallbacks::OnTrajectoryCreated);
    // The swipe is curve width 0.5 and speed 0.8. The checks below follow both: 0.5 arrives as
    // curveWidth, 0.8 as swipeSpeed, and Power is what the bot returns for 0.8.
    scene.initialiser->StartKickAtPositionForBots({-2.0f, 1.0f, kGoalZ}, FakeInputData{0.5f, 0.8f});
    EXPECT_EQ(computed.count, 1);
    EXPECT_EQ(bot->curveRequests, 1) << "the path follows the simulated swipe";
    EXPECT_NEAR(shot->swipeSpeed, 0.8f, 1e-6f) << "the bot's own speed, not a drawing speed";
    EXPECT_EQ(shot->curveWidth, std::optional<float>(0.5f));
    EXPECT_NEAR(shot->Power, bot->GetCurrentShotPowerValue(0.8f), 1e-5f);
    EXPECT_NEAR(shot->initialTargetPosition.x, -2.0f, 1e-5f);
    EXPECT_TRUE(scene.kick->IsKicking());
}

}  // namespace
