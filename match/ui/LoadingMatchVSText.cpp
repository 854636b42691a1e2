/*
 * Animates the versus badge in two steps that the owner triggers. OnEnable puts both containers in
 * their hidden starting state, which the two Show methods animate away from, so it has to run
 * before them; OnDisable stops whatever is still moving.
 */
#include "match/ui/LoadingMatchVSText.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "frame/ui/BaseUIContainer.h"

namespace {

float CanvasWidth() {
    const BaseUIContainer* ui = BaseUIContainer::instance();
    return ui ? static_cast<float>(ui->CanvasWidth()) : 1080.0f;
}

}  // namespace

void LoadingMatchVSText::OnEnable() {
    if (engine::GameObject* first = firstStepContainer.Get())
        first->transform()->SetLocalScale(engine::Vector3::Zero());
    if (engine::GameObject* second = secondStepContainer.Get()) {
        second->SetActive(false);
        engine::Vector3 at = second->transform()->localPosition();
        // One canvas width to the left, for example x = -1080, where ShowSecondStep picks it up.
        at.x = -CanvasWidth();
        second->transform()->SetLocalPosition(at);
    }
}

// A tween left running could overwrite the starting state set by the next OnEnable.
void LoadingMatchVSText::OnDisable() {
    if (engine::GameObject* first = firstStepContainer.Get()) engine::Tweens::Kill(first->transform());
    if (engine::GameObject* second = secondStepContainer.Get()) engine::Tweens::Kill(second->transform());
}

void LoadingMatchVSText::ShowFirstStep(float animationDuration) {
    // OutBack overshoots full size a little before settling at 1, which gives the pop.
    if (engine::GameObject* first = firstStepContainer.Get())
        engine::Tweens::Scale(first->transform(), 1.0f, animationDuration).SetEase(engine::Ease::OutBack);
}

void LoadingMatchVSText::ShowSecondStep(float animationDuration) {
    if (engine::GameObject* first = firstStepContainer.Get())
        engine::Tweens::Scale(first->transform(), 0.0f, firstStepOutDuration);
    if (engine::GameObject* second = secondStepContainer.Get()) {
        // Activated before the move so the slide is visible. Only x changes; y and z keep their
        // placed values.
        second->SetActive(true);
        engine::Vector3 at = second->transform()->localPosition();
        at.x = 0.0f;
        engine::Tweens::LocalMove(second->transform(), at, animationDuration);
    }
}
