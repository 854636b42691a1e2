#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorInt.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiEvent.h"
#include "frame/spine/SceneSingleton.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/UIPanel.h"
#include "frame/ui/UIPanelOptions.h"

class UIContainerOverlay;
class UIInputBlocker;

// The panel container of a scene (menu, match, minigame): it owns the scene's panels, keeps the ordered list
// of open ones, opens and closes them with their animations, blocks input while a panel animates, dims
// behind the panels that ask for it, and tells the application events and the popup queue of every open
// and close. Each scene derives its own container and maps ids to its panels in GetPanel.
class BaseUIContainer : public SceneSingleton<BaseUIContainer> {
public:
    using UIPanel = ::UIPanel;
    // (panel id, panel)
    using UIPanelEvent = engine::UiEvent<UIPanel, BaseUIPanel*>;

    // Scene data.
    engine::Ref<engine::CanvasScaler> canvasScaler;  // may be absent: the screen size is used then
    engine::Ref<UIInputBlocker> inputBlocker;
    std::vector<engine::Ref<UIContainerOverlay>> overlays;
    // The parent under which panels and overlays lie side by side; the first overlay's parent when unset.
    engine::Ref<engine::Transform> overlayContainer;

    // Raised when a panel has finished opening, before the application-wide event.
    UIPanelEvent OnPanelOpened;

    // Opening and closing. Unknown ids, ids already open (show) or not open (close) are ignored.
    void ShowPanel(UIPanel panel);
    void ShowPanel(UIPanel panel, UIPanelOptionsPtr options, bool skipAnimation = false);
    void ClosePanel(UIPanel panel, bool skipAnimation = false);
    // Every open panel, animated, bottom first.
    void CloseAll();
    void CloseAllExcept(UIPanel panel);
    void CloseAllExcept(const std::vector<UIPanel>& panels);
    // The back action: the top panel's EscapeButtonAction, unless input is blocked.
    void CloseTopPanel();
    // Shows the ids one per frame, the first at once.
    void ReopenPanelStack(std::optional<std::vector<UIPanel>> panels);

    // The open panels' ids, bottom first.
    std::vector<UIPanel> GetActivePanels() const;
    bool IsOpen(UIPanel panel) const;
    bool IsAnyOpenExceptTopBottom() const;
    bool NoMenusThatNeedBottomBarAreOpened() const;
    static bool IsBottomBarPanel(UIPanel panel);
    static bool IsFullScreenShownBehindTopBar(UIPanel panel);
    // Panels whose out-animation is running.
    std::vector<BaseUIPanel*> GetOutAnimatingPanels() const;

    int CanvasWidth() const { return canvasSize.x; }
    int CanvasHeight() const { return canvasSize.y; }

    // The concrete container's panel for an id, or none.
    virtual BaseUIPanel* GetPanel(UIPanel panel) = 0;
    // The panel as T; none when the container has none. A panel of another type is a broken invariant.
    template <class T>
    T* GetPanel(UIPanel panel) {
        BaseUIPanel* found = GetPanel(panel);
        if (found == nullptr) return nullptr;
        T* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) throw std::bad_cast();
        return typed;
    }
    virtual bool IsPanelSupported(UIPanel panel) { return GetPanel(panel) != nullptr; }

    // Overlay lookup: the overlay placed just before the panel's branch under the overlay container.
    UIContainerOverlay* GetOverlayForPanel(BaseUIPanel* panel) const;
    void ShowPopupOverlay(BaseUIPanel* panel);
    void HidePopupOverlay(BaseUIPanel* panel);

protected:
    // Derived containers that override this call the base version first.
    void OnAwake() override;
    void LateUpdate() override;

    virtual void AfterShowPanel(UIPanel panel) { (void)panel; }
    virtual void AfterClosePanel(UIPanel panel) { (void)panel; }
    virtual void AfterClosePanelAnimation(UIPanel panel) { (void)panel; }

private:
    engine::Routine ReopenPanelStackCoroutine(std::optional<std::vector<UIPanel>> panels);
    void UpdateCanvasSize();
    void ClosePanels(const std::vector<BaseUIPanel*>& panels);
    std::vector<BaseUIPanel*> LivePanels() const;

    std::vector<engine::Ref<BaseUIPanel>> activePanels;
    std::vector<engine::Ref<BaseUIPanel>> outAnimatingPanels;
    engine::Vector2Int canvasSize;
};
