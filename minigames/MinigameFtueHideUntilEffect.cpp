/*
 * Shows or hides a container by comparing tutorial step numbers with its own step, driven by the
 * static step events while enabled.
 */
#include "minigames/MinigameFtueHideUntilEffect.h"

#include "frame/ui/UiRefs.h"
#include "minigames/MinigameFtueContainer.h"

namespace {}  // namespace

void MinigameFtueHideUntilEffect::OnEnable() {
    MinigameFtueContainer::StepStartEvent.Register<&MinigameFtueHideUntilEffect::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Register<&MinigameFtueHideUntilEffect::OnStepComplete>(this);
}

void MinigameFtueHideUntilEffect::OnDisable() {
    MinigameFtueContainer::StepStartEvent.Unregister<&MinigameFtueHideUntilEffect::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Unregister<&MinigameFtueHideUntilEffect::OnStepComplete>(this);
}

// With step Middle (1), a start of Intro (0) hides the container, while Middle and Score (2) show
// it.
void MinigameFtueHideUntilEffect::OnStepStart(MinigameFtueStep started) {
    ui_refs::SetActive(container, static_cast<int>(started) >= static_cast<int>(step));
}

// Strictly greater, so completing the own step leaves the container visible.
void MinigameFtueHideUntilEffect::OnStepComplete(MinigameFtueStep completed) {
    if (static_cast<int>(completed) > static_cast<int>(step)) ui_refs::SetActive(container, false);
}
