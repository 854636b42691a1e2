#include "minigames/MinigameFtueHideUntilEffect.h"

#include "minigames/MinigameFtueContainer.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& container, bool shown) {
    if (engine::GameObject* object = container.Get()) object->SetActive(shown);
}

}  // namespace

void MinigameFtueHideUntilEffect::OnEnable() {
    MinigameFtueContainer::StepStartEvent.Register<&MinigameFtueHideUntilEffect::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Register<&MinigameFtueHideUntilEffect::OnStepComplete>(this);
}

void MinigameFtueHideUntilEffect::OnDisable() {
    MinigameFtueContainer::StepStartEvent.Unregister<&MinigameFtueHideUntilEffect::OnStepStart>(this);
    MinigameFtueContainer::StepCompleteEvent.Unregister<&MinigameFtueHideUntilEffect::OnStepComplete>(this);
}

void MinigameFtueHideUntilEffect::OnStepStart(MinigameFtueStep started) {
    Show(container, static_cast<int>(started) >= static_cast<int>(step));
}

void MinigameFtueHideUntilEffect::OnStepComplete(MinigameFtueStep completed) {
    if (static_cast<int>(completed) > static_cast<int>(step)) Show(container, false);
}
