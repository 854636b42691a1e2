#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "menus/gear/GenericItemAndStatsUI.h"
#include "menus/shop/ConfirmPurchaseUIPanel.h"
#include "online/models/CommonRecords.h"

class ConfirmSingleItemPurchaseUIPanelOptions : public ConfirmPurchaseUIPanelOptions {
public:
    Online::Server::Models::RarityType itemType = Online::Server::Models::RarityType::Character;
    std::string itemId;
};

// Panel ConfirmItemPurchasePopup: shards of one character or piece of gear, with its card and the amount.
class ConfirmSingleItemPurchaseUIPanel : public ConfirmPurchaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::Label> itemName;
    engine::Ref<engine::Transform> cardContainer;
    engine::Ref<engine::Label> amountLabel;
    engine::Ref<GenericItemAndStatsUI> itemAndStatsUI;  // the item in full, with its card; may be absent

    // Bound to the buy button.
    void OnClick() { OnPurchaseClick(); }
    // Bound to pressing and releasing the max-stats control; nothing without the item's model.
    void ShowMaxStats();
    void HideMaxStats();

protected:
    std::shared_ptr<ConfirmPurchaseUIPanelOptions> Accept(const UIPanelOptionsPtr& options) const override;
    void Load() override;
    const char* Name() const override { return "ConfirmSingleItemPurchaseUIPanel"; }

private:
    // Fills the details block; false when the configuration has no model of the item.
    bool LoadDetails(const ConfirmSingleItemPurchaseUIPanelOptions& options);
};
