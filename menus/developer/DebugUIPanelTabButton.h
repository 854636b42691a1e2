#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "menus/developer/DebugUIPanelTab.h"

namespace DebugUI {

// The button of one developer tab: switching it on shows (and refills) the tab, off hides it.
class DebugUIPanelTabButton : public engine::Behaviour {
public:
    using TabAction = std::function<void(DebugUIPanelTabButton*)>;

    // Scene data.
    engine::Ref<DebugUIPanelTab> panel;
    engine::Ref<engine::GameObject> highlight;  // may be absent

    bool isPanelActive = false;
    // The panel's handler; one, set by the panel when it is created.
    TabAction OnTabAction;

    void SetState(bool active);
    // Bound to the button: flips the state and tells the panel.
    void OnClick();
    // Flips the state without telling anyone.
    void TogglePanel() { SetState(!isPanelActive); }
};

}  // namespace DebugUI
