#pragma once

#include <deque>
#include <map>
#include <optional>

#include "engine/core/Object.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/UIPanel.h"
#include "frame/ui/UIPanelOptions.h"

class BasePopup;

// Popups and panels that wait to be shown one after another at a place of the game, so that messages made
// while the player was elsewhere come in order, not on top of each other. Once a placement is being worked
// off, every close of any panel or popup shows its next item, until the queue is empty.
//
// An item that cannot be shown when its turn comes does not stop the queue: the next item shows instead. A
// panel that is open already waits in its place and is tried again at the next close; a panel the scene's
// container does not have, or a popup that no longer exists, is dropped with a log line.
class PopupQueueManager : public PersistentSingleton<PopupQueueManager> {
public:
    enum class Placement { MainMenu = 0 };

    struct QueueItem {
        engine::Ref<BasePopup> popup;       // set for a popup item
        UIPanel uiPanel = UIPanel::TopBar;  // set for a panel item
        UIPanelOptionsPtr options;          // may be absent

        // An item made for a popup stays one even once its popup is gone.
        bool IsPopupItem() const { return static_cast<bool>(popup.Id()); }
    };

    void EnqueuePopup(Placement placement, UIPanel uiPanel, UIPanelOptionsPtr options);
    // The popup should have been built hidden, so that the queue can show it.
    void EnqueuePopup(Placement placement, BasePopup* popup);
    // Unless a panel item with that id is already waiting in the placement's queue.
    void EnqueuePopupIfNotPresent(Placement placement, UIPanel uiPanel, UIPanelOptionsPtr options);
    void ShowPopups(Placement placement);
    int GetQueueCount(Placement placement) const;
    std::optional<Placement> ActivePlacement() const { return activePlacement; }

    // Told by the panel container and by every popup.
    void PanelOpened(UIPanel panel) { (void)panel; }
    void PanelClosed(UIPanel panel);
    void PopupOpened(BasePopup* popup) { (void)popup; }
    void PopupClosed(BasePopup* popup);

protected:
    void OnAwake() override {}
    // A soft reboot drops every waiting item.
    void ResetInstance() override;

private:
    enum class Outcome { Shown, Wait, Dropped };
    Outcome TryShow(const QueueItem& item);

    std::map<Placement, std::deque<QueueItem>> popupQueue;
    std::optional<Placement> activePlacement;
    bool walking_ = false;
};
