/*
 * Drives the popups a player meets when gold or gems run short. The gold offer asks the server for
 * a gem price and sells the missing gold; the gem offer picks a table row by the shortfall and a
 * variant by the last special purchase; the currency message names what is missing. The menu tests
 * start an offer with BareInit, wait for the answer or the open panel, then compare panel, wallet
 * and spinner count. Row choice and variant choice are also tested alone, without a menu.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/localization/LocalizationManager.h"
#include "frame/spine/TimerUtility.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/shop/MainMenuNotEnoughCurrencyBuyUIPanel.h"
#include "menus/shop/MainMenuNotEnoughGemsBuyUIPanel.h"
#include "menus/shop/NotEnoughCurrencyPopup.h"
#include "menus/shop/ShopUIBaseItem.h"
#include "meta/economy/PurchaseManager.h"
#include "support/EconomyTestSupport.h"
#include "support/ShopTestSupport.h"

namespace economy_test {
namespace {

using Online::Server::Models::ItemPurchase;
using Online::Server::Models::OutOfGemsEntry;

// The shipped menu's shortage popups against the stand-in, the returning player (1,250 gold, 85 gems).
class ShortageTest : public ShopE2E {
protected:
    static MainMenuNotEnoughCurrencyBuyUIPanel* GoldOffer() {
        return Menu()->GetPanel<MainMenuNotEnoughCurrencyBuyUIPanel>(UIPanel::NotEnoughCurrencyBuyPopup);
    }
    static MainMenuNotEnoughGemsBuyUIPanel* GemsOffer() {
        return Menu()->GetPanel<MainMenuNotEnoughGemsBuyUIPanel>(UIPanel::NotEnoughGemsBuyPopup);
    }
};

TEST_F(ShortageTest, TheGoldOfferShowsTheQuotedGemPriceAndBuysTheMissingGold) {
    ReachTheMenu();
    ObserveBodies();
    // The panel opens after the quote has been answered, so the wait covers the request as well as
    // the opening.
    GoldOffer()->BareInit(500);
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::NotEnoughCurrencyBuyPopup); }, 300));
    // One start sends one request, with the missing amount under "c".
    ASSERT_EQ(Bodies("/game/coins-gems-conversion").size(), 1u);
    EXPECT_EQ(Bodies("/game/coins-gems-conversion").front().value("c", 0), 500);
    const auto& item = GoldOffer()->ItemToBuy();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, "system_dynamic_coins");
    EXPECT_EQ(item->bundleId, "system_dynamic_coins");
    EXPECT_EQ(item->coins, 500);
    ASSERT_EQ(item->inGameCostBundle->items.size(), 1u);
    EXPECT_EQ(item->inGameCostBundle->items.front().referenceId, "Currency_Gems");
    // Read from the quote rather than written here, so the label and wallet checks below follow
    // the server's rate.
    const int gems = item->inGameCostBundle->items.front().amount->from;
    EXPECT_GT(gems, 0);
    EXPECT_EQ(GoldOffer()->coinsAmount.Get()->text(), "500");
    EXPECT_EQ(GoldOffer()->cost.Get()->textGemsCost.Get()->text(), std::to_string(gems));
    EXPECT_EQ(SpinnerRequests(), 0) << "the quote's spinner is gone";

    // Both balances are taken before the purchase; the checks afterwards compare differences, +500
    // gold and minus the quoted gems.
    const int gold = StandinAmount("Currency_Gold");
    const int held = StandinAmount("Currency_Gems");
    Frames(30);
    GoldOffer()->OnBuyClick();
    ASSERT_TRUE(PurchaseDone());
    DismissReveals();
    // Waited for a second time, since dismissing the reveals comes between the purchase and the
    // final state of the wallets.
    ASSERT_TRUE(PurchaseDone());
    EXPECT_FALSE(Open(UIPanel::NotEnoughCurrencyBuyPopup));
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold + 500);
    EXPECT_EQ(StandinAmount("Currency_Gems"), held - gems);
    ExpectWalletsAgree();
}

TEST_F(ShortageTest, AFailedQuoteShowsNoOfferAndLeavesNoSpinner) {
    ReachTheMenu();
    // Set before BareInit, because the start itself sends the request that has to fail.
    SetFault("/game/coins-gems-conversion", KindFault(standin::FaultKind::ResultCode));
    GoldOffer()->BareInit(500);
    // No panel will open here, so the test waits for the answer instead; checking earlier would
    // pass merely because nothing had arrived yet.
    Answered();
    EXPECT_FALSE(Open(UIPanel::NotEnoughCurrencyBuyPopup));
    EXPECT_FALSE(GoldOffer()->ShouldShowPanel());
    EXPECT_EQ(SpinnerRequests(), 0);
}

TEST_F(ShortageTest, ANewStartReplacesTheRunningOne) {
    ReachTheMenu();
    GoldOffer()->BareInit(500);
    // Started while the quote for 500 may still be under way. The answer to the first start must
    // not reach the panel.
    GoldOffer()->BareInit(700);
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::NotEnoughCurrencyBuyPopup); }, 300));
    // Extra frames after opening give a late answer for 500 the time to overwrite 700, if it
    // could.
    Frames(60);
    EXPECT_EQ(GoldOffer()->ItemToBuy()->coins, 700);
    EXPECT_EQ(GoldOffer()->coinsAmount.Get()->text(), "700");
    EXPECT_EQ(SpinnerRequests(), 0);
}

// Which row of the out-of-gems table covers a shortfall.
TEST(OutOfGemsRows, TheFirstRowCoveringTheAmountBothEndsIncluded) {
    // "overlap" covers 50 to 600 but stands last. For 100 both "low" and "overlap" fit and the
    // earlier row wins; 501 is past "high" and falls to "overlap"; 0 and 601 lie outside all
    // three.
    const std::vector<OutOfGemsEntry> table = {
        {"low", 1, 100, {}, {}}, {"high", 101, 500, {}, {}}, {"overlap", 50, 600, {}, {}}};
    struct Row {
        int amount;
        const char* row;  // null: none
    };
    for (const Row& row : {Row{1, "low"}, Row{100, "low"}, Row{101, "high"}, Row{500, "high"},
                           Row{501, "overlap"}, Row{601, nullptr}, Row{0, nullptr}}) {
        const OutOfGemsEntry* found = MainMenuNotEnoughGemsBuyUIPanel::FindRow(table, row.amount);
        // The null case is checked apart, because a std::string cannot be compared with a null
        // character pointer.
        if (row.row == nullptr)
            EXPECT_EQ(found, nullptr) << row.amount;
        else
            EXPECT_EQ(found ? found->id : std::string("none"), row.row) << row.amount;
    }
}

// The variant by the newest purchase of the special offer.
TEST(OutOfGemsVariant, SpecialUnlessBoughtWithinADay) {
    // One fixed instant serves as the present for every row, so the ages are exact and do not
    // depend on when the test runs.
    const engine::DateTime now = TimerUtility::ConvertToDateTime(1740571200);
    const auto at = [&](double hoursAgo) {
        return std::vector<ItemPurchase>{{"x", now - engine::TimeSpan::FromHours(hoursAgo)}};
    };
    struct Row {
        std::string name;
        std::vector<ItemPurchase> purchases;
        bool special;
    };
    // The day is over at exactly 24 hours: that age gives the special variant again, one TimeSpan
    // unit less does not. A purchase without a date does not block it. In the last row the first
    // entry is 30 hours old and decides, although the second was bought just now, so callers must
    // pass the list newest first.
    const Row rows[] = {
        {"TwentyThreeHoursAgo", at(23.0), false},
        {"ExactlyADayAgo", at(24.0), true},
        {"JustUnderADay", {{"x", now - engine::TimeSpan::FromHours(24.0) + engine::TimeSpan(1)}}, false},
        {"Undated", {{"x", std::nullopt}}, true},
        {"NewestFirstDecides", {{"x", now - engine::TimeSpan::FromHours(30.0)}, {"x", now}}, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MainMenuNotEnoughGemsBuyUIPanel::IsSpecial(row.purchases, now), row.special) << row.name;
}

// What the gem offer shows for a shortfall: nothing outside the three-item row; inside it the special
// variant for a player who never bought the special item.
struct GemsCase {
    std::string name;
    int amount;
    bool shown;
};
// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const GemsCase& c, std::ostream* os) {
    *os << c.name;
}
class GemsOfferTest : public ShortageTest, public ::testing::WithParamInterface<GemsCase> {};

TEST_P(GemsOfferTest, OpensOnlyForARowOfThreeItems) {
    const GemsCase& c = GetParam();
    ReachTheMenu();
    GemsOffer()->BareInit(c.amount);
    // Three of the four cases open nothing, so the wait is for the answers and not for a panel.
    Answered();
    EXPECT_EQ(Open(UIPanel::NotEnoughGemsBuyPopup), c.shown);
    EXPECT_EQ(SpinnerRequests(), 0);
    // The tiles and tags below are set for an offer that is shown; the other cases end here.
    if (!c.shown) return;
    EXPECT_TRUE(GemsOffer()->ShowsSpecial()) << "the special item was never bought: no list";
    EXPECT_TRUE(GemsOffer()->specialTag.Get()->activeSelf());
    std::vector<std::string> ids;
    std::vector<std::string> tags;
    // Tiles are read from first to third, which makes the order part of the expectation. A hidden
    // tag is recorded as an empty string, whatever text its label still holds.
    for (const auto* tile : {&GemsOffer()->item1, &GemsOffer()->item2, &GemsOffer()->item3}) {
        ids.push_back(tile->Get()->myItem->id);
        tags.push_back(tile->Get()->tagContainer.Get()->activeSelf() ? tile->Get()->tagText.Get()->text()
                                                                     : "");
    }
    EXPECT_EQ(ids,
              (std::vector<std::string>{"ShopItem_Gems_550", "ShopItem_Free_Gems", "ShopItem_Gems_100"}));
    EXPECT_EQ(tags, (std::vector<std::string>{"", "BEST VALUE", ""}));
    // The tile reads "BEST VALUE" while the cache holds "Best value", so the capitals belong to
    // the display and not to the stored tag.
    EXPECT_EQ(Shop()->GetShopDataCache()->categories.find("Section_Gold")->second.front()->description->tag,
              "Best value")
        << "the tags are written into the shop cache";
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// or underscores.
const GemsCase kGemsCases[] = {
    {"RowOfOneItem", 50, false},
    {"RowOfTwoItems", 300, false},
    {"RowOfThreeItems", 551, true},
    {"NoRow", 6000, false},
};
INSTANTIATE_TEST_SUITE_P(Shortfalls, GemsOfferTest, ::testing::ValuesIn(kGemsCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ShortageTest, TheGemOfferClosesOnAPurchaseStartAndLeavesNoListenerOrSpinnerBehind) {
    ReachTheMenu();
    GemsOffer()->BareInit(551);
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::NotEnoughGemsBuyPopup); }, 300));
    Frames(30);
    // The free item is the second offer: bought here, the special variant gives way to the normal one.
    GemsOffer()->item2.Get()->OnClick();
    ASSERT_TRUE(PurchaseDone());
    EXPECT_FALSE(Open(UIPanel::NotEnoughGemsBuyPopup));
    DismissReveals();
    ASSERT_TRUE(PurchaseDone());
    ExpectWalletsAgree();

    // The same shortfall as before, so the row stays the same and a different variant can come
    // just from the purchase made above.
    GemsOffer()->BareInit(551);
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::NotEnoughGemsBuyPopup); }, 300));
    Frames(30);
    EXPECT_FALSE(GemsOffer()->ShowsSpecial()) << "bought a moment ago";
    EXPECT_FALSE(GemsOffer()->specialTag.Get()->activeSelf());
    // The special variant had ShopItem_Gems_550 in this place; the normal one starts with
    // ShopItem_Gems_100.
    EXPECT_EQ(GemsOffer()->item1.Get()->myItem->id, "ShopItem_Gems_100");
    GemsOffer()->Close();
    Frames(60);

    // A later purchase elsewhere neither reopens anything nor leaves a spinner up.
    const auto gold = Shop()->GetShopDataCache()->categories.find("Section_Gold")->second;
    // A listener left behind by the closed offer would react to this purchase. The local list is a
    // copy holding shared pointers, so the item stays alive even if the shop cache changes
    // meanwhile.
    PurchaseManager::instance()->StartPurchase(gold.back());  // the ad item
    ASSERT_TRUE(PurchaseDone());
    DismissReveals();
    ASSERT_TRUE(PurchaseDone());
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_FALSE(Open(UIPanel::NotEnoughGemsBuyPopup));
}

TEST_F(ShortageTest, TheGemOfferIsNotShownWhenThePurchaseListFails) {
    ReachTheMenu();
    // Without the purchase list the variant cannot be decided. The amount 551 opens the offer in
    // the other tests, so the failed request is what keeps it closed here.
    SetFault("/game/get-last-purchase-item", KindFault(standin::FaultKind::ResultCode));
    GemsOffer()->BareInit(551);
    Answered();
    EXPECT_FALSE(Open(UIPanel::NotEnoughGemsBuyPopup));
    EXPECT_EQ(SpinnerRequests(), 0);
}

// The currency message names the currency of the item's price.
TEST_F(ShortageTest, TheCurrencyMessageNamesThePricesCurrency) {
    ReachTheMenu();
    auto* popup = Menu()->GetPanel<NotEnoughCurrencyPopup>(UIPanel::NotEnoughCurrencyPopup);
    ASSERT_NE(popup, nullptr);
    const auto& gold = Shop()->GetShopDataCache()->categories.find("Section_Gold")->second;
    // Picked for its price: the item gives gold but is paid in gems, so the message has to name
    // gems and not what is being bought.
    std::shared_ptr<Online::Server::Models::BaseShopItemModel> paidInGems;
    for (const auto& item : gold)
        if (item->id == "ShopItem_Gold_1000") paidInGems = item;
    ASSERT_TRUE(paidInGems);
    auto options = std::make_shared<NotEnoughCurrencyPopupOptions>();
    options->shopItem = paidInGems;
    Menu()->ShowPanel(UIPanel::NotEnoughCurrencyPopup, options);
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::NotEnoughCurrencyPopup); }, 120));
    EXPECT_TRUE(popup->customMessage.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(popup->genericMessage.Get()->gameObject()->activeSelf());
    EXPECT_EQ(popup->customMessage.Get()->text(),
              LocalizationManager::instance()->GetStringF("NOT_ENOUGH_CURRENCY_CUSTOM",
                                                          LocalizationManager::Text("SHOP_GEMS")));
    popup->OnCloseButtonClick();
    Frames(60);
    // Shown again without options: with no item there is no currency to name. The popup object is
    // the same, so it must also hide the custom message left from the first showing.
    Menu()->ShowPanel(UIPanel::NotEnoughCurrencyPopup);
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::NotEnoughCurrencyPopup); }, 120));
    EXPECT_TRUE(popup->genericMessage.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(popup->customMessage.Get()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace economy_test
