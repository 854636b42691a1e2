/*
 * Makes a container visible for the length of one tutorial step, following the static step events
 * between OnEnable and OnDisable.
 */
#include "minigames/MinigameFtueShowDuringEffect.h"

#include "frame/ui/UiRefs.h"
#include "minigames/MinigameFtueContainer.h"

namespace {}  // namespace

void MinigameFtueShowDuringEffect::OnEnable() {
    MinigameFtueContainer::StepStartEvent.Register<&MinigameFtueShowDuringEffect::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Register<&MinigameFtueShowDuringEffect::OnStepComplete>(this);
}

void MinigameFtueShowDuringEffect::OnDisable() {
    MinigameFtueContainer::StepStartEvent.Unregister<&MinigameFtueShowDuringEffect::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Unregister<&MinigameFtueShowDuringEffect::OnStepComplete>(this);
}

// Only an exact match acts; the start of another step leaves the container as it is, and enabling
// this component sets no initial state.
void MinigameFtueShowDuringEffect::OnStepStart(MinigameFtueStep started) {
    if (started == step) ui_refs::SetActive(container, true);
}

void MinigameFtueShowDuringEffect::OnStepComplete(MinigameFtueStep completed) {
    if (completed == step) ui_refs::SetActive(container, false);
}
