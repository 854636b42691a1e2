#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "menus/shell/DebugUIPanelTab.h"

namespace DebugUI {

// The currencies tab: one row per currency of the inventory with its amount and its add caption.
class DebugUIPanelCurrenciesTab : public DebugUIPanelTab {
public:
    // Scene data.
    engine::Ref<engine::Transform> rowContainer;
    std::string rowPrefab;

    void LoadInfo() override;

    // "+100k" for gold, "+10k" for gems, "+1k" for any other currency.
    static std::string AddCaption(const std::string& currencyId);
};

}  // namespace DebugUI
