/*
 * Switches between two looks by driving their alphas in opposite directions. Clicks and setters
 * both go through SetValueInternal, which stores the value, stops running fades, shows both looks
 * and then, if asked, raises the event.
 */
#include "frame/ui/widgets/AnimatedToggle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/sound/SoundManager.h"

void AnimatedToggle::SetValueInternal(bool value, bool animated, bool raiseEvent) {
    myValue = value;
    // A fade still running from the last change would go on writing alpha over what Show sets.
    KillAnimations();
    Show(onContainer.Get(), "onContainer", value ? 1.0f : 0.0f, animated);
    Show(offContainer.Get(), "offContainer", value ? 0.0f : 1.0f, animated);
    // Raised last, so a listener that reads myValue sees the new value.
    if (raiseEvent) ToggleEvent.Invoke(myValue);
}

void AnimatedToggle::Show(engine::CanvasGroup* look, const char* which, float alpha, bool animated) {
    if (look == nullptr) {
        engine::Log::Error(std::string("AnimatedToggle: no ") + which);
        return;
    }
    if (animated)
        engine::UiTweens::Fade(look, alpha, animatonDuration).SetUpdate(true);
    else
        look->SetAlpha(alpha);
}

void AnimatedToggle::OnClick() {
    SetValueInternal(!myValue, true, true);
    SoundManager* sounds = SoundManager::instance();
    if (sounds != nullptr && sounds->SoundsLoaded()) sounds->PlaySound(soundType);
}

void AnimatedToggle::KillAnimations() {
    if (engine::CanvasGroup* on = onContainer.Get()) engine::Tweens::Kill(on);
    if (engine::CanvasGroup* off = offContainer.Get()) engine::Tweens::Kill(off);
}
