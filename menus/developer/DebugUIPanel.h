#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/developer/DebugUIPanelTabButton.h"

namespace DebugUI {

// Panel DebugMenu: developer tabs over the player's server-side state and the local cheat switches. The
// menu container maps it only while the developer setting is on (off by default), so players never reach it.
class DebugUIPanel : public BaseUIPanel {
public:
    // Scene data.
    std::vector<engine::Ref<DebugUIPanelTabButton>> tabButtons;

    DebugUIPanel() {
        myPanelType = UIPanel::DebugMenu;
        isMainScreenPanel = false;
    }

    // The developer setting: the container maps panel 100 only while it is on.
    static inline bool developerPanelEnabled = false;

    void OnAwake() override;
    void InAnimationFinished() override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }

private:
    void OnTab(DebugUIPanelTabButton* button);
};

}  // namespace DebugUI
