/*
 * Holds an on/off value and settles each change with an optional group. Set stores the new value
 * first, lets the group restore it or switch other toggles off, then fades the graphic and reports
 * a real change. Enabling registers the toggle with its group and disabling unregisters it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::group() const {
    return group_.Get();
}

void Toggle::SetGroup(ToggleGroup* group) {
    SetGroup(group, true);
}

void Toggle::SetGroup(ToggleGroup* group, bool notifyGroup) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    // An inactive toggle only remembers its group; OnEnable registers it later.
    if (!group || !isActiveAndEnabled()) return;
    group->RegisterToggle(this);
    if (notifyGroup && isOn_) group->NotifyToggleOn(this);
}

Graphic* Toggle::graphic() const {
    return graphic_.Get();
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    PlayEffect();
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    const bool old = isOn_;
    // Stored before the group is consulted, because the group reads it. When B goes on while A is
    // on, A's own Set(false) finds B on through AnyTogglesOn and may go off.
    isOn_ = value;
    ToggleGroup* group = group_.Get();
    if (group && group->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Switching off the last toggle is undone here unless the group allows it or is in
        // SetAllTogglesOff, which raises switchingOff_.
        if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff() && !group->switchingOff_)) {
            isOn_ = true;
            group->NotifyToggleOn(this, notify);
        }
    }
    PlayEffect();
    // A group that refused to let the last toggle go off changed nothing, so nothing is reported.
    if (notify && isOn_ != old) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic_.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.Get()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
    PlayEffect();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    // Repeating the call after OnDisable is harmless: the group finds nothing left to erase.
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
}

}  // namespace engine
