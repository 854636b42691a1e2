/*
 * Ties one owner's three callbacks to the bar, the container and the global close event, and takes
 * them all off again in one call. The bar and the global event know a listener by its key, the
 * container by the id it returned, so key_ and openedListener_ must be kept until Unsubscribe. The
 * owner must not be null, since a null key_ means that nothing is subscribed.
 */
#include "menus/bars/BottomBarListeners.h"

#include <utility>

#include "frame/spine/GlobalCallbacks.h"

using SelectedEvent = GenericVoidDelegate<BottomBarButton*>;
using ClosedEvent = GenericVoidDelegate<UIPanel, BaseUIPanel*>;

void BottomBarListeners::Subscribe(const engine::Object* owner, BottomBarUIPanel* bar, Callbacks callbacks) {
    // Runs before key_ is replaced, because the old registrations can only be found under the old
    // key.
    Unsubscribe();
    key_ = owner;
    if (bar != nullptr && callbacks.selected) {
        bar->OnBottomBarButtonSelected.Register(
            SelectedEvent::Callback::Keyed(key_, std::move(callbacks.selected)));
        bar_ = bar;
    }
    if (BaseUIContainer* container = BaseUIContainer::instance(); container && callbacks.opened) {
        openedListener_ = container->OnPanelOpened.AddListener(
            [opened = std::move(callbacks.opened)](UIPanel panel, BaseUIPanel*) { opened(panel); });
        container_ = container;
    }
    if (callbacks.closed)
        GlobalCallbacks::OnPanelClosed.Register(ClosedEvent::Callback::Keyed(
            key_, [closed = std::move(callbacks.closed)](UIPanel panel, BaseUIPanel*) { closed(panel); }));
}

void BottomBarListeners::Unsubscribe() {
    // Makes a repeated call harmless, as when a button is disabled and then destroyed.
    if (key_ == nullptr) return;
    // A keyed listener is known by its key alone.
    if (BottomBarUIPanel* bar = bar_.Get())
        bar->OnBottomBarButtonSelected.Unregister(
            SelectedEvent::Callback::Keyed(key_, [](BottomBarButton*) {}));
    if (BaseUIContainer* container = container_.Get())
        container->OnPanelOpened.RemoveListener(openedListener_);
    GlobalCallbacks::OnPanelClosed.Unregister(
        ClosedEvent::Callback::Keyed(key_, [](UIPanel, BaseUIPanel*) {}));
    bar_.Reset();
    container_.Reset();
    openedListener_ = 0;
    key_ = nullptr;
}
