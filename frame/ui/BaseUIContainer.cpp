/*
 * Keeps the list of open panels in opening order, bottom first, and drives each panel's show and
 * close. An id goes through GetPanel to a panel object, which joins or leaves activePanels before
 * its animation starts, so queries such as IsOpen answer for the new state at once. Events that
 * mean "finished" are raised from the callback handed to the panel, while the overlay, the After
 * hooks and the popup queue are served before ShowPanel or ClosePanel returns. Panels are held as
 * weak references, so the code looks them up again after anything that may have destroyed them.
 */
#include "frame/ui/BaseUIContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/UIContainerOverlay.h"
#include "frame/ui/UIInputBlocker.h"
#include "frame/ui/UiLog.h"

void BaseUIContainer::OnAwake() {
    // Only the first overlay is asked. If it is gone, overlayContainer stays unset and
    // GetOverlayForPanel finds nothing for any panel.
    if (!overlayContainer && !overlays.empty())
        if (UIContainerOverlay* first = overlays.front().Get())
            overlayContainer = first->transform()->parent();
    UpdateCanvasSize();
}

// Measured anew each frame, so CanvasWidth and CanvasHeight follow a change of screen or canvas
// size.
void BaseUIContainer::LateUpdate() {
    UpdateCanvasSize();
}

void BaseUIContainer::UpdateCanvasSize() {
    engine::CanvasScaler* scaler = canvasScaler.Get();
    if (scaler == nullptr) {
        canvasSize = {engine::Device::ScreenWidth(), engine::Device::ScreenHeight()};
        return;
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(scaler->transform());
    if (rect == nullptr) {
        canvasSize = {engine::Device::ScreenWidth(), engine::Device::ScreenHeight()};
        return;
    }
    const engine::Rect r = rect->rect();
    // Rounded up, so a fractional canvas is never reported smaller than it is: a width of 1080.4
    // gives 1081.
    canvasSize = {static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
}

// Returns a fresh list in opening order without the destroyed panels. Callers may close panels
// while they walk it, because activePanels itself is not being iterated.
std::vector<BaseUIPanel*> BaseUIContainer::LivePanels() const {
    std::vector<BaseUIPanel*> live;
    for (const auto& ref : activePanels)
        if (BaseUIPanel* panel = ref.Get()) live.push_back(panel);
    return live;
}

void BaseUIContainer::ShowPanel(UIPanel panel) {
    ShowPanel(panel, nullptr, false);
}

void BaseUIContainer::ShowPanel(UIPanel panel, UIPanelOptionsPtr options, bool skipAnimation) {
    if (!IsPanelSupported(panel)) return;
    BaseUIPanel* panelObject = GetPanel(panel);
    if (panelObject == nullptr) return;
    // Destroyed panels leave the list here; the queries merely skip them.
    std::erase_if(activePanels, [](const engine::Ref<BaseUIPanel>& ref) { return !ref; });
    // Compares the object, not the id, so two ids that GetPanel maps to one panel cannot enter it
    // twice.
    for (const auto& ref : activePanels)
        if (ref.Get() == panelObject) return;
    activePanels.emplace_back(panelObject);
    UiLog::PanelOpened(panel);

    if (skipAnimation) {
        OnPanelOpened.Invoke(panel, panelObject);
        GlobalCallbacks::OnPanelOpened.NotifyAction(panelObject, options.get());
    } else {
        // Must come before DoInAnimation: a panel without animation parts runs the callback inside
        // that call, and an unblock ahead of its block would leave input blocked.
        if (UIInputBlocker* blocker = inputBlocker.Get()) blocker->BlockInput(panelObject);
        engine::Ref<BaseUIContainer> self(this);
        engine::Ref<BaseUIPanel> shown(panelObject);
        // The callback may run long after ShowPanel has returned, so it captures weak references
        // and its own copy of options. If the container or the panel is gone by then, no event is
        // raised.
        panelObject->DoInAnimation(
            [self, shown, panel, options] {
                BaseUIContainer* c = self.Get();
                BaseUIPanel* p = shown.Get();
                if (c == nullptr || p == nullptr) return;
                if (UIInputBlocker* blocker = c->inputBlocker.Get()) blocker->UnblockInput(p);
                c->OnPanelOpened.Invoke(panel, p);
                GlobalCallbacks::OnPanelOpened.NotifyAction(p, options.get());
            },
            options);
    }

    // From here on the animation has usually only just started. For a panel without animation
    // parts, the opened events have already been raised at this point.
    ShowPopupOverlay(panelObject);
    AfterShowPanel(panel);
    if (PopupQueueManager* queue = PopupQueueManager::instance()) queue->PanelOpened(panel);
}

void BaseUIContainer::ClosePanel(UIPanel panel, bool skipAnimation) {
    if (!IsPanelSupported(panel)) return;
    // Searches by the panel's own myPanelType, whereas ShowPanel goes through GetPanel. A panel
    // must therefore carry the id it is shown under, or it cannot be closed by that id.
    auto it =
        std::find_if(activePanels.begin(), activePanels.end(), [panel](const engine::Ref<BaseUIPanel>& ref) {
            BaseUIPanel* p = ref.Get();
            return p != nullptr && p->myPanelType == panel;
        });
    if (it == activePanels.end()) return;
    BaseUIPanel* existing = it->Get();
    // Removed before any hook runs, so hooks that ask IsOpen or GetActivePanels no longer see this
    // panel, and a nested ClosePanel for it finds no entry and returns.
    activePanels.erase(it);
    UiLog::PanelClosed(panel);

    // The nearest main-screen panel below learns that something above it went.
    std::vector<BaseUIPanel*> remaining = LivePanels();
    // Walks from the top and stops at the first match. With a main-screen panel at the bottom, a
    // popup with isMainScreenPanel off above it and the closing panel on top, the popup is skipped
    // and the bottom panel is told.
    for (auto below = remaining.rbegin(); below != remaining.rend(); ++below) {
        if ((*below)->isMainScreenPanel) {
            (*below)->OnPanelAboveClosed(existing);
            break;
        }
    }

    if (skipAnimation) {
        GlobalCallbacks::OnPanelClosed.NotifyAction(panel, existing);
        AfterClosePanelAnimation(panel);
        existing->OnPanelClosed();
    } else {
        // Listed and blocked before DoOutAnimation, because its callback can run inside that call
        // and has to find the entry and the block it undoes.
        outAnimatingPanels.emplace_back(existing);
        if (UIInputBlocker* blocker = inputBlocker.Get()) blocker->BlockInput(existing);
        engine::Ref<BaseUIContainer> self(this);
        engine::Ref<BaseUIPanel> closed(existing);
        existing->DoOutAnimation([self, closed, panel] {
            BaseUIContainer* c = self.Get();
            BaseUIPanel* p = closed.Get();
            if (c == nullptr || p == nullptr) return;
            // The entry goes before the events are raised, so a listener that calls
            // GetOutAnimatingPanels does not get this panel as still closing.
            auto out = std::find(c->outAnimatingPanels.begin(), c->outAnimatingPanels.end(), closed);
            if (out != c->outAnimatingPanels.end()) c->outAnimatingPanels.erase(out);
            if (UIInputBlocker* blocker = c->inputBlocker.Get()) blocker->UnblockInput(p);
            GlobalCallbacks::OnPanelClosed.NotifyAction(panel, p);
            c->AfterClosePanelAnimation(panel);
            p->OnPanelClosed();
        });
    }

    // The panel may have been destroyed by a hook above; the overlay lookup needs it alive.
    if (engine::IsAlive(existing)) HidePopupOverlay(existing);
    AfterClosePanel(panel);
    if (PopupQueueManager* queue = PopupQueueManager::instance()) queue->PanelClosed(panel);
}

// Closing one panel runs hooks that may destroy or close others. The references let a destroyed
// panel be skipped, and ClosePanel ignores one that is already closed.
void BaseUIContainer::ClosePanels(const std::vector<BaseUIPanel*>& panels) {
    std::vector<engine::Ref<BaseUIPanel>> refs(panels.begin(), panels.end());
    for (const auto& ref : refs)
        if (BaseUIPanel* p = ref.Get()) ClosePanel(p->myPanelType, false);
}

void BaseUIContainer::CloseAll() {
    ClosePanels(LivePanels());
}

void BaseUIContainer::CloseAllExcept(UIPanel panel) {
    CloseAllExcept(std::vector<UIPanel>{panel});
}

void BaseUIContainer::CloseAllExcept(const std::vector<UIPanel>& panels) {
    std::vector<BaseUIPanel*> toClose;
    for (BaseUIPanel* p : LivePanels())
        if (std::find(panels.begin(), panels.end(), p->myPanelType) == panels.end()) toClose.push_back(p);
    ClosePanels(toClose);
}

void BaseUIContainer::CloseTopPanel() {
    std::vector<BaseUIPanel*> open = LivePanels();
    if (open.empty()) return;
    // Without a blocker the action goes through. EscapeButtonAction does nothing in the base
    // class, so a panel that does not override it stays open.
    if (UIInputBlocker* blocker = inputBlocker.Get(); blocker && blocker->IsBlocked()) return;
    open.back()->EscapeButtonAction();
}

void BaseUIContainer::ReopenPanelStack(std::optional<std::vector<UIPanel>> panels) {
    StartRoutine(ReopenPanelStackCoroutine(std::move(panels)));
}

// The list is taken by value so that it lives in the coroutine's frame; a reference could dangle
// after the first wait. Without a list nothing is shown.
engine::Routine BaseUIContainer::ReopenPanelStackCoroutine(std::optional<std::vector<UIPanel>> panels) {
    if (!panels) co_return;
    for (UIPanel panel : *panels) {
        ShowPanel(panel);
        // Waits after each id, even one that ShowPanel ignored: three ids are shown in three
        // successive frames.
        co_await engine::NextFrame{};
    }
}

std::vector<UIPanel> BaseUIContainer::GetActivePanels() const {
    std::vector<UIPanel> ids;
    for (BaseUIPanel* p : LivePanels()) ids.push_back(p->myPanelType);
    return ids;
}

std::vector<BaseUIPanel*> BaseUIContainer::GetOutAnimatingPanels() const {
    std::vector<BaseUIPanel*> live;
    for (const auto& ref : outAnimatingPanels)
        if (BaseUIPanel* p = ref.Get()) live.push_back(p);
    return live;
}

bool BaseUIContainer::IsOpen(UIPanel panel) const {
    for (BaseUIPanel* p : LivePanels())
        if (p->myPanelType == panel) return true;
    return false;
}

// The bags panel and the strip below the top bar are ignored as well as the two bars.
bool BaseUIContainer::IsAnyOpenExceptTopBottom() const {
    for (BaseUIPanel* p : LivePanels()) {
        switch (p->myPanelType) {
            case UIPanel::TopBar:
            case UIPanel::BottomBar:
            case UIPanel::MainMenuBagsPanel:
            case UIPanel::BelowTopBar:
                break;
            default:
                return true;
        }
    }
    return false;
}

bool BaseUIContainer::IsBottomBarPanel(UIPanel panel) {
    switch (panel) {
        case UIPanel::ShopMenu:
        case UIPanel::TrainingMenu:
        case UIPanel::EventMenu:
        case UIPanel::CharacterMenu_Main:
        case UIPanel::CareerMenu:
        case UIPanel::LeaguesMenuCarousel:
            return true;
        default:
            return false;
    }
}

// Checks the ids of IsBottomBarPanel plus LoadingMatchMenu. The two lists are separate, so an id
// added to one does not reach the other.
bool BaseUIContainer::NoMenusThatNeedBottomBarAreOpened() const {
    for (UIPanel id :
         {UIPanel::CharacterMenu_Main, UIPanel::CareerMenu, UIPanel::LeaguesMenuCarousel, UIPanel::EventMenu,
          UIPanel::ShopMenu, UIPanel::TrainingMenu, UIPanel::LoadingMatchMenu})
        if (IsOpen(id)) return false;
    return true;
}

bool BaseUIContainer::IsFullScreenShownBehindTopBar(UIPanel panel) {
    switch (panel) {
        case UIPanel::ShopMenu:
        case UIPanel::EventMenu:
        case UIPanel::CharacterMenu_Character:
        case UIPanel::CharacterMenu_Gear:
        case UIPanel::CareerMenu:
        case UIPanel::LeaguesMenuCarousel:
        case UIPanel::MissionMenu:
        case UIPanel::LeaderboardMenu:
        case UIPanel::AllDivisions:
            return true;
        default:
            return false;
    }
}

// Climbs from the panel to its ancestor directly under overlayContainer, then searches the
// siblings before that branch, nearest first. With children overlay, panel, overlay, branch, the
// branch has index 3 and the overlay at index 2 is returned. A panel outside the container, or a
// branch with no overlay before it, gives null.
UIContainerOverlay* BaseUIContainer::GetOverlayForPanel(BaseUIPanel* panel) const {
    engine::Transform* parent = overlayContainer.Get();
    if (panel == nullptr || parent == nullptr) return nullptr;
    engine::Transform* branch = panel->transform();
    while (branch != nullptr && branch->parent() != parent) branch = branch->parent();
    if (branch == nullptr) return nullptr;
    for (int i = branch->GetSiblingIndex() - 1; i >= 0; --i) {
        engine::Transform* sibling = parent->GetChild(i);
        if (sibling == nullptr) continue;
        if (auto* overlay = sibling->gameObject()->GetComponent<UIContainerOverlay>()) return overlay;
    }
    return nullptr;
}

void BaseUIContainer::ShowPopupOverlay(BaseUIPanel* panel) {
    if (panel == nullptr || !panel->overlayOptions.showUIContainerOverlay) return;
    if (UIContainerOverlay* overlay = GetOverlayForPanel(panel)) overlay->ShowPopupOverlay(panel);
}

void BaseUIContainer::HidePopupOverlay(BaseUIPanel* panel) {
    if (panel == nullptr || !panel->overlayOptions.showUIContainerOverlay) return;
    if (UIContainerOverlay* overlay = GetOverlayForPanel(panel)) overlay->HidePopupOverlay(panel);
}
