/*
 * Keeps a list of toggles and makes them exclusive by calling back into their setters, which in
 * turn consult the group. Registration order decides which toggle counts as first. References to
 * toggles that are gone are skipped when reading and dropped on the next register or unregister.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

// Returns a separate list, so loops over it are not invalidated when a toggle's listener changes
// toggles_.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& ref : toggles_)
        if (Toggle* t = ref.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    Ref<Toggle> ref(toggle);
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    // SetGroup and OnEnable can both register the same toggle; it is listed once.
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    Ref<Toggle> ref(toggle);
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return r == ref || !r; });
}

// The given toggle must already be on and registered. Otherwise, without allowSwitchOff, the last
// of the others would find no toggle on and switch itself back on.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* other : Toggles()) {
        if (other == toggle) continue;
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Suspends the keep-one-on rule in Toggle::Set, which would otherwise turn the last toggle
    // back on.
    switchingOff_ = true;
    for (Toggle* t : Toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    switchingOff_ = false;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> toggles = Toggles();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles.empty()) toggles.front()->SetIsOn(true);
    // Collected after the step above, so a toggle just switched on is counted. The first stays on
    // throughout, which lets the rest go off.
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        Toggle* first = on.front();
        for (Toggle* t : on)
            if (t != first) t->SetIsOn(false);
    }
}

}  // namespace engine
