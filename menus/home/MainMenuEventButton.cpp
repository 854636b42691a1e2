/*
 * Opens the events screen with only the two bars kept, unless it is already open or the gate gives
 * no container.
 */
#include "menus/home/MainMenuEventButton.h"

#include <vector>

void MainMenuEventButton::OnClick() {
    if (BaseUIContainer* open = BaseUIContainer::instance(); open && open->IsOpen(UIPanel::EventMenu)) return;
    BaseUIContainer* container = gate_.Container(UIPanel::EventMenu, "MainMenuEventButton");
    if (container == nullptr) return;
    container->CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar, UIPanel::BottomBar});
    container->ShowPanel(UIPanel::EventMenu);
}
