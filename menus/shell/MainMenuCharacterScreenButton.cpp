/*
 * Opens the main character menu if the gate returns a container, then asks the tutorial to hide
 * its matching step. Without a container the step is left alone.
 */
#include "menus/shell/MainMenuCharacterScreenButton.h"

#include "meta/progress/FTUEManager.h"

void MainMenuCharacterScreenButton::OnClick() {
    BaseUIContainer* container =
        gate_.Container(UIPanel::CharacterMenu_Main, "MainMenuCharacterScreenButton");
    if (container == nullptr) return;
    container->ShowPanel(UIPanel::CharacterMenu_Main);
    if (FTUEManager* tutorial = FTUEManager::instance())
        tutorial->RequestHideStep(FTUEManager::FtueStep::StepCharMenu);
}
