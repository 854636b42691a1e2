#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menus/developer/DebugUIPanelListTab.h"

class BagData;

namespace DebugUI {

// The bags tab: one row per bag slot (claim, start), one per bag unlock setting, and a refresh.
class DebugUIPanelBagsTab : public DebugUIPanelListTab {
public:
    void LoadInfo() override;
    // Bound to the refresh control: "/game/refresh-bags", then the tab again.
    void RefreshBags();

private:
    engine::Routine Claim(std::shared_ptr<BagData> bag);
    engine::Routine Refresh();
};

}  // namespace DebugUI
