/*
 * Keeps a queue of popups and panels for each placement and shows them one at a time. Enqueuing
 * only stores an item; ShowPopups starts a run by showing the first item that can be shown and
 * noting the placement in activePlacement. From then on a reported close, whichever panel or popup
 * it was for, calls ShowPopups again for that placement. The run ends when such a call finds the
 * queue empty or drops everything left in it.
 */
#include "frame/ui/PopupQueueManager.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "frame/ui/BasePopup.h"
#include "frame/ui/BaseUIContainer.h"

namespace {

std::string PanelName(UIPanel panel) {
    return std::to_string(static_cast<int>(panel));
}

}  // namespace

void PopupQueueManager::EnqueuePopup(Placement placement, UIPanel uiPanel, UIPanelOptionsPtr options) {
    QueueItem item;
    item.uiPanel = uiPanel;
    item.options = std::move(options);
    popupQueue[placement].push_back(std::move(item));
}

void PopupQueueManager::EnqueuePopup(Placement placement, BasePopup* popup) {
    // An item without a popup id would count as a panel item and ask for the default TopBar panel,
    // so null is refused here.
    if (popup == nullptr) {
        engine::Log::Warning("PopupQueueManager: no popup to enqueue");
        return;
    }
    QueueItem item;
    item.popup = popup;
    popupQueue[placement].push_back(std::move(item));
}

void PopupQueueManager::EnqueuePopupIfNotPresent(Placement placement, UIPanel uiPanel,
                                                 UIPanelOptionsPtr options) {
    // Popup items carry the default uiPanel, TopBar, and would pass for a queued TopBar panel if
    // they were not skipped. On a match the new options are discarded.
    for (const QueueItem& waiting : popupQueue[placement])
        if (!waiting.IsPopupItem() && waiting.uiPanel == uiPanel) return;
    EnqueuePopup(placement, uiPanel, std::move(options));
}

int PopupQueueManager::GetQueueCount(Placement placement) const {
    auto it = popupQueue.find(placement);
    return it == popupQueue.end() ? 0 : static_cast<int>(it->second.size());
}

PopupQueueManager::Outcome PopupQueueManager::TryShow(const QueueItem& item) {
    if (item.IsPopupItem()) {
        BasePopup* popup = item.popup.Get();
        if (popup == nullptr) {
            engine::Log::Warning("PopupQueueManager: dropped a queued popup that no longer exists");
            return Outcome::Dropped;
        }
        popup->ShowAfterInitialize();
        return Outcome::Shown;
    }
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr || !container->IsPanelSupported(item.uiPanel)) {
        engine::Log::Warning("PopupQueueManager: dropped queued panel " + PanelName(item.uiPanel) +
                             ": this scene has no such panel");
        return Outcome::Dropped;
    }
    if (container->IsOpen(item.uiPanel)) return Outcome::Wait;
    container->ShowPanel(item.uiPanel, item.options, false);
    return Outcome::Shown;
}

void PopupQueueManager::ShowPopups(Placement placement) {
    activePlacement.reset();
    auto it = popupQueue.find(placement);
    if (it == popupQueue.end() || it->second.empty()) return;

    // Showing an item can report a close (and so call back here) before this walk ends; such a call only
    // marks the placement, the walk below carries on.
    if (walking_) {
        activePlacement = placement;
        return;
    }
    walking_ = true;
    std::vector<QueueItem> waiting;
    bool shown = false;
    // One try per item: with an open panel A, a vanished popup B and a showable C, A is set aside,
    // B is dropped, C is shown, and A alone is left queued.
    std::size_t tries = popupQueue[placement].size();
    while (!shown && tries-- > 0 && !popupQueue[placement].empty()) {
        QueueItem item = std::move(popupQueue[placement].front());
        popupQueue[placement].pop_front();
        switch (TryShow(item)) {
            case Outcome::Shown:
                shown = true;
                break;
            case Outcome::Wait:
                waiting.push_back(std::move(item));
                break;
            case Outcome::Dropped:
                break;
        }
    }
    // Items that had to wait keep their place at the head of the queue.
    std::deque<QueueItem>& queue = popupQueue[placement];
    // Pushed in reverse, so that waiting A, B go back as A, B.
    for (auto w = waiting.rbegin(); w != waiting.rend(); ++w) queue.push_front(std::move(*w));
    walking_ = false;
    // With only waiting items the placement stays active, so the next close tries them again; when
    // everything was dropped, closes do nothing until ShowPopups is called anew.
    if (shown || !waiting.empty()) activePlacement = placement;
}

void PopupQueueManager::PanelClosed(UIPanel panel) {
    (void)panel;
    if (activePlacement) ShowPopups(*activePlacement);
}

void PopupQueueManager::PopupClosed(BasePopup* popup) {
    (void)popup;
    if (activePlacement) ShowPopups(*activePlacement);
}

void PopupQueueManager::ResetInstance() {
    popupQueue.clear();
    activePlacement.reset();
}
