#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/crypto/Guid.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "menus/economy/ConfirmBagPurchaseUIPanel.h"
#include "menus/economy/ConfirmCoinPurchaseUIPanel.h"
#include "menus/economy/ConfirmSingleItemPurchaseUIPanel.h"
#include "menus/economy/ShopUIBaseItem.h"
#include "menus/economy/ShopUIPanel.h"
#include "menus/economy/ShopUIPanelLargeItem.h"
#include "menus/economy/ShopUIPanelTab.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "meta/EconomyTestSupport.h"
#include "meta/economy/PurchaseManager.h"
#include "services/TrackingManager.h"
#include "support/RecordingDestination.h"

namespace economy_test {
namespace {

// The shipped menu against the stand-in with the test's clock, the returning player (1,250 gold, 85 gems).
class ShopScreenTest : public ShopE2E {
protected:
    // Static and looked up again at each call, so the wait conditions below can use it without
    // capturing anything.
    static ShopUIPanel* ShopPanel() { return Menu()->GetPanel<ShopUIPanel>(UIPanel::ShopMenu); }
    // Opens the shop and waits until its content stands.
    void OpenShop(UIPanelOptionsPtr options = nullptr) {
        // A null options pointer is a valid way to open: the panel then keeps the location of the
        // opening before it, which a test below relies on.
        Menu()->ShowPanel(UIPanel::ShopMenu, std::move(options));
        // A failed ASSERT in this helper returns from the helper alone, so the calling test still
        // runs on to its own checks.
        ASSERT_TRUE(RunUntil([] { return Open(UIPanel::ShopMenu); }, 300));
        // An open panel may still be loading. The content stands once loading has ended, tabs
        // exist, and the loader has given way to the shop container.
        ASSERT_TRUE(RunUntil(
            [] {
                return !ShopPanel()->shopLoading && !ShopPanel()->tabs.empty() &&
                       ShopPanel()->shopContainer.Get()->activeSelf() &&
                       !ShopPanel()->loaderContainer.Get()->activeSelf();
            },
            600));
        Frames(5);
    }
    // The tile of an item, in tabs or large tiles.
    static ShopUIBaseItem* Tile(const std::string& itemId) {
        // Large tiles are searched before the tabs and the first match wins. The match is on the
        // item's id, not the object's name, and null means that no tile shows the item. A rebuild
        // can replace tiles, so look the tile up again after a purchase.
        for (const auto& large : ShopPanel()->singleItems)
            if (large.Get() && large.Get()->myItem && large.Get()->myItem->id == itemId) return large.Get();
        for (const auto& tab : ShopPanel()->tabs)
            for (const auto& tile : tab.Get()->items)
                if (tile.Get() && tile.Get()->myItem && tile.Get()->myItem->id == itemId) return tile.Get();
        return nullptr;
    }
    // Purchases the stand-in got, of every kind.
    std::size_t PurchaseHits() {
        // The four purchase routes are summed, so a test can ask for exactly one purchase without
        // knowing which route its item takes.
        return Hits("/game/purchase-free-shop-item") + Hits("/game/purchase-shop-item-with-ad") +
               Hits("/game/purchase-shop-item-with-ingame-item") +
               Hits("/game/purchase-coins-gems-conversion");
    }
    // Presses close again in each round while the popup stays open. The loop ends after 60 rounds
    // of 20 frames, 1,200 in all, so a popup that never closes cannot hang the test; with no popup
    // open it does nothing.
    void DismissReveals() {
        for (int i = 0; i < 60 && Open(UIPanel::BagRewardsPopup); ++i) {
            if (auto* reveal = Menu()->GetPanel<BaseUIPanel>(UIPanel::BagRewardsPopup))
                reveal->OnCloseButtonClick();
            Frames(20);
        }
    }
};

TEST_F(ShopScreenTest, TheShopShowsTabsAndLargeTilesInSectionOrderAndNothingOfHiddenSections) {
    ReachTheMenu();
    OpenShop();
    ShopUIPanel* shop = ShopPanel();
    std::vector<std::string> tabs;
    // The whole list is compared, order included, so a tab made for a hidden section would fail as
    // an extra entry.
    for (const auto& tab : shop->tabs) tabs.push_back(tab.Get()->gameObject()->name());
    EXPECT_EQ(tabs,
              (std::vector<std::string>{"Section_Daily_Shards_Tab", "Section_Gems_Tab", "Section_Gold_Tab"}));
    std::vector<std::string> large;
    for (const auto& tile : shop->singleItems) large.push_back(tile.Get()->gameObject()->name());
    EXPECT_EQ(large, (std::vector<std::string>{"ShopItem_Starter_Pack"}))
        << "the scheduled offer is not on yet";
    EXPECT_EQ(Tile("ShopItem_Free_Gems"), shop->tabs[2].Get()->items.front().Get()) << "by uiSortPriority";
    EXPECT_FALSE(shop->notAvailableContainer.Get()->activeSelf());

    // Tab heights by rows: 3 items one row, and the title of its text id.
    const ShopUIPanelTab* gold = shop->tabs[2].Get();
    EXPECT_FLOAT_EQ(engine::RectTransform::Ensure(gold->gameObject())->sizeDelta().y, 670.0f);
    EXPECT_EQ(gold->title.Get()->text(), LocalizationManager::Text("SHOP_SECTION_GOLD"));
    // The rotating daily section counts down; the permanent ones do not.
    const ShopUIPanelTab* daily = shop->tabs[0].Get();
    // Asserted rather than expected, because the timer is dereferenced just below.
    ASSERT_TRUE(daily->sectionTimer);
    EXPECT_TRUE(daily->timer.Get()->gameObject()->activeSelf());
    const LocalizationManager* texts = LocalizationManager::instance();
    // The expected text is formatted from the section's own timer, so the test needs no fixed
    // remaining time.
    EXPECT_EQ(daily->timer.Get()->text(),
              texts->GetStringF("SHOP_REFRESH_TIMER", daily->sectionTimer->GetRemainingSecondsFormatted()));
    // Kept as a copy, since the label's text changes as the clock moves.
    const std::string before = daily->timer.Get()->text();
    Tick(61);
    Frames(5);
    EXPECT_NE(daily->timer.Get()->text(), before) << "the countdown follows its timer";
    EXPECT_FALSE(shop->tabs[1].Get()->timer.Get()->gameObject()->activeSelf());
}

TEST_F(ShopScreenTest, TabHeightFollowsRowsOfThreeWithTheDefaultSizes) {
    ReachTheMenu();
    // A component on a bare object, outside the shop's scene, has nothing but its default sizes to
    // calculate with.
    engine::GameObject* go = engine::GameObject::Create("LooseTab");
    auto* tab = go->AddComponent<ShopUIPanelTab>();
    struct Row {
        std::size_t items;
        float height;
    };
    // The counts sit at the row limits: 1 and 3 items fill one row (670), 4 need a second (670 +
    // 535 = 1205) and 7 a third (1205 + 535 = 1740).
    for (const Row& row : {Row{1, 670.0f}, Row{3, 670.0f}, Row{4, 1205.0f}, Row{7, 1740.0f}})
        EXPECT_FLOAT_EQ(tab->HeightFor(row.items), row.height) << row.items << " items";
}

TEST_F(ShopScreenTest, EachOpeningHasItsOwnIdRaisesOpenAndCloseAndKeepsThePlaceWithoutOptions) {
    ReachTheMenu();
    int opened = 0;
    int closed = 0;
    // Both callbacks are keyed by this fixture, so the Unregister calls at the end can find them
    // with an empty function and the same key. They write to local counters and so must be removed
    // before the test returns.
    GlobalCallbacks::OnShopOpened.Register(EmptyVoidDelegate::Callback::Keyed(this, [&] { ++opened; }));
    GlobalCallbacks::OnShopClosed.Register(EmptyVoidDelegate::Callback::Keyed(this, [&] { ++closed; }));
    auto options = std::make_shared<ShopUIPanelOptions>();
    options->openLocation = ShopUIPanelOptions::OpenLocation::TopBarGems;
    OpenShop(options);
    ASSERT_TRUE(ShopPanel()->CurrentShopMenuId());
    const std::string first = *ShopPanel()->CurrentShopMenuId();
    // 32 hex digits and four hyphens make 36 characters. Parsing the text and printing it again
    // below must give the same text, which upper-case digits would not.
    EXPECT_EQ(first.size(), 36u);
    ASSERT_TRUE(engine::Guid::TryParse(first));
    EXPECT_EQ(engine::Guid::TryParse(first)->ToString(), first) << "lower-case 8-4-4-4-12";
    Menu()->ClosePanel(UIPanel::ShopMenu);
    // Closing takes some frames; the id is read after them, when the visit has ended.
    Frames(60);
    EXPECT_FALSE(ShopPanel()->CurrentShopMenuId());
    OpenShop();
    EXPECT_NE(*ShopPanel()->CurrentShopMenuId(), first);
    // The second opening passed no options, so the location still comes from the first.
    EXPECT_EQ(ShopPanel()->OpenLocation(), ShopUIPanelOptions::OpenLocation::TopBarGems);
    // The second visit is still open here, hence two openings and one closing.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 1);
    GlobalCallbacks::OnShopOpened.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    GlobalCallbacks::OnShopClosed.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
}

// Whether opening the shop reloads it, by the age of the cache.
struct RefreshCase {
    std::string name;
    // The age the cache must have at the moment the shop opens, not the time to advance by.
    engine::TimeSpan age;
    bool refreshes;
};
// GoogleTest finds this by argument type and prints the case's name in failures instead of the
// object's raw bytes.
void PrintTo(const RefreshCase& c, std::ostream* os) {
    *os << c.name;
}
class ShopRefreshTest : public ShopScreenTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(ShopRefreshTest, OpeningReloadsOnlyACacheOlderThanTwoMinutes) {
    const RefreshCase& c = GetParam();
    ReachTheMenu();
    // Reaching the menu has already aged the cache a little, so the clock moves just by the
    // difference. With a cache 3 seconds old and a case of two minutes it advances 1:57, which is
    // exact enough for the case one tick past the limit.
    const engine::TimeSpan age = TimerUtility::CurrentTime() - Shop()->LastRefreshDt();
    clock->Advance(c.age - age);
    // Counted after the menu is reached, so the loads of the start-up do not enter the comparison.
    const std::size_t loads = Hits("/game/get-shop");
    OpenShop();
    EXPECT_EQ(Hits("/game/get-shop"), loads + (c.refreshes ? 1 : 0));
    // Tabs have to stand in both outcomes, built from the cache or from a fresh answer.
    EXPECT_FALSE(ShopPanel()->tabs.empty());
}

// The first two rows lie on the two sides of the limit: at exactly two minutes the cache still
// serves, one tick later it does not.
const RefreshCase kRefreshCases[] = {
    {"ExactlyTwoMinutes", engine::TimeSpan::FromMinutes(2.0), false},
    {"TwoMinutesAndATick", engine::TimeSpan::FromMinutes(2.0) + engine::TimeSpan(1), true},
    {"Fresh", engine::TimeSpan::FromSeconds(5.0), false},
};
INSTANTIATE_TEST_SUITE_P(Ages, ShopRefreshTest, ::testing::ValuesIn(kRefreshCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ShopScreenTest, ClosingDuringARefreshIgnoresItsEndAndTheNextOpeningStartsAgain) {
    ReachTheMenu();
    int finished = 0;
    Shop()->OnShopRefreshFinished.Register(EmptyVoidDelegate::Callback::Keyed(this, [&] { ++finished; }));
    // The delayed answer keeps the refresh in flight long enough for the panel to be closed in the
    // middle of it.
    standin::Fault held = KindFault(standin::FaultKind::Delay);
    held.delaySeconds = 1;
    SetFault("/game/get-shop", held);
    clock->Advance(engine::TimeSpan::FromMinutes(5.0));
    const std::size_t loads = Hits("/game/get-shop");
    // Shown directly rather than through OpenShop, which would wait for content that cannot come
    // while the answer is held.
    Menu()->ShowPanel(UIPanel::ShopMenu);
    // Closing before the request has gone out would test nothing, so the server's own count is
    // awaited first.
    ASSERT_TRUE(RunUntilWhileHeld([&] { return Hits("/game/get-shop") > loads; }, 300))
        << "the refresh is sent";
    EXPECT_TRUE(ShopPanel()->loaderContainer.Get()->activeSelf());
    Menu()->ClosePanel(UIPanel::ShopMenu);
    ASSERT_TRUE(RunUntilWhileHeld([&] { return finished > 0; }, 3000));
    // The extra frames give a late rebuild the chance to happen before its absence is checked.
    Frames(30);
    EXPECT_TRUE(ShopPanel()->tabs.empty()) << "no rebuild after the close";
    EXPECT_FALSE(ShopPanel()->loaderContainer.Get()->activeSelf());
    // Puts the cache past the two-minute limit once more, since the refresh that has just ended
    // made it fresh.
    clock->Advance(engine::TimeSpan::FromMinutes(5.0));
    const std::size_t again = Hits("/game/get-shop");
    OpenShop();
    EXPECT_EQ(Hits("/game/get-shop"), again + 1) << "the refresh rule again";
    EXPECT_FALSE(ShopPanel()->tabs.empty());
    Shop()->OnShopRefreshFinished.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
}

// One purchase through a tile: the confirmation it opens (None: straight to the purchase), what the
// stand-in's wallet gains, and the shop event analytics get for it.
struct BuyCase {
    std::string name;
    std::string itemId;
    UIPanel confirmation;
    // False closes the popup instead of buying. Cases without a popup leave it true, so that the
    // check for a single purchase still applies to them.
    bool confirm;
    std::string currency;
    int gained;
    std::string event;
    bool adRewards = true;  // an ad item: the player watches the ad to its end
};
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}
class ShopBuyTest : public ShopScreenTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyTest, ATileBuysItsItemThroughTheRightConfirmation) {
    const BuyCase& c = GetParam();
    ReachTheMenu();
    OpenShop();
    ShopUIBaseItem* tile = Tile(c.itemId);
    ASSERT_NE(tile, nullptr);
    const int before = StandinAmount(c.currency);
    const std::size_t purchases = PurchaseHits();
    auto recorded = std::make_shared<test_support::RecordingDestination>();
    TrackingManager::instance()->RegisterDestination(recorded);
    Ads()->nextWatchRewards = c.adRewards;
    // Read before the tap and checked below not to be empty, so that the comparison with the
    // event's id cannot pass on two empty texts.
    const std::string visit = ShopPanel()->CurrentShopMenuId().value_or("");
    tile->OnClick();
    tile->OnClick();  // a double tap
    Frames(2);
    // All three popups are checked. UIPanel::None equals none of them, so a case without
    // confirmation expects each one closed.
    for (UIPanel popup : {UIPanel::ConfirmBagPurchasePopup, UIPanel::ConfirmCoinPurchasePopup,
                          UIPanel::ConfirmItemPurchasePopup})
        EXPECT_EQ(Open(popup), popup == c.confirmation) << UIPanelName(popup);
    if (c.confirmation != UIPanel::None) {
        ASSERT_TRUE(RunUntil([&] { return Open(c.confirmation); }, 120));
        Frames(30);
        auto* popup = Menu()->GetPanel<ConfirmPurchaseUIPanel>(c.confirmation);
        if (c.confirm) {
            // The confirm button gets a double tap as well; the purchase count and the single
            // event below show that the second press did nothing.
            popup->OnPurchaseClick();
            popup->OnPurchaseClick();
        } else {
            popup->OnCloseButtonClick();
        }
    }
    // Waited for on both sides of the reveals, as closing them may set off more work before the
    // wallets can be compared.
    ASSERT_TRUE(PurchaseDone());
    DismissReveals();
    ASSERT_TRUE(PurchaseDone());
    EXPECT_EQ(StandinAmount(c.currency), before + c.gained);
    // A canceled case is judged by its unchanged amount and its canceled event instead.
    if (c.confirm && c.adRewards) {
        EXPECT_EQ(PurchaseHits(), purchases + 1) << "one purchase";
    }
    ExpectWalletsAgree();
    EXPECT_EQ(SpinnerRequests(), 0);

    std::vector<test_support::RecordingDestination::Seen> shopEvents;
    // rfind with position 0 is a test for the prefix. Other shop events, such as those of the
    // visit itself, are left out of the count.
    for (const auto& seen : recorded->events)
        if (seen.type == EventType::shop && seen.name.rfind("shop_item_", 0) == 0) shopEvents.push_back(seen);
    ASSERT_EQ(shopEvents.size(), 1u);
    EXPECT_EQ(shopEvents[0].name, c.event);
    EXPECT_FALSE(visit.empty());
    EXPECT_EQ(shopEvents[0].Json()["shop_open_id"], visit) << "the visit's id reaches its shop events";
    EXPECT_EQ(shopEvents[0].Json()["shop_item_id"], c.itemId);
}

// The gold pack and the ad item each appear twice, once bought and once given up: the first
// differs by the confirm flag, the second by the ad's reward, which is the last field.
const BuyCase kBuyCases[] = {
    {"FreeItemNoConfirmation", "ShopItem_Free_Gems", UIPanel::None, true, "Currency_Gems", 20,
     "shop_item_purchased"},
    {"GoldPackThroughTheCoinPopup", "ShopItem_Gold_1000", UIPanel::ConfirmCoinPurchasePopup, true,
     "Currency_Gold", 1000, "shop_item_purchased"},
    {"GoldPackClosedBuysNothing", "ShopItem_Gold_1000", UIPanel::ConfirmCoinPurchasePopup, false,
     "Currency_Gold", 0, "shop_item_canceled"},
    {"ShardsThroughTheItemPopup", "ShopItem_Daily_Shards_1", UIPanel::ConfirmItemPurchasePopup, true,
     "Currency_Shard_Fox_Hybrid", 10, "shop_item_purchased"},
    {"AdItemNoConfirmation", "ShopItem_Gold_Ad", UIPanel::None, true, "Currency_Gold", 200,
     "shop_item_purchased"},
    {"AdClosedBeforeItsRewardBuysNothing", "ShopItem_Gold_Ad", UIPanel::None, true, "Currency_Gold", 0,
     "shop_item_canceled", false},
};
INSTANTIATE_TEST_SUITE_P(Items, ShopBuyTest, ::testing::ValuesIn(kBuyCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ShopScreenTest, ARealMoneyItemSaysNotAvailableAndCannotBeTapped) {
    ReachTheMenu();
    OpenShop();
    ShopUIBaseItem* tile = Tile("ShopItem_Gems_100");
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->buyButton.Get()->IsInteractable());
    EXPECT_EQ(tile->cost.Get()->textCost.Get()->text(), LocalizationManager::Text("SHOP_NOT_AVAILABLE"));
    const std::size_t purchases = PurchaseHits();
    // The handler is called directly, past the disabled button, so the tile itself has to refuse
    // the purchase.
    tile->OnClick();
    Frames(30);
    EXPECT_EQ(PurchaseHits(), purchases);
    EXPECT_FALSE(PurchaseManager::instance()->CurrentPurchasingItem());
}

TEST_F(ShopScreenTest, AUsedUpCapTurnsTheBuyButtonOffAndCapOneShowsItsMarker) {
    ReachTheMenu();
    OpenShop();
    ShopUIBaseItem* daily = Tile("ShopItem_Daily_Shards_1");  // cap 2
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->purchaseCapText.Get()->gameObject()->activeSelf());
    // The label shows what is left of the cap: 2 allowed less 1 bought gives 1/2, and the purchase
    // below brings it to 0/2.
    EXPECT_EQ(daily->purchaseCapText.Get()->text(), "1/2") << "the player bought one already";
    ShopUIBaseItem* ad = Tile("ShopItem_Daily_Shards_2");  // cap 1
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->singlePurchaseText.Get()->activeSelf());
    EXPECT_TRUE(ad->buyButton.Get()->IsInteractable());
    {
        ShopUIBaseItem* tile = Tile("ShopItem_Daily_Shards_1");
        ASSERT_NE(tile, nullptr);
        tile->OnClick();
        ASSERT_TRUE(RunUntil([] { return Open(UIPanel::ConfirmItemPurchasePopup); }, 120));
        Frames(30);
        Menu()->GetPanel<ConfirmPurchaseUIPanel>(UIPanel::ConfirmItemPurchasePopup)->OnPurchaseClick();
        ASSERT_TRUE(PurchaseDone());
        DismissReveals();
        // The shop may load again after a purchase and replace its tiles, so the test waits for a
        // standing tile and then looks it up anew instead of using the earlier pointer.
        ASSERT_TRUE(
            RunUntil([] { return !ShopPanel()->shopLoading && Tile("ShopItem_Daily_Shards_1"); }, 600));
        Frames(10);
    }
    ShopUIBaseItem* used = Tile("ShopItem_Daily_Shards_1");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->purchaseCapText.Get()->text(), "0/2");
    EXPECT_FALSE(used->buyButton.Get()->IsInteractable());
    EXPECT_TRUE(used->buyButtonOverlay.Get()->activeSelf());
}

// The coin pile picture by the amount, with the shipped thresholds.
TEST(ConfirmCoinPiles, PileIndexByAmount) {
    const auto piles = ConfirmCoinPurchaseUIPanel::DefaultPiles();
    struct Row {
        int amount;
        int coins;
        int gems;
    };
    // Gold and gems have separate thresholds: 999 is picture 0 for gold but 3 for gems. Amounts
    // past the last threshold take picture 5, and so does the negative amount.
    for (const Row& row : {Row{0, 0, 0}, Row{999, 0, 3}, Row{5000, 1, 5}, Row{25000, 3, 5}, Row{99999, 4, 5},
                           Row{100000, 5, 5}, Row{-1, 5, 5}, Row{150, 0, 1}}) {
        EXPECT_EQ(ConfirmCoinPurchaseUIPanel::PileIndex(piles.coinAmounts, row.amount), row.coins)
            << row.amount;
        EXPECT_EQ(ConfirmCoinPurchaseUIPanel::PileIndex(piles.gemAmounts, row.amount), row.gems)
            << row.amount;
    }
}

TEST(ShopTags, TagTextByValue) {
    EXPECT_EQ(ShopUIBaseItem::TagText(""), "");
    EXPECT_EQ(ShopUIBaseItem::TagText("Best value"), "BEST VALUE");
    // This value is looked up as a localized text; upper-casing it like the one above would give
    // 4XVALUE.
    EXPECT_EQ(ShopUIBaseItem::TagText("4xValue"), LocalizationManager::Text("SHOP_TAG_4X_VALUE"));
}

TEST_F(ShopScreenTest, ConfirmationsAnswerOnceTrueOnConfirmAndFalseOnCloseOrBack) {
    ReachTheMenu();
    auto* popup = Menu()->GetPanel<ConfirmPurchaseUIPanel>(UIPanel::ConfirmCoinPurchasePopup);
    // A real gold item from the cache gives the popup something to show; nothing is bought, as the
    // callback just records the answer.
    const auto item = Shop()->GetShopDataCache()->categories.find("Section_Gold")->second.back();
    struct Row {
        std::string name;
        int action;  // 0 confirm, 1 close, 2 back key
        // A list rather than one flag, so that a second answer would show as an extra entry.
        std::vector<bool> answers;
    };
    for (const Row& row : {Row{"Confirm", 0, {true}}, Row{"Close", 1, {false}}, Row{"Back", 2, {false}}}) {
        std::vector<bool> answers;
        auto options = std::make_shared<ConfirmCoinPurchaseUIPanelOptions>();
        options->amount = 5000;
        options->shopItem = item;
        options->callback = [&answers](bool yes) { answers.push_back(yes); };
        Menu()->ShowPanel(UIPanel::ConfirmCoinPurchasePopup, options);
        ASSERT_TRUE(RunUntil([] { return Open(UIPanel::ConfirmCoinPurchasePopup); }, 120));
        Frames(30);
        auto* coins = static_cast<ConfirmCoinPurchaseUIPanel*>(popup);
        EXPECT_TRUE(coins->coinIcons[1].Get()->activeSelf()) << "5000 shows picture 1";
        EXPECT_EQ(coins->coinsAmountLabel.Get()->text(), "5000");
        // Each action is done twice in a row, and the second must add no answer.
        for (int i = 0; i < 2; ++i) {
            if (row.action == 0) popup->OnPurchaseClick();
            if (row.action == 1) popup->OnCloseButtonClick();
            if (row.action == 2) popup->EscapeButtonAction();
        }
        // The popup has to finish closing before the next row shows it again and before this row's
        // answer list goes out of scope.
        Frames(60);
        EXPECT_EQ(answers, row.answers) << row.name;
        EXPECT_FALSE(Open(UIPanel::ConfirmCoinPurchasePopup)) << row.name;
    }
}

}  // namespace
}  // namespace economy_test
