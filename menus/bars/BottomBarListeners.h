#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "frame/ui/BaseUIContainer.h"
#include "menus/bars/BottomBarUIPanel.h"

class BottomBarButton;

// What a control of the bottom bar listens to while enabled: the bar's selected entry, the panels the
// container has opened and the panels the hub reports closed. Each source is let go only if it still exists
// (the bar or the container may be destroyed first).
class BottomBarListeners {
public:
    struct Callbacks {
        std::function<void(BottomBarButton*)> selected;
        std::function<void(UIPanel)> opened;
        std::function<void(UIPanel)> closed;
    };

    // `owner` keys the registrations; `bar` may be null.
    void Subscribe(const engine::Object* owner, BottomBarUIPanel* bar, Callbacks callbacks);
    void Unsubscribe();

private:
    const void* key_ = nullptr;
    engine::Ref<BottomBarUIPanel> bar_;
    engine::Ref<BaseUIContainer> container_;
    std::uint64_t openedListener_ = 0;
};
