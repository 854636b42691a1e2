/*
 * Builds a small UI scene entirely in code and registers its builder under a scene name. BuildDemo
 * registers the UI templates first, because the popup factory and the overlay are instantiated
 * from them by name. It then creates the managers, the canvas root with its DemoUIContainer, and
 * the panels. The container is wired up last, from the panels and the overlay created before it.
 * AddPanel gives each panel the same shape: a stretched outer object around a sized root.
 */
#include "scenes/kit/PanelsDemoScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/UIContainerOverlay.h"
#include "frame/ui/UIInputBlocker.h"
#include "frame/ui/UIPanelAnimation.h"
#include "scenes/kit/DemoUIContainer.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/kit/UiTemplates.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

namespace scenes {
namespace {

// The anchors sit on the parent's opposite corners with no extra offset or size, so the rectangle
// follows the parent when the canvas is resized.
GameObject* Stretched(const std::string& name, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform::Ensure(go)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return go;
}

// A panel object with its visible root and, when `animated`, one moving part on the root.
BaseUIPanel* AddPanel(engine::Transform* parent, const std::string& name, UIPanel id, engine::Vector2 size,
                      engine::Vector2 position, Color color, bool animated,
                      UIPanelAnimation::AnimationType type = UIPanelAnimation::AnimationType::BottomTop) {
    // Only the outer object stretches. The given size, position and colour go to the Container
    // child, which is also what the panel's container field points to.
    GameObject* go = Stretched(name, parent);
    auto* panel = go->AddComponent<BaseUIPanel>();
    panel->myPanelType = id;
    GameObject* root = GameObject::Create("Container", go->transform());
    RectTransform* rect = RectTransform::Ensure(root);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    root->AddComponent<engine::Image>()->SetColor(color);
    GameObject* title = GameObject::Create("Title", root->transform());
    RectTransform::Ensure(title)->SetSizeDelta({size.x - 40.0f, 80.0f});
    auto* label = title->AddComponent<engine::Label>();
    label->SetText(name);
    // The title lies over the root's image; without raycasts it does not take pointer hits meant
    // for the panel.
    label->SetRaycastTarget(false);
    panel->container = root;
    if (animated) {
        // The animation sits on the root, not on the stretched outer object, so the visible part
        // moves within a fixed frame. The type argument is read only here and has no effect on a
        // panel that is not animated.
        auto* animation = root->AddComponent<UIPanelAnimation>();
        animation->settings.animationType = type;
        panel->animations.emplace_back(animation);
    }
    return panel;
}

void BuildDemo(engine::Scene) {
    RegisterUiTemplates();

    // Persistent managers the panels and popups talk to (each keeps the first instance only).
    GameObject::Create("AnimationCurveHolder")->AddComponent<AnimationCurveHolder>();
    GameObject::Create("PopupQueueManager")->AddComponent<PopupQueueManager>();
    engine::Templates::Instantiate(kPopupFactoryTemplate);

    GameObject* ui = GameObject::Create("UIRoot");
    ui->AddComponent<engine::Canvas>();
    auto* scaler = ui->AddComponent<engine::CanvasScaler>();
    auto* raycaster = ui->AddComponent<engine::GraphicRaycaster>();
    auto* container = ui->AddComponent<DemoUIContainer>();
    container->canvasScaler = scaler;

    GameObject* panels = Stretched("Panels", ui->transform());
    BaseUIPanel* topBar = AddPanel(panels->transform(), "TopBar", UIPanel::TopBar, {1080.0f, 160.0f},
                                   {0.0f, 880.0f}, Color{0.1f, 0.1f, 0.2f, 1.0f}, false);
    BaseUIPanel* shop = AddPanel(panels->transform(), "ShopMenu", UIPanel::ShopMenu, {1080.0f, 1600.0f},
                                 {0.0f, -80.0f}, Color{0.2f, 0.3f, 0.5f, 1.0f}, true);
    // Instantiated after the shop and before the dialog, so that as a sibling it lies above the
    // shop and below the dialog. Moving this call would change what it dims.
    GameObject* overlay = engine::Templates::Instantiate(kContainerOverlayTemplate, panels->transform());
    BaseUIPanel* changeName = AddPanel(panels->transform(), "ChangeNamePopup", UIPanel::ChangeNamePopup,
                                       {700.0f, 420.0f}, {0.0f, 0.0f}, Color{0.3f, 0.2f, 0.4f, 1.0f}, true,
                                       UIPanelAnimation::AnimationType::Symmetrical);
    // Only the dialog asks for the overlay and its close button; the other two panels keep their
    // default options.
    changeName->overlayOptions.showUIContainerOverlay = true;
    changeName->overlayOptions.showOverlayBottomCloseButton = true;
    changeName->isMainScreenPanel = false;
    container->overlays.emplace_back(overlay->GetComponent<UIContainerOverlay>());
    container->overlayContainer = panels->transform();
    // Each key must match the id passed to AddPanel for that panel, and each starting panel listed
    // below needs an entry here.
    container->panels = {
        {UIPanel::TopBar, topBar}, {UIPanel::ShopMenu, shop}, {UIPanel::ChangeNamePopup, changeName}};
    container->startingPanels = {UIPanel::TopBar, UIPanel::ShopMenu, UIPanel::ChangeNamePopup};

    container->inputBlocker = build::InputBlocker(ui->transform(), raycaster);
}

}  // namespace

void RegisterPanelsDemoScene() {
    // Only hands the function over under its name; no object is created by this call.
    engine::SceneManager::RegisterScene(kPanelsDemoScene, BuildDemo);
}

}  // namespace scenes
