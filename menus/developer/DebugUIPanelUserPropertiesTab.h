#pragma once

#include "menus/developer/DebugUIPanelListTab.h"

namespace DebugUI {

// The user-properties tab: one row per property of the session's cache, "key: value".
class DebugUIPanelUserPropertiesTab : public DebugUIPanelListTab {
public:
    void LoadInfo() override;
};

}  // namespace DebugUI
