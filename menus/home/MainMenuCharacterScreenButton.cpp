#include "menus/home/MainMenuCharacterScreenButton.h"

#include <vector>

#include "meta/progress/FTUEManager.h"

void MainMenuCharacterScreenButton::OnClick() {
    BaseUIContainer* container =
        gate_.Container(UIPanel::CharacterMenu_Main, "MainMenuCharacterScreenButton");
    if (container == nullptr) return;
    // A bottom-bar screen: from the home screen's button, the home panels go first as from the bar.
    if (!container->IsOpen(UIPanel::CharacterMenu_Main))
        container->CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar, UIPanel::BottomBar});
    container->ShowPanel(UIPanel::CharacterMenu_Main);
    if (FTUEManager* tutorial = FTUEManager::instance())
        tutorial->RequestHideStep(FTUEManager::FtueStep::StepCharMenu);
}
