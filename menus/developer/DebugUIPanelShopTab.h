#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menus/developer/DebugUIPanelListTab.h"
#include "online/models/ShopRecords.h"

namespace DebugUI {

// The shop tab: after a shop refresh, each category's key, then one row per item with its buy button.
class DebugUIPanelShopTab : public DebugUIPanelListTab {
public:
    void LoadInfo() override;

    // "Ends in ..." by the item's kind: a triggered item from its activated save, a scheduled one from its
    // own seconds, a recurrent one a fixed 100, any other "--".
    static std::string ExpiresInText(const Online::Server::Models::BaseShopItemModel& item,
                                     const Online::Server::Models::ShopItemSave* save);
    // "Purchased n/cap" for a capped item (0 without a save), else "Purchased -/-".
    static std::string PurchaseCountText(const Online::Server::Models::BaseShopItemModel& item,
                                         const Online::Server::Models::ShopItemSave* save);

private:
    engine::Routine RefreshAndList();
    void List();
};

}  // namespace DebugUI
