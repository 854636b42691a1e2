/*
 * Builds a playable shot scene for tests: the real pitch, goal, ball and input pipeline, with
 * simple doubles for the model, keeper, bot and game mode. ShotScene's constructor wires these
 * together, and Start() then hands a model to the initialiser and steps the harness until a stroke
 * can be drawn. From there the controller double opens the next turn from its own completion hook.
 * The doubles keep counters and lists for the tests to read, and the controller and keeper can
 * write into one shared step list to show the order of calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "frame/boot/SceneTransitionManager.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigMain.h"
#include "match/field/AttackerBehaviourPlayer.h"
#include "match/field/AttackerContainer.h"
#include "match/field/GatesController.h"
#include "match/model/GameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/presentation/CharacterData.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/PreciseIndicator.h"
#include "match/shot/IBotShooter.h"
#include "match/shot/IKeeperReaction.h"
#include "match/shot/KickControllerBase.h"
#include "scenes/kit/ModelTemplates.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/ShotPipelineBuilder.h"
#include "scenes/match/StandInBallGearModels.h"
#include "support/UiBuild.h"

namespace shot_test {

using engine::Vector2;
using engine::Vector3;
using ShotResult = KickControllerBase::ShotResult;
using CharacterStatEnum = PlayerData::CharacterStatEnum;

constexpr float kStep = 0.02f;
constexpr float kGoalZ = 30.0f;

// The shipped match configuration, loaded once.
inline std::shared_ptr<const ConfigMain> ShippedConfig() {
    // The static makes the lambda run on the first call and keeps its result for the rest of the
    // process. If loading fails, the test that made that first call gets the failure, and later
    // callers silently share a default ConfigMain.
    static const std::shared_ptr<const ConfigMain> config = [] {
        std::string error;
        std::optional<ConfigMain> loaded = ConfigMain::LoadShipped(error);
        EXPECT_TRUE(loaded) << error;
        return std::make_shared<const ConfigMain>(loaded.value_or(ConfigMain{}));
    }();
    return config;
}

// A match with just the local player ("Male_Human", power 70, accuracy 65, curvature 50).
class TestModel : public GameModeData {
public:
    explicit TestModel(GameModeType mode = GameModeType::FreeKicks) : GameModeData(mode) {
        localPlayer = std::make_shared<PlayerData>();
        localPlayer->isLocalPlayer = true;
        localPlayer->name = "Local";
        localPlayer->characterId = "Male_Human";
        localPlayer->stats = {{CharacterStatEnum::Power, 70},
                              {CharacterStatEnum::Accuracy, 65},
                              {CharacterStatEnum::Curvature, 50}};
    }
    // Results are dropped and the game is never over, so turns can go on for as long as a test
    // needs.
    void RegisterResult(const ShotResultData&) override {}
    bool IsGameFinished() const override { return false; }
};

// The goalkeeper as the kick controller reaches it: it only notes the shots it was asked about.
class StandInKeeper : public engine::Behaviour, public IKeeperReaction {
public:
    bool willSave = false;
    std::vector<std::shared_ptr<KickEventData>> asked;
    std::vector<std::string>* steps = nullptr;  // a test's record of the turn, when it keeps one

    // The step is noted before the kick is stored, and the stored pointer is shared, so a test
    // sees later changes to the same kick data.
    bool StartGoalKeeperReactionAndWillHeSaveIt(std::shared_ptr<KickEventData> kick) override {
        if (steps) steps->push_back("keeper asked");
        asked.push_back(std::move(kick));
        return willSave;
    }
};

// A bot attacker whose simulated swipe runs straight from the kick spot to the aim point.
class StandInBot : public AttackerBehaviourBase, public IBotShooter {
public:
    float drawSpeed = 0.9f;
    int curveRequests = 0;

    std::vector<Vector2> GetScreenPoints(const KickEventData&) override { return {}; }
    void OnKickStarted() override {}
    Vector3 GetKickTargetPosition(Vector3) override { return {0.0f, 1.0f, kGoalZ}; }
    float GetCurrentAccuracy() override { return GetRawStatValue(CharacterStatEnum::Accuracy); }
    // Scales the raw stat by the drawing speed: a raw power of 70 at 0.9 gives 63.
    float GetCurrentPower() override { return drawSpeed * GetRawStatValue(CharacterStatEnum::Power); }
    float GetCurrentCurve() override { return CurvatureRemap(); }
    float GetDrawingSpeed() override { return drawSpeed; }
    float GetCurveWidth() override { return 0.0f; }
    // Flattens both ends to the ground by setting y to 0, so the path has length and sideways
    // direction but no height. The request is counted before the path is made.
    std::vector<Vector3> GetSimulatedBezierCurve(const KickEventData& kick) override {
        ++curveRequests;
        std::vector<Vector3> path;
        const Vector3 from(kick.kickPosition.x, 0.0f, kick.kickPosition.z);
        const Vector3 to(kick.initialTargetPosition.x, 0.0f, kick.initialTargetPosition.z);
        // Eleven points, both ends included: from z = 10 to z = 30 they lie 2 apart, and i = 5
        // gives z = 20.
        for (int i = 0; i <= 10; ++i) path.push_back(Vector3::Lerp(from, to, static_cast<float>(i) / 10.0f));
        return path;
    }
};

// The smallest mode: the local player kicks every turn from one spot, each turn right after the last.
class TestKickController : public KickControllerBase {
public:
    Vector3 spot{0.0f, 0.0f, 10.0f};
    // Half a unit in front of the goal plane, at z = 29.5, and so 19.5 from the default kick spot.
    Vector3 keeperSpot{0.0f, 0.0f, kGoalZ - 0.5f};
    engine::Ref<AttackerContainer> playerContainer;
    std::string characterId = "Male_Human";
    std::shared_ptr<GameplayCharacterInstance> playerInstance;
    std::shared_ptr<GameModeData> model;
    std::vector<ShotResult> results;
    int kickCompletions = 0;
    int afterKickAnimations = 0;
    int forfeits = 0;
    int preShotFrames = 1;
    // Set to false, this leaves the controller resting after a kick, so a test can look at the
    // finished turn.
    bool nextTurnOnComplete = true;
    // A test's record of the mode's operations in the order they ran; it outlives the controller.
    std::vector<std::string>* steps = nullptr;

    void Note(const char* step) {
        if (steps) steps->push_back(step);
    }
    // Cancels the intro and ends without waiting for a frame; with no intro controller it passes
    // straight through.
    engine::Routine HandleIntroRoutine(engine::Ref<IntroController> intro) override {
        Note("intro");
        if (IntroController* controller = intro.Get()) controller->CancelIntro();
        co_return;
    }
    // The result is read after the await, when the task has finished, and is kept for
    // SelectAttackerInstance() to hand out. Index 0 of activeBehaviours must be filled before this
    // runs.
    engine::Routine LoadCharacterSkinsRoutine() override {
        Note("skins");
        auto task =
            InstantiateCharacterInstance(characterId, "main", playerContainer, activeBehaviours.at(0));
        co_await task;
        playerInstance = task.Result();
    }
    // Opens the first turn; the following ones come from OnKickComplete().
    void OnStartCompleted() override {
        Note("start completed");
        InitPositionData(0);
    }
    void Init(std::shared_ptr<GameModeData> gameModeData) override {
        model = gameModeData;
        if (AttackerBehaviourBase* attacker = activeBehaviours.at(0).Get())
            attacker->Init(gameModeData, gameModeData->LocalPlayer());
    }
    void SelectAttackerInstance(std::shared_ptr<GameplayCharacterInstance>& instance) override {
        instance = playerInstance;
    }
    void AssignPositionsInKickData() override {
        kickEventData->kickPosition = spot;
        kickEventData->keeperPosition = keeperSpot;
    }
    engine::Routine PreShotDelay() override {
        Note("pre-shot delay");
        for (int i = 0; i < preShotFrames; ++i) co_await engine::NextFrame{};
    }
    void ApplyAfterKickAnimation() override {
        Note("after kick");
        ++afterKickAnimations;
    }
    void OnKickComplete() override {
        // IsKicking() is read before the next turn is set up, since InitPositionData() could
        // change the answer.
        Note(IsKicking() ? "kick complete while kicking" : "kick complete");
        ++kickCompletions;
        if (nextTurnOnComplete) InitPositionData(0);
    }
    // The note is taken before the base class handles the result and the list grows after it, so
    // an entry in results means the base call has returned.
    void RegisterResult(ShotResult result) override {
        Note("result");
        KickControllerBase::RegisterResult(result);
        results.push_back(result);
    }
    void ForfeitMatch() override { ++forfeits; }
};

// Counts an event while it lives.
template <class... Ts>
class Heard {
public:
    explicit Heard(GenericVoidDelegate<Ts...>& event) : event_(event) {
        // Keyed by this object's address, so that the destructor can take out the same
        // registration with another lambda.
        event_.Register(DelegateCallback<Ts...>::Keyed(this, [this](Ts...) { ++count; }));
    }
    ~Heard() {
        event_.Unregister(DelegateCallback<Ts...>::Keyed(this, [](Ts...) {}));
    }
    // The registered callback holds this object's address. A copy would count nothing, and its
    // destructor would unregister a key it never registered.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    int count = 0;

private:
    GenericVoidDelegate<Ts...>& event_;
};

// A match scene as the shot needs it: the shipped goal, ball and shot pipeline, a main camera behind the
// kick spot looking at the goal, a stand-in keeper, the local player's attacker (no model: no character
// loader here) and the test mode, on a 1080 x 1920 screen and a clock of one physics step per frame.
// Start() hands the model over and runs until the first turn is set up.
struct ShotScene {
    // With models, the attacker's model comes from the shipped stand-in models through a character loader;
    // without transitions, the scene-transition manager the initialiser waits for is missing.
    explicit ShotScene(bool models = false, bool transitions = true) {
        engine::Device::SetScreenSize(1080, 1920);
        // A fixed seed makes the random draws repeat from run to run.
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(4321u));
        MatchLayers::RegisterLayerNames();
        std::string error;
        std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error);
        EXPECT_TRUE(goal) << error;
        // On a failed load gates stays null, while the ball and the pipeline below fall back to
        // default data; the EXPECT still marks the test as failed.
        if (goal) gates = GoalBuilder::Build(*goal);
        GoalBuilder::BuildPitch();
        std::optional<BallBuilder::Data> ballData = BallBuilder::LoadShipped(error);
        EXPECT_TRUE(ballData) << error;
        ball = BallBuilder::Build(ballData.value_or(BallBuilder::Data{}),
                                  std::make_shared<StandInBallGearModels>());
        engine::GameObject* canvas = scenes::build::ScreenCanvas("MatchUI");
        std::optional<ShotPipelineBuilder::Data> pipelineData = ShotPipelineBuilder::LoadShipped(error);
        EXPECT_TRUE(pipelineData) << error;
        pipeline = ShotPipelineBuilder::Build(pipelineData.value_or(ShotPipelineBuilder::Data{}), config,
                                              canvas->transform());
        if (transitions) engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        if (models) {
            EXPECT_TRUE(scenes::RegisterModelTemplates(harness.runtime().Service<engine::AssetCatalogue>()));
            std::optional<CharacterData> characters = CharacterData::LoadShipped(error);
            EXPECT_TRUE(characters) << error;
            auto* loader = engine::GameObject::Create("Loaders")->AddComponent<CharacterLoadingManager>();
            loader->characterData =
                std::make_shared<const CharacterData>(characters.value_or(CharacterData{}));
        }

        test_support::BuildScope scope;
        camera = scenes::build::MainCamera()->AddComponent<engine::Camera>();
        camera->transform()->SetPosition({0.0f, 2.5f, 3.0f});
        // The camera stands 7 behind the kick spot at z = 10 and looks slightly down, falling 1.3
        // over the 27 to the goal.
        camera->transform()->LookAt({0.0f, 1.2f, kGoalZ});
        intro = engine::GameObject::Create("Intro")->AddComponent<IntroController>();
        keeper = engine::GameObject::Create("Keeper")->AddComponent<StandInKeeper>();
        engine::GameObject* attackerObject = engine::GameObject::Create("PlayerAttacker");
        attacker = attackerObject->AddComponent<AttackerBehaviourPlayer>();
        attacker->config = config;
        // The same line drawing goes to the attacker and the initialiser, and the same input panel
        // to the kick controller and the initialiser, so they all act on one pipeline.
        attacker->lineDrawingController = pipeline.lineDrawing;
        container = attackerObject->AddComponent<AttackerContainer>();
        container->modelRoot =
            engine::GameObject::Create("ModelRoot", attackerObject->transform())->transform();
        marker = engine::GameObject::Create("PreciseIndicator")->AddComponent<PreciseIndicator>();
        engine::GameObject* controllerObject = engine::GameObject::Create("KickController");
        kick = controllerObject->AddComponent<TestKickController>();
        kick->config = config;
        kick->mainCamera = camera;
        kick->activeBehaviours = {attacker};
        kick->layerMaskGates = MatchLayers::MaskOf(MatchLayers::GoalAimSurface);
        kick->indicator = pipeline.indicator;
        kick->preciseIndicator = marker;
        kick->inputPanel = pipeline.input;
        kick->goalKeeper = keeper;
        kick->playerContainer = container;
        initialiser = engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>();
        initialiser->activeKickController = kick;
        initialiser->lineDrawingController = pipeline.lineDrawing;
        initialiser->inputManager = pipeline.input;
    }
    // These settings are static and would leak into the next test. The body runs before the
    // members are destroyed, so the harness still lives while they are reset.
    ~ShotScene() {
        engine::Templates::ClearForTesting();
        MatchRandom::SetSeedSource(nullptr);
        engine::Device::ResetForTesting();
    }

    // Hands the model over and steps until the first turn is set up and the panel takes strokes.
    void Start(std::shared_ptr<GameModeData> handed = std::make_shared<TestModel>()) {
        // Kept here before the move below empties handed, so a test can still reach the model. The
        // default argument is evaluated on each call, so a scene started without a model gets a
        // fresh TestModel.
        model = handed;
        initialiser->SetGameModeDataOwnership(std::move(handed));
        // Both conditions are needed: the kick data marks a turn that is set up, and processDrag a
        // panel that takes drags. The limit of 200 turns a set-up that stalls into a failure
        // instead of an endless loop.
        const bool ready = harness.StepUntil(
            [this] { return kick->kickEventData != nullptr && pipeline.input->processDrag; }, 200);
        EXPECT_TRUE(ready) << "the first turn was never set up";
    }

    // Where a world point is on the screen.
    Vector2 Screen(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Read from the physics controller's transform at the time of the call, so it follows a moving
    // ball.
    Vector2 BallOnScreen() const { return Screen(ball->PhysicsController()->BallTransform()->position()); }

    // Declared first so that it is built before, and destroyed after, the members that follow;
    // input is constructed from it.
    engine::testing::Harness harness{kStep};
    engine::testing::InputScript input{harness};
    std::shared_ptr<const ConfigMain> config = ShippedConfig();
    GatesController* gates = nullptr;
    BallController* ball = nullptr;
    ShotPipelineBuilder::Built pipeline;
    engine::Camera* camera = nullptr;
    IntroController* intro = nullptr;
    StandInKeeper* keeper = nullptr;
    AttackerBehaviourPlayer* attacker = nullptr;
    AttackerContainer* container = nullptr;
    PreciseIndicator* marker = nullptr;
    TestKickController* kick = nullptr;
    Initialiser* initialiser = nullptr;
    std::shared_ptr<GameModeData> model;
};

}  // namespace shot_test
