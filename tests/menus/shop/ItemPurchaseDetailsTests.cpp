/*
 * Opens the single-item purchase confirmation in the running menu and reads its details block:
 * first for a known character, then for an id without a model. Both openings use the same popup,
 * so the second also proves that the card of the first is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/localization/LocalizationManager.h"
#include "menus/shop/ConfirmSingleItemPurchaseUIPanel.h"
#include "meta/economy/ShopManager.h"
#include "support/ShopTestSupport.h"

namespace economy_test {
namespace {

using Online::Server::Models::RarityType;

// The single-item confirmation's details block for the daily Fox_Hybrid shards, and for an item the
// configuration lacks.
class ItemPurchaseDetailsTest : public ShopE2E {
protected:
    static ConfirmSingleItemPurchaseUIPanel* Popup() {
        return Menu()->GetPanel<ConfirmSingleItemPurchaseUIPanel>(UIPanel::ConfirmItemPurchasePopup);
    }
    // The shop item is the daily shards item whatever id is passed, so "Nobody" changes just the
    // id whose details are looked up. A failed assertion in here returns from this helper, not
    // from the calling test.
    void OpenFor(const std::string& itemId) {
        auto options = std::make_shared<ConfirmSingleItemPurchaseUIPanelOptions>();
        for (const auto& [section, items] : Shop()->GetShopDataCache()->categories)
            for (const auto& item : items)
                if (item->id == "ShopItem_Daily_Shards_1") options->shopItem = item;
        ASSERT_TRUE(options->shopItem);
        options->itemType = RarityType::Character;
        options->itemId = itemId;
        Menu()->ShowPanel(UIPanel::ConfirmItemPurchasePopup, options);
        ASSERT_TRUE(RunUntil([] { return Open(UIPanel::ConfirmItemPurchasePopup); }, 120));
        Frames(10);
    }
    static int Cards() { return Popup()->itemAndStatsUI.Get()->cardUIContainer.Get()->childCount(); }
};

TEST_F(ItemPurchaseDetailsTest, TheItemShowsInFullWithItsCardAndAnUnknownItemShowsNoCard) {
    ReachTheMenu();
    OpenFor("Fox_Hybrid");
    GenericItemAndStatsUI* details = Popup()->itemAndStatsUI.Get();
    EXPECT_EQ(details->itemNameLabel.Get()->text(), LocalizationManager::Text("Fox_Hybrid_NAME"));
    EXPECT_EQ(details->itemDescriptionLabel.Get()->text(), LocalizationManager::Text("Fox_Hybrid_BACKSTORY"));
    EXPECT_TRUE(details->maxLevelLabelTextContainer.Get()->activeSelf());
    EXPECT_EQ(Cards(), 1);
    // No expectation follows these two calls: they have to run through with a card loaded.
    Popup()->ShowMaxStats();
    Popup()->HideMaxStats();
    // The popup must be closed before the next OpenFor, whose wait for an open popup would
    // otherwise succeed at once on the old one.
    Popup()->OnCloseButtonClick();
    ASSERT_TRUE(RunUntil([] { return !Open(UIPanel::ConfirmItemPurchasePopup); }, 120));

    OpenFor("Nobody");
    Frames(2);
    EXPECT_EQ(Cards(), 0) << "no model, no card";
}

}  // namespace
}  // namespace economy_test
