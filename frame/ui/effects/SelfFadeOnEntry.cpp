/*
 * Records the subtree's alphas, then awaits one fade; fading_ tells OnDisable whether that record
 * is still needed.
 */
#include "frame/ui/effects/SelfFadeOnEntry.h"

#include "engine/core/GameObject.h"
#include "frame/coroutines/CoroutineUtils.h"

void SelfFadeOnEntry::OnEnable() {
    if (shown && !everyTime) return;
    shown = true;
    StartRoutine(Fade());
}

void SelfFadeOnEntry::OnDisable() {
    if (!fading_) return;
    fading_ = false;
    alphas_.Restore();
}

engine::Routine SelfFadeOnEntry::Fade() {
    // Taken first, because the fade overwrites the very alphas this must preserve.
    alphas_.Take(transform());
    fading_ = true;
    engine::Routine fade = CoroutineUtils::FadeAllChildren(transform(), duration, 0.0f, 1.0f, false, delay);
    co_await std::move(fade);
    fading_ = false;
    alphas_.Clear();
}
