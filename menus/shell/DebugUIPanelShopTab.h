#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menus/shell/DebugUIPanelListTab.h"

namespace DebugUI {

// The shop tab: after a shop refresh, each category's key, then one row per item with its buy button.
class DebugUIPanelShopTab : public DebugUIPanelListTab {
public:
    void LoadInfo() override;

protected:
    // The tab's body is switched on after LoadInfo: the refresh starts then.
    void OnEnable() override;

private:
    bool pending_ = false;
    engine::Routine RefreshAndList();
    void List();
    engine::RoutineHandle loading_;
};

}  // namespace DebugUI
