#pragma once

#include <string>

#include "engine/core/Object.h"
#include "menus/developer/DebugUIPanelListTab.h"

namespace DebugUI {

// The currencies tab: one row per currency of the inventory with its amount and its add caption.
class DebugUIPanelCurrenciesTab : public DebugUIPanelListTab {
public:
    void LoadInfo() override;

    // "+100k" for gold, "+10k" for gems, "+1k" for any other currency.
    static std::string AddCaption(const std::string& currencyId);
};

}  // namespace DebugUI
