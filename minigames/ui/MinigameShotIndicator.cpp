/*
 * Shows a shot's state through the icon's colour and pops the mark in by scaling it up from
 * nothing.
 */
#include "minigames/ui/MinigameShotIndicator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

void MinigameShotIndicator::AnimateIn(float delay) {
    if (engine::Image* shown = icon.Get()) shown->SetColor(NeutralColor);
    // Zero scale is set right away, so the mark stays invisible during the delay.
    transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::Tweens::Scale(transform(), 1.0f, 0.25f)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true);
}

void MinigameShotIndicator::SetResult(bool success) {
    // The result is stored even when there is no icon to colour.
    result = success;
    if (engine::Image* shown = icon.Get()) shown->SetColor(success ? SuccessColor : FailColor);
}
