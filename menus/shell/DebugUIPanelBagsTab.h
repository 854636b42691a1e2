#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "menus/shell/DebugUIPanelTab.h"

class BagData;

namespace DebugUI {

// The bags tab: one row per bag slot (claim, start), one per bag unlock setting, and a refresh.
class DebugUIPanelBagsTab : public DebugUIPanelTab {
public:
    // Scene data.
    engine::Ref<engine::Transform> rowContainer;
    std::string rowPrefab;

    void LoadInfo() override;
    // Bound to the refresh control: "/game/refresh-bags", then the tab again.
    void RefreshBags();

    bool Busy() const { return busy_; }

private:
    engine::Routine Claim(std::shared_ptr<BagData> bag);
    engine::Routine Start(std::shared_ptr<BagData> bag);
    engine::Routine Refresh();
    bool busy_ = false;
};

}  // namespace DebugUI
