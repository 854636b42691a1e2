/*
 * Assembles a playable kick scene out of the match builders and wires their results into one kick
 * controller and one initialiser. Each part is loaded from its shipped data; a refused part is
 * either replaced by defaults (configuration, ball, shot pipeline) or left out (goal, keeper, kick
 * positions, wall), so the scene is still put together. The order matters: goal data gives the
 * centre for the kick positions, the positions are needed by the wall, and the controller and
 * initialiser come last because they point at the rest. Register ties this to the scene's name.
 */
#include "scenes/match/SimulationScene.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/config/ConfigMain.h"
#include "match/field/AttackerContainer.h"
#include "match/field/KickPositionController.h"
#include "match/field/WallController.h"
#include "match/presentation/CameraController.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/PreciseIndicator.h"
#include "match/presentation/ShotPowerWorldIndicator.h"
#include "minigames/simulation/MinigameFakeinit.h"
#include "minigames/simulation/SimulationCameraController.h"
#include "minigames/simulation/SimulationInitialiser.h"
#include "minigames/simulation/SimulationKickController.h"
#include "minigames/simulation/SimulationPlayerBehaviour.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/GoalKeeperBuilder.h"
#include "scenes/match/KickPositionsBuilder.h"
#include "scenes/match/ShotPipelineBuilder.h"
#include "scenes/match/StandInBallGearModels.h"
#include "scenes/match/WallBuilder.h"

namespace scenes {
namespace {

using engine::GameObject;

// Passes the loaded value through unchanged and logs when there is none. `error` is a reference
// read inside the body, so a call may fill it through another argument of the same call: the
// loader has finished by the time the text is used.
template <class T>
std::optional<T> Logged(std::optional<T> loaded, const char* what, const std::string& error) {
    if (!loaded) engine::Log::Error(std::string("Shot harness: the ") + what + " was refused: " + error);
    return loaded;
}

}  // namespace

SimulationScene::Built SimulationScene::Build() {
    Built built;
    // Comes first because the builders and the aim mask below depend on the match layers.
    MatchLayers::RegisterLayerNames();
    std::string error;
    std::optional<ConfigMain> loadedConfig =
        Logged(ConfigMain::LoadShipped(error), "match configuration", error);
    // A refused configuration becomes a default one, so `config` is never null. The pipeline, the
    // attacker and the kick controller share this one read-only instance.
    const auto config = std::make_shared<const ConfigMain>(loadedConfig.value_or(ConfigMain{}));

    GameObject* cameraObject = build::MainCamera();
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Behind and above the origin, looking down the pitch: a drop of 2.8 over 36 units, or about
    // 4.4 degrees downward.
    camera->transform()->SetPosition({0.0f, 4.0f, -6.0f});
    camera->transform()->LookAt({0.0f, 1.2f, 30.0f});
    GameObject::Create("CameraRig")->AddComponent<CameraController>();
    GameObject::Create("Intro")->AddComponent<IntroController>();
    GameObject::Create("SimulationInitialiser")->AddComponent<SimulationInitialiser>();
    GameObject::Create("SimulationCamera")->AddComponent<SimulationCameraController>();
    GameObject::Create("FakeInit")->AddComponent<MinigameFakeinit>();

    // Kept in a variable, unlike the keeper's data, because its centre is needed again for the
    // kick positions. The pitch is built even when the goal is refused.
    std::optional<GoalBuilder::Data> goal = Logged(GoalBuilder::LoadShipped(error), "goal", error);
    if (goal) GoalBuilder::Build(*goal);
    GoalBuilder::BuildPitch();
    std::optional<BallBuilder::Data> ball = BallBuilder::LoadShipped(error);
    BallBuilder::Build(ball.value_or(BallBuilder::Data{}), std::make_shared<StandInBallGearModels>());
    if (auto keeper = Logged(GoalKeeperBuilder::LoadShipped(error), "goalkeeper", error))
        GoalKeeperBuilder::Build(*keeper);

    // Filled while the kick positions load and then handed to their builder, so loading has to
    // come first.
    WallLayoutsContainer::List layouts;
    KickPositionController* positions = nullptr;
    // The spots are measured from the goal's centre, which the goal only finds when it wakes.
    GameObject* centre = GameObject::Create("GoalCentreForSpots");
    // Takes the centre from the loaded data and not from the goal object. Without goal data the
    // spots are measured from a point 30 units ahead of the origin.
    centre->transform()->SetPosition(goal ? goal->center : engine::Vector3{0.0f, 0.0f, 30.0f});
    if (auto spots = Logged(KickPositionsBuilder::LoadShipped(layouts, error), "kick positions", error))
        positions = KickPositionsBuilder::Build(*spots, layouts, centre->transform());
    // The data is loaded, and a refusal logged, even when there are no positions; building needs
    // both. Otherwise built.wall stays null, and that null is passed on below.
    if (auto wallData = Logged(WallBuilder::LoadShipped(error), "wall", error); wallData && positions)
        built.wall = WallBuilder::Build(*wallData, positions);

    GameObject* canvas = build::ScreenCanvas("SimulationUI");
    std::optional<ShotPipelineBuilder::Data> pipelineData = ShotPipelineBuilder::LoadShipped(error);
    const ShotPipelineBuilder::Built pipeline = ShotPipelineBuilder::Build(
        pipelineData.value_or(ShotPipelineBuilder::Data{}), config, canvas->transform());

    GameObject* attackerObject = GameObject::Create("SimulationAttacker");
    auto* attacker = attackerObject->AddComponent<SimulationPlayerBehaviour>();
    attacker->config = config;
    attacker->lineDrawingController = pipeline.lineDrawing;
    auto* container = attackerObject->AddComponent<AttackerContainer>();
    // A child of its own, so the model hangs below the attacker and can be handled apart from the
    // object that carries the behaviours.
    container->modelRoot = GameObject::Create("ModelRoot", attackerObject->transform())->transform();

    auto* controller = GameObject::Create("KickController")->AddComponent<SimulationKickController>();
    controller->config = config;
    controller->mainCamera = camera;
    // The one attacker fills two roles: it is the sole active behaviour here and also the
    // playerBehavior set further down. Replace it in both places.
    controller->activeBehaviours = {attacker};
    // Limits the mask to the aim surface layer, leaving the wall and other layers out of it.
    controller->layerMaskGates = MatchLayers::MaskOf(MatchLayers::GoalAimSurface);
    controller->indicator = pipeline.indicator;
    controller->preciseIndicator = GameObject::Create("PreciseIndicator")->AddComponent<PreciseIndicator>();
    controller->powerIndicator = GameObject::Create("ShotSpeed")->AddComponent<ShotPowerWorldIndicator>();
    controller->inputPanel = pipeline.input;
    // Null if the kick positions were refused, just as wallController is null without a wall.
    controller->kickPositionController = positions;
    controller->wallController = built.wall;
    controller->attackerWorldContainer = container;
    controller->playerBehavior = attacker;
    // The labels start empty. The current position stands at height 880; next and previous share
    // the row at 800, where widths of 500 centred on 260 and -260 leave a gap of 20 between them.
    controller->currentPositionInfoRef =
        build::AddLabel(canvas->transform(), "CurrentPosition", "", {700.0f, 70.0f}, {0.0f, 880.0f});
    controller->nextPositionInfoRef =
        build::AddLabel(canvas->transform(), "NextPosition", "", {500.0f, 60.0f}, {260.0f, 800.0f}, 32.0f);
    controller->prevPositionInfoRef = build::AddLabel(canvas->transform(), "PreviousPosition", "",
                                                      {500.0f, 60.0f}, {-260.0f, 800.0f}, 32.0f);
    const engine::Color buttonColor(0.2f, 0.35f, 0.6f);
    // The four buttons share the row at 700. Centred on their positions they cover -490 to -350,
    // -220 to -20, 20 to 220 and 350 to 490, so a wider button needs its neighbours moved.
    build::AddButton(
        canvas->transform(), "Previous", "<", {140.0f, 110.0f}, {-420.0f, 700.0f}, buttonColor,
        build::Bound<SimulationKickController, &SimulationKickController::ToPrevPosition>(controller));
    build::AddButton(
        canvas->transform(), "Next", ">", {140.0f, 110.0f}, {420.0f, 700.0f}, buttonColor,
        build::Bound<SimulationKickController, &SimulationKickController::ToNextPosition>(controller));
    build::AddButton(canvas->transform(), "WallOn", "WALL", {200.0f, 110.0f}, {-120.0f, 700.0f}, buttonColor,
                     build::Bound<SimulationKickController, &SimulationKickController::SetWall>(controller));
    build::AddButton(
        canvas->transform(), "WallOff", "NO WALL", {200.0f, 110.0f}, {120.0f, 700.0f}, buttonColor,
        build::Bound<SimulationKickController, &SimulationKickController::DisableWall>(controller));
    built.controller = controller;

    auto* initialiser = GameObject::Create("Initialiser")->AddComponent<Initialiser>();
    initialiser->endlessKickSimulation = true;
    // The initialiser gets the same controller, line and input objects that were wired above, so
    // both sides act on one shot pipeline.
    initialiser->activeKickController = controller;
    initialiser->lineDrawingController = pipeline.lineDrawing;
    initialiser->inputManager = pipeline.input;
    // Assigned only when a wall was built; otherwise the initialiser keeps its own initial value.
    if (built.wall != nullptr) initialiser->wallController = built.wall;
    built.initialiser = initialiser;
    return built;
}

// Nothing is built here: the callback runs Build when the scene manager calls for the scene, and
// drops the returned pointers. Code that needs them calls Build itself.
void SimulationScene::Register() {
    engine::SceneManager::RegisterScene(SceneName, [](engine::Scene) { Build(); });
}

}  // namespace scenes
