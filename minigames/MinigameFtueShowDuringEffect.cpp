#include "minigames/MinigameFtueShowDuringEffect.h"

#include "minigames/MinigameFtueContainer.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& container, bool shown) {
    if (engine::GameObject* object = container.Get()) object->SetActive(shown);
}

}  // namespace

void MinigameFtueShowDuringEffect::OnEnable() {
    MinigameFtueContainer::StepStartEvent.Register<&MinigameFtueShowDuringEffect::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Register<&MinigameFtueShowDuringEffect::OnStepComplete>(this);
}

void MinigameFtueShowDuringEffect::OnDisable() {
    MinigameFtueContainer::StepStartEvent.Unregister<&MinigameFtueShowDuringEffect::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Unregister<&MinigameFtueShowDuringEffect::OnStepComplete>(this);
}

void MinigameFtueShowDuringEffect::OnStepStart(MinigameFtueStep started) {
    if (started == step) Show(container, true);
}

void MinigameFtueShowDuringEffect::OnStepComplete(MinigameFtueStep completed) {
    if (completed == step) Show(container, false);
}
