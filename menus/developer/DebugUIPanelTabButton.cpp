/*
 * Keeps a developer tab's body and highlight in step with its button, refilling the tab just
 * before its body is switched on and leaving its content alone when it is switched off.
 */
#include "menus/developer/DebugUIPanelTabButton.h"

namespace DebugUI {

void DebugUIPanelTabButton::SetState(bool active) {
    isPanelActive = active;
    if (DebugUIPanelTab* tab = panel.Get()) {
        if (active) tab->LoadInfo();
        if (engine::GameObject* body = tab->container.Get()) body->SetActive(active);
    }
    if (engine::GameObject* mark = highlight.Get()) mark->SetActive(active);
}

void DebugUIPanelTabButton::OnClick() {
    SetState(!isPanelActive);
    if (OnTabAction) OnTabAction(this);
}

}  // namespace DebugUI
