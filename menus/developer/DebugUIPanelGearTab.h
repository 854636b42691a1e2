#pragma once

#include "menus/developer/DebugUIPanelListTab.h"

namespace DebugUI {

// The gear tab: one row per gear item of the profile with its level; unlock is usable while
// it is locked, upgrade while it is unlocked and below its maximum level ("/game/upgrade-gear").
class DebugUIPanelGearTab : public DebugUIPanelListTab {
public:
    void LoadInfo() override;
};

}  // namespace DebugUI
