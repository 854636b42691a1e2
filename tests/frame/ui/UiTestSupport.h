/*
 * Builds a small UI scene for panel, overlay and popup tests and records what happens in it as
 * text. The fixture owns one log; its panels, its container, the container's opened event and two
 * global callbacks all append to it, so a test can compare a single list that also shows the order
 * between them. A test adds its panels and overlays, drives the container, steps frames and then
 * takes the log. Entries end in a colon and the panel's enum number.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/UIContainerOverlay.h"
#include "frame/ui/UIInputBlocker.h"
#include "frame/ui/UIPanelAnimation.h"
#include "scenes/kit/UiTemplates.h"
#include "support/UiBuild.h"

namespace uitest {

// The enum's number stands in for a name, so a test builds its expected entries with this helper
// too, as in "Init:" + Id(panel).
inline std::string Id(UIPanel panel) {
    return std::to_string(static_cast<int>(panel));
}

using test_support::BuildScope;

// A panel that writes every hook it receives into a shared log.
class LoggingPanel : public BaseUIPanel {
public:
    // Borrowed, not owned. While it is null the hooks still run but leave no entry.
    std::vector<std::string>* log = nullptr;
    // The options of the latest Init only; a second Init overwrites them.
    UIPanelOptionsPtr lastOptions;

    void InAnimationFinished() override { Write("InFinished"); }
    void OutAnimationFinished() override { Write("OutFinished"); }
    void Init(UIPanelOptionsPtr options) override {
        lastOptions = options;
        Write("Init");
    }
    void Cleanup() override { Write("Cleanup"); }
    void Reset() override { Write("Reset"); }
    void EscapeButtonAction() override { Write("Escape"); }
    void OnPanelClosed() override { Write("OnPanelClosed"); }
    void OnPanelAboveClosed(BaseUIPanel* previous) override {
        // Two ids can appear in one entry: the panel that closed in the brackets, and after the
        // colon the panel that was told. A null previous is written as "none".
        Write("AboveClosed(" + (previous ? Id(previous->myPanelType) : std::string("none")) + ")");
    }

private:
    void Write(const std::string& what) {
        if (log) log->push_back(what + ":" + Id(myPanelType));
    }
};

// Looks panels up in a plain map, so a test decides which ids exist. The override of GetPanel
// would hide base overloads of the same name, and the using-declaration keeps those callable.
class TestContainer : public BaseUIContainer {
public:
    using BaseUIContainer::GetPanel;

    std::map<UIPanel, engine::Ref<BaseUIPanel>> panels;
    std::vector<std::string>* log = nullptr;

    BaseUIPanel* GetPanel(UIPanel panel) override {
        auto it = panels.find(panel);
        // find is used rather than operator[], so asking for an id that was never added gives null
        // and leaves no empty entry behind.
        return it == panels.end() ? nullptr : it->second.Get();
    }

protected:
    void AfterShowPanel(UIPanel panel) override { Write("AfterShow", panel); }
    void AfterClosePanel(UIPanel panel) override { Write("AfterClose", panel); }
    void AfterClosePanelAnimation(UIPanel panel) override { Write("AfterCloseAnimation", panel); }

private:
    void Write(const char* what, UIPanel panel) {
        if (log) log->push_back(std::string(what) + ":" + Id(panel));
    }
};

struct PanelSetup {
    UIPanel id = UIPanel::ShopMenu;
    bool animated = true;
    UIPanelAnimation::AnimationType type = UIPanelAnimation::AnimationType::BottomTop;
    bool overlay = false;
    bool closeOnOverlayClick = true;
    bool mainScreen = true;
    // Set it to nest the panel somewhere other than beside the overlays.
    engine::Transform* parent = nullptr;  // the panels' parent when null
};

// A scene UI: canvas 1080 x 1920, a test container with its input blocker, and a "Panels" parent under which
// panels and overlays lie side by side. Frames are 0.05 s.
class UiWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    // The harness is a member and so already exists when this body creates its first object. The
    // build scope covers the wiring as well as the creation: the container has its scaler, overlay
    // parent and blocker before the scope closes.
    UiWorld() : harness(kFrame) {
        scenes::RegisterUiTemplates();
        BuildScope scope;
        ui = engine::GameObject::Create("UIRoot");
        ui->AddComponent<engine::Canvas>();
        auto* scaler = ui->AddComponent<engine::CanvasScaler>();
        raycaster = ui->AddComponent<engine::GraphicRaycaster>();
        container = ui->AddComponent<TestContainer>();
        container->canvasScaler = scaler;
        container->log = &log;
        panelsRoot = engine::GameObject::Create("Panels", ui->transform());
        engine::RectTransform::Ensure(panelsRoot)->SetRect({0, 0}, {1, 1}, {0, 0}, {0, 0});
        container->overlayContainer = panelsRoot->transform();
        engine::GameObject* blockerObject = engine::GameObject::Create("InputBlocker", ui->transform());
        blocker = blockerObject->AddComponent<UIInputBlocker>();
        blockerLayer = engine::GameObject::Create("BlockerLayer", blockerObject->transform());
        blockerLayer->AddComponent<engine::Image>();
        // The layer starts switched off, so a test that finds it active knows the blocker switched
        // it on.
        blockerLayer->SetActive(false);
        blocker->blocker = blockerLayer;
        blocker->raycasters.emplace_back(raycaster);
        container->inputBlocker = blocker;

        container->OnPanelOpened.AddListener(
            [this](UIPanel id, BaseUIPanel*) { log.push_back("ContainerOpened:" + Id(id)); });
        // Registered with this fixture as the key, because a lambda cannot be compared with
        // another one later; the destructor finds the entry again by that key.
        GlobalCallbacks::OnPanelOpened.Register(
            GenericVoidDelegate<BaseUIPanel*, UIPanelOptions*>::Callback::Keyed(
                this, [this](BaseUIPanel* p, UIPanelOptions*) {
                    log.push_back("GlobalOpened:" + Id(p->myPanelType));
                }));
        GlobalCallbacks::OnPanelClosed.Register(GenericVoidDelegate<UIPanel, BaseUIPanel*>::Callback::Keyed(
            this, [this](UIPanel id, BaseUIPanel*) { log.push_back("GlobalClosed:" + Id(id)); }));
    }

    ~UiWorld() override {
        // The global callbacks outlive the fixture and their lambdas hold its pointer, so they
        // must go before it does. Only the key matters here, which is why the callback bodies are
        // empty.
        GlobalCallbacks::OnPanelOpened.Unregister(
            GenericVoidDelegate<BaseUIPanel*, UIPanelOptions*>::Callback::Keyed(
                this, [](BaseUIPanel*, UIPanelOptions*) {}));
        GlobalCallbacks::OnPanelClosed.Unregister(
            GenericVoidDelegate<UIPanel, BaseUIPanel*>::Callback::Keyed(this, [](UIPanel, BaseUIPanel*) {}));
    }

    // Adds a panel and files it under its id. A second panel with the same id takes over the map
    // entry, while the first object stays in the scene.
    LoggingPanel* AddPanel(const PanelSetup& setup) {
        BuildScope scope;
        engine::Transform* parent = setup.parent ? setup.parent : panelsRoot->transform();
        engine::GameObject* go = engine::GameObject::Create("Panel" + Id(setup.id), parent);
        engine::RectTransform::Ensure(go)->SetRect({0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* panel = go->AddComponent<LoggingPanel>();
        panel->myPanelType = setup.id;
        panel->log = &log;
        panel->isMainScreenPanel = setup.mainScreen;
        panel->overlayOptions.showUIContainerOverlay = setup.overlay;
        panel->overlayOptions.closePanelOnOverlayClick = setup.closeOnOverlayClick;
        // The image and the animation sit on this 600 x 400 child, not on the panel's own object,
        // which keeps its own rectangle while the child is animated.
        engine::GameObject* root = engine::GameObject::Create("Container", go->transform());
        engine::RectTransform::Ensure(root)->SetSizeDelta({600, 400});
        root->AddComponent<engine::Image>();
        panel->container = root;
        // Without this the panel's animation list gets nothing from the helper, which is how a
        // test asks for a panel that opens and closes with no animation.
        if (setup.animated) {
            auto* animation = root->AddComponent<UIPanelAnimation>();
            animation->settings.animationType = setup.type;
            panel->animations.emplace_back(animation);
        }
        container->panels[setup.id] = panel;
        return panel;
    }

    // Overlays are appended to the container's list, so they keep the order in which the test
    // added them.
    UIContainerOverlay* AddOverlay(engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::Templates::Instantiate(scenes::kContainerOverlayTemplate,
                                                                parent ? parent : panelsRoot->transform());
        auto* overlay = go->GetComponent<UIContainerOverlay>();
        container->overlays.emplace_back(overlay);
        return overlay;
    }

    PopupFactory* AddFactory() {
        engine::GameObject* go = engine::Templates::Instantiate(scenes::kPopupFactoryTemplate);
        return go->GetComponent<PopupFactory>();
    }

    PopupQueueManager* AddQueue() {
        return engine::GameObject::Create("PopupQueueManager")->AddComponent<PopupQueueManager>();
    }

    void Step(int frames = 1) { harness.StepFrames(frames); }
    // Rounds to the nearest whole frame, which also absorbs float error in the division. 0.12 s is
    // 2.4 frames and steps 2; 0.02 s is 0.4 of a frame and steps none.
    void StepSeconds(float seconds) { harness.StepFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Returns the entries since the last call and leaves the log empty. The swap exchanges
    // contents only, so the pointers that panels and container hold to the log stay valid.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    // Declared ahead of the other members so that it is constructed first.
    engine::testing::Harness harness;
    std::vector<std::string> log;
    engine::GameObject* ui = nullptr;
    engine::GameObject* panelsRoot = nullptr;
    engine::GameObject* blockerLayer = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
    TestContainer* container = nullptr;
    UIInputBlocker* blocker = nullptr;
};

}  // namespace uitest
