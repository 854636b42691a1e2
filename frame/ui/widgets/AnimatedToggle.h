#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEvent.h"
#include "frame/sound/SoundType.h"

// An on/off switch whose two looks cross-fade. The fades run on the tweening facility's independent clock,
// so the switch answers while the game is paused (time scale 0).
class AnimatedToggle : public engine::Behaviour {
public:
    static constexpr float animatonDuration = 0.15f;

    // Scene data.
    engine::Ref<engine::CanvasGroup> onContainer;   // the look of the on state
    engine::Ref<engine::CanvasGroup> offContainer;  // the look of the off state
    SoundType soundType = SoundType::NeutralClick;

    // Raised with the new value.
    engine::UiEvent<bool> ToggleEvent;

    // Runtime: the current value, false until a screen sets it.
    bool myValue = false;

    void SetIsOn(bool value, bool animated) { SetValueInternal(value, animated, true); }
    // Shows a stored setting without telling the listeners.
    void SetIsOnWithoutNotify(bool value, bool animated) { SetValueInternal(value, animated, false); }
    void SetValueInternal(bool value, bool animated, bool raiseEvent);
    // Bound to the switch's button: flips the value, animated and notified, then clicks.
    void OnClick();
    // Stops both looks' fades where they stand.
    void KillAnimations();

protected:
    void OnDisable() override { KillAnimations(); }

private:
    void Show(engine::CanvasGroup* look, const char* which, float alpha, bool animated);
};
