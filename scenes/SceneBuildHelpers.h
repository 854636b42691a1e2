#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/sound/ButtonSound.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/ScreenDeclarations.h"
#include "frame/ui/UIInputBlocker.h"
#include "frame/ui/UIPanelAnimation.h"

// Helpers the game's own scene builders share: stretched and sized UI nodes, images, labels, buttons (with
// their click sound), bound clicks, a screen canvas and the main camera object.
namespace scenes::build {

// A panel made from its template under `parent`; null when the template is missing or holds no panel.
inline BaseUIPanel* PanelFrom(const char* templateName, engine::Transform* parent) {
    engine::GameObject* go = engine::Templates::Instantiate(templateName, parent);
    return go ? go->GetComponent<BaseUIPanel>() : nullptr;
}

inline engine::RectTransform* Rect(engine::GameObject* go) {
    return engine::RectTransform::Ensure(go);
}

// An image of the object's size; a null sprite leaves it plain.
inline engine::Image* AddImage(engine::GameObject* go, engine::Color color, const char* sprite = "ui/panel") {
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    const engine::Vector2 size = Rect(go)->sizeDelta();
    if (sprite != nullptr) image->SetSprite({sprite, size.x, size.y});
    return image;
}

// A plain shape of the object's size (a backdrop, a bar, a dimmer), declared one: it names no sprite on
// purpose.
inline engine::Image* AddPlainImage(engine::GameObject* go, engine::Color color) {
    ScreenDeclarations::PlainShape(go);
    return AddImage(go, color, nullptr);
}

// A click that calls the method while the component lives.
template <class T, auto Method>
std::function<void()> Bound(T* component) {
    engine::Ref<T> ref(component);
    return [ref] {
        if (T* target = ref.Get()) (target->*Method)();
    };
}

// The object's own image (if any) made the target of a button with a template-bound click.
inline engine::Button* Tappable(engine::GameObject* go, std::function<void()> click) {
    engine::Image* graphic = go->GetComponent<engine::Image>();
    if (graphic != nullptr) graphic->SetRaycastTarget(true);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(graphic);
    button->onClick.AddPersistentListener(std::move(click));
    return button;
}

inline engine::GameObject* Stretched(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Ensure(go)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return go;
}

inline engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                engine::Vector2 position = {}) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform* rect = engine::RectTransform::Ensure(go);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

inline engine::Label* AddLabel(engine::Transform* parent, const std::string& name, const std::string& text,
                               engine::Vector2 size, engine::Vector2 position, float fontSize = 40.0f) {
    engine::GameObject* go = Node(name, parent, size, position);
    auto* label = go->AddComponent<engine::Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::Label::Alignment::Center);
    label->SetRaycastTarget(false);
    return label;
}

// Rows stacked from the top, each at its own width and preferred height; the list grows with them.
inline void StackRowsVertically(engine::GameObject* list, float spacing) {
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    list->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
}

// Children side by side at their own sizes, centred; inactive ones leave no gap.
inline engine::HorizontalLayoutGroup* PlaceSideBySide(engine::GameObject* row, float spacing) {
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    return layout;
}

inline engine::Button* AddButton(engine::Transform* parent, const std::string& name,
                                 const std::string& caption, engine::Vector2 size, engine::Vector2 position,
                                 engine::Color color, std::function<void()> onClick) {
    engine::GameObject* go = Node(name, parent, size, position);
    engine::Image* background = AddPlainImage(go, color);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    if (onClick) button->onClick.AddListener(std::move(onClick));
    go->AddComponent<ButtonSound>();
    AddLabel(go->transform(), "Caption", caption, size, {});
    return button;
}

// A vertical scroll view on `view`: a masked viewport that takes the drags (tinted `viewportColor`) over a
// top-anchored content whose rows a vertical layout stacks from the top and whose height follows them.
struct ScrollList {
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;
};
inline ScrollList VerticalScrollList(engine::GameObject* view, const std::string& contentName, float spacing,
                                     engine::Color viewportColor) {
    engine::GameObject* viewport = Stretched("Viewport", view->transform());
    viewport->AddComponent<engine::RectMask2D>();
    AddPlainImage(viewport, viewportColor)->SetRaycastTarget(true);
    engine::GameObject* content = engine::GameObject::Create(contentName, viewport->transform());
    engine::RectTransform* rect = Rect(content);
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetViewport(Rect(viewport));
    scroll->SetContent(rect);
    return {scroll, content};
}

// The panel component on a full-screen `root`, named and typed.
template <class Panel>
Panel* PanelRoot(engine::GameObject& root, const char* name, UIPanel id) {
    root.SetName(name);
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<Panel>();
    panel->myPanelType = id;
    return panel;
}

// The panel's visible root: it takes the touches over its backdrop and animates in and out.
template <class Panel>
void AnimatedContainer(Panel* panel, engine::GameObject* container, engine::Color backdrop,
                       const char* sprite, UIPanelAnimation::AnimationType animationType) {
    // Without a sprite the backdrop is a plain shape.
    (sprite ? AddImage(container, backdrop, sprite) : AddPlainImage(container, backdrop))
        ->SetRaycastTarget(true);
    auto* animation = container->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = animationType;
    panel->animations.emplace_back(animation);
    panel->container = container;
}

// A full-screen menu panel on `root`: its visible root "Container" fades in and out over a backdrop that
// takes the touches. Returns the container.
template <class Panel>
engine::GameObject* ScreenPanel(engine::GameObject& root, const char* name, UIPanel id,
                                engine::Color backdrop, Panel*& panel) {
    panel = PanelRoot<Panel>(root, name, id);
    engine::GameObject* screen = Stretched("Container", root.transform());
    AnimatedContainer(panel, screen, backdrop, nullptr, UIPanelAnimation::AnimationType::Fade);
    return screen;
}

// A centred popup card of `size` over the dimming overlay, growing in and out. Returns the card.
template <class Panel>
engine::GameObject* PopupCard(engine::GameObject& root, const char* name, UIPanel id, engine::Vector2 size,
                              engine::Color backdrop, Panel*& panel) {
    panel = PanelRoot<Panel>(root, name, id);
    panel->overlayOptions.showUIContainerOverlay = true;
    engine::GameObject* card = Node("Container", root.transform(), size);
    AnimatedContainer(panel, card, backdrop, "ui/panel", UIPanelAnimation::AnimationType::Symmetrical);
    return card;
}

// The game's screens are laid out on 1080 x 1920 reference pixels; the canvas scales that to the screen
// and keeps all of it visible on any shape of window.
inline engine::CanvasScaler* AddReferenceScaler(engine::GameObject* canvas) {
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    return scaler;
}

// A screen canvas of 1080 x 1920 reference pixels with its hit test.
inline engine::GameObject* ScreenCanvas(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::Canvas>();
    AddReferenceScaler(root);
    root->AddComponent<engine::GraphicRaycaster>();
    return root;
}

// The layer that swallows touches while a panel animates. It sits on a canvas of its own, so it still
// swallows them while the scene canvas's hit test (`raycaster`) is switched off.
inline UIInputBlocker* InputBlocker(engine::Transform* parent, engine::GraphicRaycaster* raycaster) {
    engine::GameObject* go = engine::GameObject::Create("InputBlocker", parent);
    auto* blocker = go->AddComponent<UIInputBlocker>();
    engine::GameObject* layer = Stretched("BlockerLayer", go->transform());
    auto* layerCanvas = layer->AddComponent<engine::Canvas>();
    layerCanvas->SetOverrideSorting(true);
    layerCanvas->SetSortingOrder(40);
    layer->AddComponent<engine::GraphicRaycaster>();
    layer->AddComponent<engine::Image>()->SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    layer->SetActive(false);
    blocker->blocker = layer;
    blocker->raycasters.emplace_back(raycaster);
    return blocker;
}

// The scene's main camera; a soft reboot keeps it on while it clears the scene.
inline engine::GameObject* MainCamera() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    return camera;
}

}  // namespace scenes::build
