/*
 * Builds the main menu scene in code when the scene manager asks for it. BuildMenuScene first
 * registers the UI templates, then sets up the 3D stage with its cameras, then creates the canvas
 * and hangs the screens, bars and popups under it. Each piece is stored in a field of the one
 * MainMenuUIContainer on the canvas, which is how the rest of the menu reaches it. The order of
 * the calls matters twice: a template has to be registered before it is instantiated, and siblings
 * created later are drawn over earlier ones.
 */
#include "scenes/MenuScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "frame/ui/ScreenDeclarations.h"
#include "frame/ui/UIContainerOverlay.h"
#include "frame/ui/currency/CurrencyAnimationIcons.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "menus/shell/MainMenuCameraController.h"
#include "menus/shell/MainMenuLastGameResultPanel.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "menus/shell/NotifyEnterMainMenu.h"
#include "scenes/BattlePassTemplates.h"
#include "scenes/CharacterMenuTemplates.h"
#include "scenes/CharacterStage.h"
#include "scenes/CompetitionTemplates.h"
#include "scenes/DailyChallengeTemplates.h"
#include "scenes/DebugPanelTemplates.h"
#include "scenes/EconomyDetailsTemplates.h"
#include "scenes/EconomyTemplates.h"
#include "scenes/EventMenuTemplates.h"
#include "scenes/LoadingMatchTemplate.h"
#include "scenes/MenuTemplates.h"
#include "scenes/MinigameUiTemplates.h"
#include "scenes/MissionTemplates.h"
#include "scenes/SceneBuildHelpers.h"
#include "scenes/ShellTemplates.h"
#include "scenes/ShopTemplates.h"
#include "scenes/TournamentTemplates.h"
#include "scenes/UiTemplates.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace scenes {
namespace {

using build::PanelFrom;

// One camera view: an object holding the virtual camera of that view, off until the controller picks it.
GameObject* CameraView(const char* name, engine::Transform* parent, Vector3 position, float pitch) {
    GameObject* view = GameObject::Create(name, parent);
    view->transform()->SetLocalPosition(position);
    // The views sit at positive z, so the half turn about the vertical axis points them back
    // towards the origin; the pitch tilts each one a few degrees.
    view->transform()->SetLocalRotation(engine::Quaternion::Euler(pitch, 180.0f, 0.0f));
    view->AddComponent<engine::VirtualCamera>();
    view->SetActive(false);
    return view;
}

// The 3D side: the filming camera, the views it blends between, the background the character stands on and
// the bag the rewards reveal brings in from the side.
struct MenuStage {
    // Both pointers refer to scene objects that the struct does not own; BuildMenuScene uses them
    // to tell which object a screen has to show.
    GameObject* character = nullptr;
    GameObject* bag = nullptr;
};
// Creates the camera first, then one rig that holds the views, the background root and the bag, so
// the controller on the rig has its targets as children. Each target is handed over through a
// controller field, so a new view needs both a CameraView call and a field to hold it.
MenuStage BuildMenuStage() {
    GameObject* camera = build::MainCamera();
    camera->AddComponent<engine::Camera>()->SetFieldOfView(40.0f);
    // This blend applies when the active view changes: eased at both ends, with a length of 0.5.
    camera->AddComponent<engine::CameraBrain>()->SetDefaultBlend({engine::CameraBlendStyle::EaseInOut, 0.5f});

    GameObject* rig = GameObject::Create("MainMenuCamera");
    auto* controller = rig->AddComponent<MainMenuCameraController>();
    GameObject* views = GameObject::Create("CameraViews", rig->transform());
    controller->mainMenuCameraView = CameraView("MainMenuView", views->transform(), {0.0f, 1.4f, 5.5f}, 5.0f);
    controller->customizeCameraView =
        CameraView("CustomizeView", views->transform(), {0.8f, 1.2f, 4.0f}, 5.0f);
    controller->matchFoundCameraView =
        CameraView("MatchFoundView", views->transform(), {0.0f, 1.6f, 7.0f}, 8.0f);
    controller->bagCameraView = CameraView("BagView", views->transform(), {0.0f, 1.0f, 4.5f}, 2.0f);
    controller->simpleRewardCameraView =
        CameraView("SimpleRewardView", views->transform(), {0.0f, 1.2f, 5.0f}, 3.0f);
    GameObject* background = GameObject::Create("BackgroundRoot", rig->transform());
    controller->bgRootContainer = background->transform();
    GameObject* bag = GameObject::Create("BagContainer", rig->transform());
    // Placed in world space, unlike the views, because the resting x is given as a world
    // coordinate. It is the controller's own constant, so the place where the bag waits and the
    // place the controller knows cannot drift apart.
    bag->transform()->SetPosition({MainMenuCameraController::bagAwayWorldX, 0.8f, 0.0f});
    bag->SetActive(false);
    controller->bagContainer = bag->transform();

    // The values fill MenuStage in the order of its fields: the character first, then the bag.
    return {BuildCharacterStage(true), bag};
}

// Sets up the layer for currency icons that fly across the menu. The manager gets the icon list
// and the area to animate in, which is this object's own full-canvas rectangle.
void BuildCurrencyAnimations(engine::Transform* canvas) {
    GameObject* go = build::Stretched("CurrencyAnimations", canvas);
    auto* manager = go->AddComponent<CurrencyAnimationsManager>();
    auto* icons = go->AddComponent<CurrencyAnimationIcons>();
    // Each entry pairs a currency id with the name of its icon template, the shared prefix
    // followed by the id. RegisterFlyInIcon in the menu templates forms names the same way, so an
    // id spelled differently in the two places would find no icon.
    for (const char* id :
         {"Currency_Gold", "Currency_Gems", "Currency_Tournament_Ticket",
          MainMenuLastGameResultPanel::leaguePointsCurrencyId,
          MainMenuLastGameResultPanel::careerPointsCurrencyId, kDailyXpCurrency, kWeeklyXpCurrency})
        icons->iconPrefabs.push_back({id, std::string(kFlyInIconTemplatePrefix) + id});
    manager->icons = icons;
    manager->animationContainer = engine::RectTransform::Ensure(go);
}

// Fits BuildMenuScene to the callback the scene manager takes, which receives a scene and returns
// nothing; the returned container is dropped here.
void BuildMenu(engine::Scene) {
    BuildMenuScene();
}

}  // namespace

// Returns the container component, which lives on the canvas object and so belongs to the scene,
// not to the caller.
MainMenuUIContainer* BuildMenuScene() {
    // These calls come before anything else because PanelFrom and Instantiate below look templates
    // up by name. They run again each time the scene is built.
    RegisterUiTemplates();
    RegisterMenuTemplates();
    RegisterEconomyTemplates();
    RegisterCharacterMenuTemplates();
    RegisterCompetitionTemplates();
    RegisterShopTemplates();
    RegisterEconomyDetailsTemplates();
    RegisterDebugPanelTemplates();
    RegisterShellTemplates();
    RegisterMissionTemplates();
    RegisterTournamentTemplates();
    RegisterEventMenuTemplates();
    RegisterDailyChallengeTemplates();
    const MenuStage stage = BuildMenuStage();

    GameObject* canvas = build::ScreenCanvas("MenuUI");
    // The first child of the canvas, so it is drawn behind all that follows.
    build::AddPlainImage(build::Stretched("Backdrop", canvas->transform()), kMenuBackdropColor);
    auto* container = canvas->AddComponent<MainMenuUIContainer>();
    container->canvasScaler = canvas->GetComponent<engine::CanvasScaler>();

    // Panels and the overlay that dims behind popups lie side by side, the overlay below the popups.
    GameObject* panels = build::Stretched("Panels", canvas->transform());
    // The calls below also set the stacking: the shop screen is built before the top and bottom
    // bars, so the bars are drawn over it. Moving a line changes what covers what.
    container->overlayContainer = panels->transform();
    container->rightPanel = PanelFrom(kMainMenuRightPanelTemplate, panels->transform());
    container->belowTopBar = PanelFrom(kBelowTopBarTemplate, panels->transform());
    BuildShopScreen(*container, panels->transform());
    container->topBar = PanelFrom(kTopBarTemplate, panels->transform());
    container->bottomBar = PanelFrom(kBottomBarTemplate, panels->transform());
    container->mainMenuBagsPanel = PanelFrom(kBagsPanelTemplate, panels->transform());
    container->characterMenuMainPanel = PanelFrom(kCharacterMenuMainTemplate, panels->transform());
    container->characterMenuCharacterPanel = PanelFrom(kCharacterMenuCharacterTemplate, panels->transform());
    container->characterMenuGearPanel = PanelFrom(kGearListTemplate, panels->transform());
    BuildCompetitionPanels(*container, panels->transform());
    BuildMissionPanels(*container, panels->transform());
    BuildEventMenuPanel(*container, panels->transform());
    BuildDailyChallengePanels(*container, panels->transform());
    BuildBattlePassPanels(*container, panels->transform());
    MinigameUiTemplates::BuildMinigameLoadingPanel(*container, panels->transform());
    BuildLoadingMatchPanel(*container, panels->transform());
    // Instantiate may give null, in which case no overlay is recorded. Its place after the screens
    // and before the popups is what makes it dim the former and not the latter.
    if (GameObject* overlay = engine::Templates::Instantiate(kContainerOverlayTemplate, panels->transform()))
        container->overlays.emplace_back(overlay->GetComponent<UIContainerOverlay>());
    container->bagUnlockPopup = PanelFrom(kBagUnlockPopupTemplate, panels->transform());
    container->bagRewardsPopup = PanelFrom(kBagRewardsPopupTemplate, panels->transform());
    container->characterMenuGearPopup = PanelFrom(kGearPopupTemplate, panels->transform());
    container->dummyRewardedAdPopup = PanelFrom(kDummyRewardedAdPopupTemplate, panels->transform());
    BuildCompetitionPopups(*container, panels->transform());
    BuildTournamentPopups(*container, panels->transform());
    BuildDailyChallengePopups(*container, panels->transform());
    BuildShopPopups(*container, panels->transform());
    BuildEconomyDetailsPopups(*container, panels->transform());
    BuildDebugPanel(*container, panels->transform());
    BuildEconomyStage(*container);

    // A child of the canvas rather than of Panels, so the last-game card is drawn above the panels
    // and popups. The currency animations and the input blocker follow it and lie higher still.
    engine::Templates::Instantiate(kLastGameResultTemplate, canvas->transform());
    BuildCurrencyAnimations(canvas->transform());
    container->inputBlocker =
        build::InputBlocker(canvas->transform(), canvas->GetComponent<engine::GraphicRaycaster>());

    // Called late but given the Panels transform, so parts added there come after the popups and
    // yet stay beneath the last-game card and the flying icons.
    BuildShellMenuParts(*container, panels->transform());

    // The world a player must see: the character at home (the bag slots show only there) and on the
    // character screens, the bag in the rewards reveal.
    const auto whileOpen = [](const engine::Ref<BaseUIPanel>& panel) {
        // The panel's container stands for the open screen. A panel that was not created gives
        // null instead of being dereferenced.
        return panel ? panel->container.Get() : nullptr;
    };
    // The three screens share one character object, so each of them is registered with the same
    // target.
    for (const engine::Ref<BaseUIPanel>& screen :
         {container->mainMenuBagsPanel, container->characterMenuMainPanel,
          container->characterMenuCharacterPanel})
        ScreenDeclarations::MustSee(whileOpen(screen), "character", stage.character);
    ScreenDeclarations::MustSee(whileOpen(container->bagRewardsPopup), "bag", stage.bag);
    // Added last, when the panels and their links to the world are already in place.
    GameObject::Create("MenuNotifier")->AddComponent<NotifyEnterMainMenu>();
    return container;
}

// Stores the builder under the scene's name; the menu's objects are created when the builder is
// run.
void RegisterMenuScene() {
    engine::SceneManager::RegisterScene(kMenuScene, BuildMenu);
}

}  // namespace scenes
