/*
 * Opens the starting panels, then the welcome popup, and last lets the popup queue show its own.
 */
#include "scenes/kit/DemoUIContainer.h"

#include "frame/ui/PopupFactory.h"
#include "frame/ui/PopupQueueManager.h"

BaseUIPanel* DemoUIContainer::GetPanel(UIPanel panel) {
    // The first entry wins when an id is listed twice.
    for (const auto& [id, ref] : panels)
        if (id == panel) return ref.Get();
    return nullptr;
}

void DemoUIContainer::Start() {
    for (UIPanel id : startingPanels) ShowPanel(id);
    if (showWelcomePopup)
        if (PopupFactory* factory = PopupFactory::instance())
            factory->ShowSimplePopup("Welcome", "Three panels and a popup.", nullptr);
    if (PopupQueueManager* queue = PopupQueueManager::instance())
        queue->ShowPopups(PopupQueueManager::Placement::MainMenu);
}
