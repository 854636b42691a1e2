/*
 * Switches a container object on and off as step events name this panel's step. Closing takes a
 * detour: HidePanel sends a request, and the panel hides when the answering StepCompleteEvent
 * comes back.
 */
#include "minigames/MinigameFtuePanel.h"

#include "minigames/MinigameFtueContainer.h"

void MinigameFtuePanel::OnEnable() {
    MinigameFtueContainer::StepStartEvent.Register<&MinigameFtuePanel::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Register<&MinigameFtuePanel::OnStepComplete>(this);
}

void MinigameFtuePanel::OnDisable() {
    MinigameFtueContainer::StepStartEvent.Unregister<&MinigameFtuePanel::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Unregister<&MinigameFtuePanel::OnStepComplete>(this);
}

void MinigameFtuePanel::OnStepStart(MinigameFtueStep step) {
    if (step == panelType)
        if (engine::GameObject* shown = container.Get()) shown->SetActive(true);
}

void MinigameFtuePanel::OnStepComplete(MinigameFtueStep step) {
    if (step == panelType)
        if (engine::GameObject* shown = container.Get()) shown->SetActive(false);
}

// Hides nothing itself; going through the request lets the tutorial container also move on to the
// next step.
void MinigameFtuePanel::HidePanel() {
    MinigameFtueContainer::StepCompleteRequestEvent.NotifyAction(panelType);
}
