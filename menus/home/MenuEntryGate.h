#pragma once

#include <string_view>

#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIPanel.h"

// A menu control's check before it opens a screen: the scene's container, when it has a panel for the
// screen. A control whose screen this scene lacks does nothing at all (it must not close the home screen
// first for a screen that never comes) and says so in the log, once per control.
class MenuEntryGate {
public:
    // The container, or null (logged the first time) when there is none or it lacks the panel.
    BaseUIContainer* Container(UIPanel target, std::string_view control);

    bool logged() const { return logged_; }

private:
    bool logged_ = false;
};
