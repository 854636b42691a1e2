/*
 * Parks the widget hidden at its resting place and stops tweens on its container at destruction.
 */
#include "match/ui/ShotSpeedIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void ShotSpeedIndicator::ResetPosition() {
    engine::RectTransform* rect = container.Get();
    if (rect == nullptr) return;
    rect->gameObject()->SetActive(false);
    // Moves x alone; the height set in the scene stays.
    rect->SetAnchoredPosition({offScreenPosition, rect->anchoredPosition().y});
}

void ShotSpeedIndicator::OnDestroy() {
    if (engine::RectTransform* rect = container.Get()) engine::Tweens::Kill(rect);
}
