/*
 * Tweens the target's scale down on press and back to 1 on release, killing the running tween
 * first so that two never pull on the same transform.
 */
#include "frame/ui/ButtonScaleAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void ButtonScaleAnimations::Awake() {
    if (!target) target = transform();
    if (!myButton) myButton = gameObject()->GetComponent<engine::Button>();
}

void ButtonScaleAnimations::OnPointerDown(engine::PointerEventData& eventData) {
    (void)eventData;
    engine::Button* button = myButton.Get();
    engine::Transform* t = target.Get();
    if (button == nullptr || t == nullptr || !button->IsInteractable()) return;
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, scaleDown, 0.2f);
}

// Does not check IsInteractable, so a button disabled while held still returns to full size.
void ButtonScaleAnimations::OnPointerUp(engine::PointerEventData& eventData) {
    (void)eventData;
    engine::Transform* t = target.Get();
    if (t == nullptr) return;
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, 1.0f, 0.15f);
}

void ButtonScaleAnimations::OnDestroy() {
    if (engine::Transform* t = target.Get()) engine::Tweens::Kill(t);
}
