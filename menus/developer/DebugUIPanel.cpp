/*
 * Keeps the tab buttons exclusive. On awake each button gets a callback that switches the others
 * off when it is clicked, and when the opening animation ends the first button whose reference
 * resolves is switched on.
 */
#include "menus/developer/DebugUIPanel.h"

namespace DebugUI {

void DebugUIPanel::OnAwake() {
    BaseUIPanel::OnAwake();
    engine::Ref<DebugUIPanel> self(this);
    for (const auto& ref : tabButtons)
        if (DebugUIPanelTabButton* button = ref.Get())
            button->OnTabAction = [self](DebugUIPanelTabButton* clicked) {
                if (DebugUIPanel* panel = self.Get()) panel->OnTab(clicked);
            };
}

void DebugUIPanel::InAnimationFinished() {
    BaseUIPanel::InAnimationFinished();
    bool first = true;
    for (const auto& ref : tabButtons)
        if (DebugUIPanelTabButton* button = ref.Get()) {
            button->SetState(first);
            first = false;
        }
}

void DebugUIPanel::OnTab(DebugUIPanelTabButton* clicked) {
    // The clicked button is left as it is here.
    for (const auto& ref : tabButtons)
        if (DebugUIPanelTabButton* button = ref.Get(); button && button != clicked) button->SetState(false);
}

}  // namespace DebugUI
