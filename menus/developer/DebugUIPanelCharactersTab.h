#pragma once

#include "menus/developer/DebugUIPanelListTab.h"

namespace DebugUI {

// The characters tab: one row per character of the profile with its level and stats; unlock is usable while
// it is locked, upgrade while it is unlocked and below its maximum level ("/game/upgrade-character").
class DebugUIPanelCharactersTab : public DebugUIPanelListTab {
public:
    void LoadInfo() override;
};

}  // namespace DebugUI
