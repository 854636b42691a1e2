/*
 * Assembles the match scene in one pass: each part's shipped data is read, a builder turns it into
 * objects, and the pointers that come back are handed to parts built later. The order follows
 * those hand-overs: goal before kick spots, spots before wall, HUD canvas before shot pipeline and
 * camera rig, and the kick controller, timer and initialiser at the end. The loads that report a
 * reason share one error string, and Loaded logs it straight away with the part's name. Optional
 * parts stay null when their data is unreadable, and the code after them carries that null along
 * or tests it.
 */
#include "scenes/GameScene.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "frame/performance/FlagContainer.h"
#include "frame/sound/SoundsConfig.h"
#include "frame/ui/NotifyEnterGameScene.h"
#include "frame/ui/ScreenDeclarations.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/config/ConfigMain.h"
#include "match/config/ConfigReader.h"
#include "match/field/AttackerBehaviourBot.h"
#include "match/field/AttackerBehaviourPlayer.h"
#include "match/field/AttackerContainer.h"
#include "match/field/GateVariant.h"
#include "match/field/GatesController.h"
#include "match/field/KickPositionController.h"
#include "match/field/WallController.h"
#include "match/freekicks/KickControllerFreeKicks.h"
#include "match/freekicks/KickTimer.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/keeper/GoalkeeperMinigame.h"
#include "match/model/GameplayEventsController.h"
#include "match/model/PlayerData.h"
#include "match/presentation/CameraController.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/PreciseIndicator.h"
#include "match/presentation/ShotPowerWorldIndicator.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGameUIPanel.h"
#include "scenes/BallBuilder.h"
#include "scenes/CharacterStage.h"
#include "scenes/GoalBuilder.h"
#include "scenes/GoalKeeperBuilder.h"
#include "scenes/KickPositionsBuilder.h"
#include "scenes/MatchCameraRigBuilder.h"
#include "scenes/MatchHudBuilder.h"
#include "scenes/MatchScreensBuilder.h"
#include "scenes/MatchSoundBuilder.h"
#include "scenes/SceneBuildHelpers.h"
#include "scenes/ShotPipelineBuilder.h"
#include "scenes/StandInBallGearModels.h"
#include "scenes/TournamentTemplates.h"
#include "scenes/WallBuilder.h"

namespace scenes {

// Both ends of the range are accepted: 0 and 100 pass, while 101 or -1 rejects the whole record,
// not just that stat. On failure the caller gets nullopt and finds the reason in error.
std::optional<GameSceneData> GameSceneData::FromJson(const nlohmann::json& document, std::string& error) {
    error.clear();
    GameSceneData d;
    ConfigReader reader(document, "GameScene", error);
    reader.Object("introStats", [&d](ConfigReader& r) {
        r.Int("power", d.introPower).Int("accuracy", d.introAccuracy).Int("curvature", d.introCurvature);
    });
    // Asked before the range check, so a document the reader rejects is reported as such and its
    // half-read numbers are never judged.
    if (!reader.Finish()) return std::nullopt;
    for (const std::int32_t stat : {d.introPower, d.introAccuracy, d.introCurvature}) {
        if (stat < 0 || stat > 100) {
            error = "GameScene.introStats: a stat lies in 0..100";
            return std::nullopt;
        }
    }
    return d;
}

// Supplies only the parse step to the shared asset loader, so the shipped file goes through the
// same range check as a document passed to FromJson directly.
std::optional<GameSceneData> GameSceneData::LoadShipped(std::string& error) {
    return ConfigReader::LoadShippedAsset<GameSceneData>(
        DefaultPath, "GameScene", error,
        [](const nlohmann::json& document, std::string& reason) { return FromJson(document, reason); });
}

namespace {

using engine::GameObject;

// Returns the optional untouched, so the caller chooses the fallback: value_or with defaults, or
// an if that skips the part. Callers run the load inside the first argument. As error is a
// reference read in the body, it holds that load's reason whichever argument is evaluated first; a
// string taken by value could be copied before the load had written to it.
template <class T>
std::optional<T> Loaded(std::optional<T> data, const char* what, const std::string& error) {
    if (!data) engine::Log::Error(std::string("Game scene: the ") + what + " cannot be read: " + error);
    return data;
}

// One side's attacker: its behaviour and the container its model stands in.
template <class Attacker>
Attacker* BuildAttacker(const char* name, std::shared_ptr<const ConfigMain> config,
                        AttackerContainer*& container) {
    GameObject* root = GameObject::Create(name);
    auto* attacker = root->AddComponent<Attacker>();
    attacker->config = std::move(config);
    container = root->AddComponent<AttackerContainer>();
    // A child of the attacker's own object, so a model placed under it moves with the attacker.
    container->modelRoot = GameObject::Create("ModelRoot", root->transform())->transform();
    return attacker;
}

// The centre of the goal that will be in play: the controller's first goal (a scene being built has not
// woken its objects yet, so the controller has not put one in play).
engine::Transform* GoalCentre(const GatesController* gates) {
    if (gates == nullptr) return nullptr;
    if (engine::Transform* centre = gates->Center()) return centre;
    // Empty references are passed over and the first real variant decides: with the list {empty,
    // B, C} the result is B's centre. C is not tried, even if B's centre is null.
    for (const engine::Ref<GateVariant>& variant : gates->availableGateVariantsList)
        if (const GateVariant* goal = variant.Get()) return goal->Center();
    return nullptr;
}

// The world a player must see in each phase: the intro's pans show the player with the ball, the opponent,
// and the keeper in his goal; the player's turn shows the kicker, the ball, the keeper and the goal; the
// opponent's turn (the keeper's view) the opponent, the ball and the goal.
void DeclareMatchSights(const CameraController* cameras, GameObject* player, GameObject* bot,
                        GameObject* keeper, GameObject* ball, GameObject* goal) {
    if (cameras == nullptr) return;
    struct Sight {
        engine::VirtualCamera* phase;
        const char* what;
        GameObject* object;
    };
    // One row per pair of phase and object, so an object needed in several phases is repeated: the
    // ball has a row for the user pan, the user camera and the opponent camera. An object may be
    // null here when its part was not built.
    const Sight sights[] = {
        {cameras->userPanCamera.Get(), "kicker", player},
        {cameras->userPanCamera.Get(), "ball", ball},
        {cameras->opponentPanCamera.Get(), "opponent", bot},
        {cameras->goalKeeperPanCamera.Get(), "keeper", keeper},
        {cameras->goalKeeperPanCamera.Get(), "goal", goal},
        {cameras->userCamera.Get(), "kicker", player},
        {cameras->userCamera.Get(), "ball", ball},
        {cameras->userCamera.Get(), "keeper", keeper},
        {cameras->userCamera.Get(), "goal", goal},
        {cameras->opponentCamera.Get(), "opponent", bot},
        {cameras->opponentCamera.Get(), "ball", ball},
        {cameras->opponentCamera.Get(), "goal", goal},
    };
    for (const Sight& sight : sights) ScreenDeclarations::MustSee(sight.phase, sight.what, sight.object);
}

}  // namespace

void BuildGameScene() {
    MatchLayers::RegisterLayerNames();
    std::string error;
    const std::optional<ConfigMain> loadedConfig =
        Loaded(ConfigMain::LoadShipped(error), "match configuration", error);
    // A failed load still gives a usable pointer, to a configuration with default values. The HUD,
    // shot pipeline, attackers, camera rig, kick controller and timer are all handed this one
    // const instance, so a number cannot differ between them.
    const auto config = std::make_shared<const ConfigMain>(loadedConfig.value_or(ConfigMain{}));
    const GameSceneData sceneData =
        Loaded(GameSceneData::LoadShipped(error), "game scene data", error).value_or(GameSceneData{});

    // The camera the lines are cast through; the camera rig's brain moves it.
    GameObject* cameraObject = build::MainCamera();
    auto* camera = cameraObject->AddComponent<engine::Camera>();

    auto* events = GameObject::Create("GameplayEvents")->AddComponent<GameplayEventsController>();
    (void)events;
    GameObject::Create("GameSceneNotifier")->AddComponent<NotifyEnterGameScene>();
    GameObject::Create("Flags")->AddComponent<FlagContainer>();
    // The end-of-match screens show the players through it; no menu character here.
    BuildCharacterStage(false);

    // The field.
    GatesController* gates = nullptr;
    // Without goal data gates stays null, and GoalCentre then passes null to the kick spots and
    // the camera rig.
    if (auto goal = Loaded(GoalBuilder::LoadShipped(error), "goal", error)) gates = GoalBuilder::Build(*goal);
    GoalBuilder::BuildPitch();
    // Kept in a variable because the kick controller needs the radius again further down. Unlike
    // the goal, the ball falls back to default data and is still built.
    BallBuilder::Data ballData =
        Loaded(BallBuilder::LoadShipped(error), "ball", error).value_or(BallBuilder::Data{});
    BallController* ball = BallBuilder::Build(ballData, std::make_shared<StandInBallGearModels>());
    KickPositionController* positions = nullptr;
    WallController* wall = nullptr;
    WallLayoutsContainer::List layouts;
    // The load has two results: the spots as its return value and the wall layouts through its
    // first argument. Both are used only when the load succeeds.
    if (auto spots = Loaded(KickPositionsBuilder::LoadShipped(layouts, error), "kick positions", error))
        positions = KickPositionsBuilder::Build(*spots, layouts, GoalCentre(gates));
    // The load runs before the condition is tested, so an unreadable wall file is logged even when
    // there are no kick positions. The wall itself needs both, as its builder takes the positions.
    if (auto wallData = Loaded(WallBuilder::LoadShipped(error), "wall", error); wallData && positions)
        wall = WallBuilder::Build(*wallData, positions);

    // The goalkeeper.
    GoalKeeperController* keeper = nullptr;
    if (auto keeperData = Loaded(GoalKeeperBuilder::LoadShipped(error), "goalkeeper", error))
        keeper = GoalKeeperBuilder::Build(*keeperData);
    // Skills are loaded and built whether or not there is a keeper. Loaded covers a failed read
    // only; a failed build shows as a null manager and is logged separately.
    if (auto skills = Loaded(GoalKeeperBuilder::LoadShippedSkills(error), "goalkeeper skills", error))
        if (GoalKeeperBuilder::BuildSkillsManager(*skills, error) == nullptr)
            engine::Log::Error("Game scene: the goalkeeper skills cannot be built: " + error);

    // Sound.
    if (auto sound = Loaded(MatchSoundBuilder::LoadShipped(error), "match sound", error)) {
        // The table comes without a reason for failure. When it is missing, the sound objects are
        // still built and receive a null table.
        std::optional<SoundsConfig> table = SoundsConfig::LoadShipped();
        MatchSoundBuilder::Build(*sound,
                                 table ? std::make_shared<const SoundsConfig>(std::move(*table)) : nullptr);
    }

    // The HUD: the container, the in-game panel and its widgets.
    GameObject* canvasObject = build::ScreenCanvas("MatchUI");
    engine::Transform* canvas = canvasObject->transform();
    GameplayUIContainer* hud = MatchHudBuilder::Build(config, canvasObject);
    // Null both when the HUD was not built and when it has no top bar, so the camera rig call
    // below tests the panel before reaching for its canvas or container.
    InGameUIPanel* panel = hud ? hud->topBar.Get() : nullptr;
    if (hud) BuildMatchScreens(*hud, canvas);
    if (hud) BuildTournamentMatchPopups(*hud, canvas);

    // The shot pipeline and both attackers.
    std::optional<ShotPipelineBuilder::Data> pipelineData =
        Loaded(ShotPipelineBuilder::LoadShipped(error), "shot pipeline", error);
    // Built from defaults if the data cannot be read, because the player, kick controller, timer
    // and initialiser below all take pieces of it.
    const ShotPipelineBuilder::Built pipeline =
        ShotPipelineBuilder::Build(pipelineData.value_or(ShotPipelineBuilder::Data{}), config, canvas);
    AttackerContainer* playerContainer = nullptr;
    AttackerContainer* botContainer = nullptr;
    auto* player = BuildAttacker<AttackerBehaviourPlayer>("PlayerAttacker", config, playerContainer);
    player->lineDrawingController = pipeline.lineDrawing;
    player->introStats = {{PlayerData::CharacterStatEnum::Power, sceneData.introPower},
                          {PlayerData::CharacterStatEnum::Accuracy, sceneData.introAccuracy},
                          {PlayerData::CharacterStatEnum::Curvature, sceneData.introCurvature}};
    auto* bot = BuildAttacker<AttackerBehaviourBot>("BotAttacker", config, botContainer);
    bot->wallController = wall;

    // Created before the camera rig, whose builder writes the skip hint's label into it.
    auto* intro = GameObject::Create("Intro")->AddComponent<IntroController>();
    // With no panel the rig gets a null canvas for its labels, and the power bar hangs from the
    // match canvas instead of the panel's container.
    const MatchCameraRigBuilder::Built rig = MatchCameraRigBuilder::Build(
        Loaded(MatchCameraRigBuilder::LoadShipped(error), "camera rig", error)
            .value_or(MatchCameraRigBuilder::Data{}),
        camera, GoalCentre(gates), panel ? panel->canvas.Get() : nullptr,
        panel && panel->container ? panel->container->transform() : canvas, config, intro);
    // Runs after the rig is built because the declarations are keyed by the rig's cameras.
    DeclareMatchSights(rig.cameras, player->gameObject(), bot->gameObject(),
                       keeper ? keeper->gameObject() : nullptr, ball ? ball->gameObject() : nullptr,
                       gates ? gates->gameObject() : nullptr);
    PreciseIndicator* marker = rig.marker;
    ShotPowerWorldIndicator* power = rig.speed;

    GameObject* controllerObject = GameObject::Create("KickController");
    // The object is off while the fields are filled, so the controller cannot wake with only some
    // of them set. The timer and the initialiser below follow the same pattern; a new field has to
    // be assigned before the SetActive(true) that ends its block.
    controllerObject->SetActive(false);
    auto* kick = controllerObject->AddComponent<KickControllerFreeKicks>();
    kick->config = config;
    kick->mainCamera = camera;
    kick->activeBehaviours = {player, bot};
    kick->layerMaskGates = MatchLayers::MaskOf(MatchLayers::GoalAimSurface);
    kick->indicator = pipeline.indicator;
    kick->preciseIndicator = marker;
    kick->powerIndicator = power;
    kick->inputPanel = pipeline.input;
    // The same value the ball was built from, defaults included, so the controller and the ball
    // agree on its size.
    kick->ballRadius = ballData.radius;
    // This and the wall below may be null if their data could not be read.
    kick->kickPositionController = positions;
    kick->wallController = wall;
    kick->playerWorldContainer = playerContainer;
    kick->botWorldContainer = botContainer;
    controllerObject->SetActive(true);

    GameObject* timerObject = GameObject::Create("KickTimer");
    timerObject->SetActive(false);
    auto* timer = timerObject->AddComponent<KickTimer>();
    timer->config = config;
    // The same input object that the kick controller and the initialiser hold, so all three work
    // with one source of input.
    timer->inputManager = pipeline.input;
    timerObject->SetActive(true);

    // Comes last because it refers to the finished kick controller, line drawing, input and wall.
    GameObject* initialiserObject = GameObject::Create("Initialiser");
    initialiserObject->SetActive(false);
    auto* initialiser = initialiserObject->AddComponent<Initialiser>();
    initialiser->activeKickController = kick;
    initialiser->lineDrawingController = pipeline.lineDrawing;
    initialiser->inputManager = pipeline.input;
    // With no wall the field keeps the value it was constructed with.
    if (wall != nullptr) initialiser->wallController = wall;
    initialiserObject->SetActive(true);
}

}  // namespace scenes
