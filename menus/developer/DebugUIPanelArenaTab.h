#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "menus/developer/DebugUIPanelListTab.h"

namespace DebugUI {

// The arena tab: the player's career step and points, and one row per career reward of every step with a
// claim ("/game/claim-arena-reward") usable exactly when the reward can be claimed.
class DebugUIPanelArenaTab : public DebugUIPanelListTab {
public:
    // Scene data.
    engine::Ref<engine::Label> careerIdLabel;
    engine::Ref<engine::Label> careerPointsLabel;

    void LoadInfo() override;
    // Bound to the control: the career screen in place of this panel.
    void OpenMenu();

private:
    engine::Routine Claim(std::string rewardId);
};

}  // namespace DebugUI
