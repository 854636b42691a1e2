/*
 * Shows the overlay only while the tutorial manager reports its step as shown; a tap equips
 * through the popup first, then requests the step's completion and hides the overlay.
 */
#include "menus/gear/EquipGearFtue.h"

#include "menus/gear/CharacterMenuGearPopupUIPanel.h"
#include "meta/progress/FTUEManager.h"

using FtueStep = FTUEManager::FtueStep;

void EquipGearFtue::Refresh() {
    const FTUEManager* tutorial = FTUEManager::instance();
    gameObject()->SetActive(tutorial != nullptr && tutorial->IsStepShown(FtueStep::StepGearEquip));
}

void EquipGearFtue::OnFtueEquipClicked() {
    if (CharacterMenuGearPopupUIPanel* popup = popupPanelRef.Get()) popup->EquipItem();
    if (FTUEManager* tutorial = FTUEManager::instance())
        tutorial->RequestHideAndCompleteStep(FtueStep::StepGearEquip);
    gameObject()->SetActive(false);
}
