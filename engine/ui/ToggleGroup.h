#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

// Makes its toggles exclusive: switching one on switches the others off. Without allowSwitchOff one of
// them is always on once the group has any (the first one, when none was).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Switches every other toggle off (their onValueChanged fires when sendCallback is set).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Allowed even without allowSwitchOff: this is code deciding, not a tap.
    void SetAllTogglesOff(bool sendCallback = true);
    // Without allowSwitchOff: one toggle on if none is; with several on, the first stays.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    friend class Toggle;
    std::vector<Toggle*> Toggles() const;

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
    bool switchingOff_ = false;
};

}  // namespace engine
