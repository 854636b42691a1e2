/*
 * Assembles the four minigame scenes in code. Build first creates what the modes share: the
 * camera, goal, ball, shot pipeline, panels, tutorial and attacker. It then adds the one kick
 * controller that fits the mode, along with its level data, and connects the shared parts to it
 * through the base class. The order matters because later parts are given pointers to earlier
 * ones. Data that fails to load is replaced by defaults or left out, and the building carries on.
 */
#include "scenes/minigames/MinigameScenes.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/localization/LocalizedText.h"
#include "frame/ui/NotifyEnterGameScene.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/config/ConfigMain.h"
#include "match/field/AttackerBehaviourPlayer.h"
#include "match/field/AttackerContainer.h"
#include "match/field/GatesController.h"
#include "match/presentation/CameraController.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/PreciseIndicator.h"
#include "match/presentation/ShotPowerWorldIndicator.h"
#include "minigames/ForcefieldPowerRepeler.h"
#include "minigames/KickControllerJustShooting.h"
#include "minigames/KickTimerMinigame.h"
#include "minigames/MinigameFeedbackContainer.h"
#include "minigames/MinigameFtueContainer.h"
#include "minigames/MinigameFtuePanel.h"
#include "minigames/TargetBallExplosionOnGoal.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/KickPositionsBuilder.h"
#include "scenes/match/ShotPipelineBuilder.h"
#include "scenes/match/StandInBallGearModels.h"
#include "scenes/menus/home/CharacterStage.h"
#include "scenes/minigames/MinigameLevelsBuilder.h"
#include "scenes/minigames/MinigameUiTemplates.h"

namespace scenes {
namespace {

using engine::GameObject;
using Mode = MinigameScenes::Mode;

// The result is never null: a refused configuration is logged and a default one takes its place,
// so the code below can use the pointer unchecked.
std::shared_ptr<const ConfigMain> LoadConfig() {
    std::string error;
    std::optional<ConfigMain> config = ConfigMain::LoadShipped(error);
    if (!config) engine::Log::Error("Minigame scene: the match configuration was refused: " + error);
    return std::make_shared<const ConfigMain>(config.value_or(ConfigMain{}));
}

// Creates a banner with empty text and switches it off, so it stays out of sight until something
// activates it. The label fills the whole banner.
ShotResultMessageContainer* AddBanner(engine::Transform* parent, const std::string& name, float y) {
    GameObject* go = build::Node(name, parent, {900.0f, 200.0f}, {0.0f, y});
    auto* banner = go->AddComponent<ShotResultMessageContainer>();
    banner->textRef = build::AddLabel(go->transform(), "Text", "", {900.0f, 200.0f}, {}, 64.0f);
    go->SetActive(false);
    return banner;
}

void RegisterIntroPanelTemplate() {
    // All modes use the same template, so when a second minigame scene is built the first
    // registration is kept.
    if (engine::Templates::IsRegistered(MinigameScenes::IntroPanelTemplate)) return;
    engine::Templates::Register(MinigameScenes::IntroPanelTemplate, [](GameObject& root) {
        engine::RectTransform::Ensure(&root);
        auto* panel = root.AddComponent<MinigameFtuePanel>();
        panel->panelType = MinigameFtueStep::Intro;
        GameObject* content = build::Stretched("Content", root.transform());
        // The label starts out empty; the LocalizedText added to the same object carries the key
        // for its text.
        build::AddLabel(content->transform(), "Text", "", {900.0f, 160.0f}, {0.0f, 200.0f}, 56.0f)
            ->gameObject()
            ->AddComponent<LocalizedText>()
            ->textId = "TUTORIAL_MATCH_SWIPE_TO_SHOOT";
        // The button's callback can outlive the panel. The Ref yields null once the panel is gone,
        // so a late press does nothing, where a plain pointer would dangle.
        const engine::Ref<MinigameFtuePanel> self(panel);
        build::AddButton(content->transform(), "Close", "OK", {300.0f, 120.0f}, {0.0f, -100.0f},
                         engine::Color{0.2f, 0.6f, 0.2f, 1.0f}, [self] {
                             if (MinigameFtuePanel* shown = self.Get()) shown->HidePanel();
                         });
        // Only the content is hidden. The panel component sits on the root, which stays active,
        // and shows or hides its container.
        content->SetActive(false);
        panel->container = content;
    });
}

// Returns the concrete type, so each case of the switch can fill the fields that only its
// controller has.
template <class Controller>
Controller* AddController(GameObject* object) {
    return object->AddComponent<Controller>();
}

}  // namespace

// The names double as the keys Register uses, so a scene has to be loaded by exactly these
// strings. The last return covers a value outside the enum.
const char* MinigameScenes::SceneName(Mode mode) {
    switch (mode) {
        case Mode::Curve:
            return "Minigame_Curve";
        case Mode::Power:
            return "Minigame_Power";
        case Mode::Targets:
            return "Minigame_Targets";
        case Mode::JustShooting:
            return "Minigame_JustShooting";
    }
    return "Minigame_JustShooting";
}

// The mode and the game mode do not always share a name: Curve maps to Minigame_GoalSize.
// JustShooting leaves the switch and takes the final return, as would a value outside the enum.
Online::Server::Models::GameModeType MinigameScenes::GameModeOf(Mode mode) {
    using Online::Server::Models::GameModeType;
    switch (mode) {
        case Mode::Curve:
            return GameModeType::Minigame_GoalSize;
        case Mode::Power:
            return GameModeType::Minigame_Power;
        case Mode::Targets:
            return GameModeType::Minigame_Targets;
        case Mode::JustShooting:
            break;
    }
    return GameModeType::Minigame_JustShooting;
}

MinigameScenes::Built MinigameScenes::Build(Mode mode) {
    Built built;
    // The builders below and the gate mask near the end work with named layers, so the names are
    // registered before anything else.
    MatchLayers::RegisterLayerNames();
    const std::shared_ptr<const ConfigMain> config = LoadConfig();
    std::string error;

    GameObject* cameraObject = build::MainCamera();
    built.camera = cameraObject->AddComponent<engine::Camera>();
    // The camera stands 6 behind the origin at height 4 and looks at a point 30 ahead at height
    // 1.2. That is a drop of 2.8 over 36, a downward tilt of about 4 degrees.
    built.camera->transform()->SetPosition({0.0f, 4.0f, -6.0f});
    built.camera->transform()->LookAt({0.0f, 1.2f, 30.0f});
    GameObject::Create("CameraRig")->AddComponent<CameraController>();
    GameObject::Create("GameSceneNotifier")->AddComponent<NotifyEnterGameScene>();
    GameObject::Create("Intro")->AddComponent<IntroController>();
    // The end screen shows the player through its versus camera; no menu character here.
    BuildCharacterStage(false);

    // Without goal data no gates are built and built.gates keeps its initial value, but the pitch
    // is still laid. The same optional is read again for the spots of the JustShooting mode.
    std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error);
    if (goal) built.gates = GoalBuilder::Build(*goal);
    GoalBuilder::BuildPitch();
    std::optional<BallBuilder::Data> ball = BallBuilder::LoadShipped(error);
    // The ball is always built; default data fills in when its own cannot be loaded.
    built.ball =
        BallBuilder::Build(ball.value_or(BallBuilder::Data{}), std::make_shared<StandInBallGearModels>());

    // The canvas comes before the shot pipeline, which is built with the canvas as its UI parent.
    GameObject* canvas = build::ScreenCanvas("MatchUI");
    std::optional<ShotPipelineBuilder::Data> pipelineData = ShotPipelineBuilder::LoadShipped(error);
    const ShotPipelineBuilder::Built pipeline = ShotPipelineBuilder::Build(
        pipelineData.value_or(ShotPipelineBuilder::Data{}), config, canvas->transform());
    built.input = pipeline.input;

    // Panels: the HUD (with the round timer of the targets minigame), the end screen and the pause menu.
    const MinigameUiTemplates::Built panels = MinigameUiTemplates::BuildMinigamePanels(
        canvas->transform(), canvas->GetComponent<engine::GraphicRaycaster>(), GameModeOf(mode));
    built.panels = panels.container;
    built.shotTimer = panels.timer;

    // The four banners share one position, so two shown at once would cover each other. AddBanner
    // leaves them all hidden.
    GameObject* feedbackObject = GameObject::Create("Feedback", canvas->transform());
    engine::RectTransform::Ensure(feedbackObject);
    auto* feedback = feedbackObject->AddComponent<MinigameFeedbackContainer>();
    feedback->awesomeMessage = AddBanner(feedbackObject->transform(), "Awesome", 300.0f);
    feedback->veryGoodMessage = AddBanner(feedbackObject->transform(), "VeryGood", 300.0f);
    feedback->goodMessage = AddBanner(feedbackObject->transform(), "Good", 300.0f);
    feedback->badMessage = AddBanner(feedbackObject->transform(), "Bad", 300.0f);
    built.feedback = feedback;

    // The tutorial container refers to the panel by its template key alone, so the template is
    // registered before the key is handed over.
    RegisterIntroPanelTemplate();
    GameObject* ftueObject = build::Stretched("Tutorial", canvas->transform());
    auto* ftue = ftueObject->AddComponent<MinigameFtueContainer>();
    ftue->panelPrefabs = {IntroPanelTemplate};
    built.ftue = ftue;

    // The behaviour and the container sit on one object, and the player's model has a child of its
    // own as its root. Both components are passed to the controller further down.
    GameObject* attackerObject = GameObject::Create("PlayerAttacker");
    auto* attacker = attackerObject->AddComponent<AttackerBehaviourPlayer>();
    attacker->config = config;
    attacker->lineDrawingController = pipeline.lineDrawing;
    auto* container = attackerObject->AddComponent<AttackerContainer>();
    container->modelRoot = GameObject::Create("ModelRoot", attackerObject->transform())->transform();
    auto* marker = GameObject::Create("PreciseIndicator")->AddComponent<PreciseIndicator>();
    auto* speed = GameObject::Create("ShotSpeed")->AddComponent<ShotPowerWorldIndicator>();

    GameObject* controllerObject = GameObject::Create("KickController");
    // Each case has to assign this pointer, because the wiring after the switch uses it without a
    // null check. A new mode needs a case that does the same.
    KickControllerMinigameBase* controller = nullptr;
    switch (mode) {
        case Mode::Curve: {
            auto* curve = AddController<KickControllerMinigameCurve>(controllerObject);
            // If the levels are refused, the controller is still created and its list stays as it
            // was. The Power and Targets cases work the same way.
            if (auto levels = MinigameLevelsBuilder::LoadShippedCurve(error))
                curve->allLevels = MinigameLevelsBuilder::BuildCurve(*levels);
            controller = curve;
            break;
        }
        case Mode::Power: {
            auto* power = AddController<KickControllerMinigamePower>(controllerObject);
            // The configuration goes along because each power level keeps a share of its kick
            // settings.
            if (auto levels = MinigameLevelsBuilder::LoadShippedPower(error))
                power->allLevels = MinigameLevelsBuilder::BuildPower(*levels, config);
            // This label and the force field's label below are both 100 high and are placed at 800
            // and 700, so they stack without overlapping.
            power->speedRequirementField = build::AddLabel(canvas->transform(), "SpeedRequirement", "",
                                                           {600.0f, 100.0f}, {0.0f, 800.0f});
            GameObject* fieldObject = GameObject::Create("ForceField");
            // There is one force field for the scene, not one per level; the threshold that
            // differs by tier sits on the level elements.
            auto* field = fieldObject->AddComponent<ForcefieldPowerRepeler>();
            field->animator = fieldObject->AddComponent<engine::Animator>();
            field->animator->SetRuntimeAnimatorController(
                MinigameLevelsBuilder::ForceFieldAnimatorController());
            field->visuals = GameObject::Create("Visuals", fieldObject->transform());
            field->speedRequirementTextRef =
                build::AddLabel(canvas->transform(), "ForceFieldLabel", "", {600.0f, 100.0f}, {0.0f, 700.0f});
            power->forceField = field;
            controller = power;
            break;
        }
        case Mode::Targets: {
            auto* targets = AddController<KickControllerMinigameTargets>(controllerObject);
            if (auto levels = MinigameLevelsBuilder::LoadShippedTargets(error))
                targets->allLevels = MinigameLevelsBuilder::BuildTargets(*levels);
            // The timer gets the same input object as the controller and the initialiser, so all
            // three work on one source of input.
            auto* timer = GameObject::Create("KickTimer")->AddComponent<KickTimerMinigame>();
            timer->inputManager = pipeline.input;
            built.timer = timer;
            GameObject* effects = GameObject::Create("TargetEffects");
            auto* explosion = effects->AddComponent<TargetBallExplosionOnGoal>();
            // Each of the two goal results gets a particle system of its own, switched off at
            // first, so the two effects can be set apart. No other result has an entry here.
            for (auto type : {Online::Server::Models::ShotResult::Goal,
                              Online::Server::Models::ShotResult::AmazingGoal}) {
                GameObject* particles = GameObject::Create("Explosion", effects->transform());
                particles->SetActive(false);
                TargetBallExplosionOnGoal::GoalScoredEffects effect;
                effect.goalType = type;
                effect.explosion = particles->AddComponent<engine::ParticleSystem>();
                explosion->goalScoredEffectsList.push_back(effect);
            }
            controller = targets;
            break;
        }
        case Mode::JustShooting: {
            auto* shooting = AddController<KickControllerJustShooting>(controllerObject);
            WallLayoutsContainer::List layouts;
            // The loader also fills the wall layouts, and Build needs them together with the
            // spots, so the same list is passed to both calls.
            std::optional<KickPositionsBuilder::Data> spots =
                KickPositionsBuilder::LoadShipped(layouts, error);
            // The spots are measured from the goal's centre, which the goal only finds when it wakes.
            GameObject* centre = GameObject::Create("GoalCentreForSpots");
            // The centre comes from the goal's data when it was loaded and is otherwise 30 ahead
            // of the origin, the depth the camera looks at.
            centre->transform()->SetPosition(goal ? goal->center : engine::Vector3{0.0f, 0.0f, 30.0f});
            if (spots)
                shooting->kickPositionController =
                    KickPositionsBuilder::Build(*spots, layouts, centre->transform());
            controller = shooting;
            break;
        }
    }
    // These fields belong to the base class, so they are set once for all modes. This has to
    // follow the switch, which creates the controller.
    controller->config = config;
    controller->mainCamera = built.camera;
    controller->activeBehaviours = {attacker};
    // The mask holds just the layer of the goal's aim surface, so walls, hoops and score boxes on
    // other layers do not count as the gates.
    controller->layerMaskGates = MatchLayers::MaskOf(MatchLayers::GoalAimSurface);
    controller->indicator = pipeline.indicator;
    controller->preciseIndicator = marker;
    controller->powerIndicator = speed;
    controller->inputPanel = pipeline.input;
    controller->playerWorldContainer = container;
    built.controller = controller;

    // Comes after the controller, the line drawing and the input because it is given all three.
    // Its input is the object the controller already has as its inputPanel.
    auto* initialiser = GameObject::Create("Initialiser")->AddComponent<Initialiser>();
    initialiser->activeKickController = controller;
    initialiser->lineDrawingController = pipeline.lineDrawing;
    initialiser->inputManager = pipeline.input;
    built.initialiser = initialiser;
    // The panels draw over the banners, the tutorial and the mode's labels: the end screen and the pause menu
    // cover the whole game.
    built.panels->transform()->SetAsLastSibling();
    return built;
}

// Only stores a build function under each scene name; nothing is created until the scene manager
// calls it. It therefore has to run before one of these scenes is loaded by name.
void MinigameScenes::Register() {
    // The mode is captured by value because the loop variable is gone by the time a scene loads.
    // The Built result is dropped here; it serves code that calls Build directly.
    for (Mode mode : {Mode::Curve, Mode::Power, Mode::Targets, Mode::JustShooting})
        engine::SceneManager::RegisterScene(SceneName(mode), [mode](engine::Scene) { Build(mode); });
}

}  // namespace scenes
