#include "menus/developer/OpenDebugMenuButton.h"

#include "frame/ui/BaseUIContainer.h"

void OpenDebugMenuButton::CheckIsEnabled() {
    engine::Destroy(gameObject());
}

void OpenDebugMenuButton::OnClick() {
    // The menu scene has no panel for it, so this opens nothing.
    if (BaseUIContainer* container = BaseUIContainer::instance()) container->ShowPanel(UIPanel::DebugMenu);
}
