#pragma once

#include "menus/developer/DebugUIPanelTab.h"

namespace DebugUI {

// The tutorial tab: it shows nothing; its one control resets every tutorial step on the backend.
class DebugUIPanelFTUETab : public DebugUIPanelTab {
public:
    void LoadInfo() override {}
    // Bound to the control: "/game/ftue-reset-steps" through the tutorial manager.
    void ResetFtue();
};

}  // namespace DebugUI
