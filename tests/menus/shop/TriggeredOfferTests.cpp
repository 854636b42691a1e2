/*
 * Follows a timed bundle offer from opening to its end: shown with title, tag, price and
 * countdown, then expired, failed, bought, or expired in mid-purchase. SetUp enters the menu,
 * records the offer that appears there and closes it, so later counts concern the test's own
 * offer. A test usually sets the item's countdown before Open and moves the manual clock to make
 * it run out. The purchase tests also track the loading panel, which the offer has to give back on
 * each way out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/ui/LoadingPanel.h"
#include "frame/ui/PopupFactory.h"
#include "menus/shop/MainMenuTriggeredBundleOfferPopup.h"
#include "meta/economy/ShopManager.h"
#include "online/models/TimerRecords.h"
#include "support/OpenPopups.h"
#include "support/ShopTestSupport.h"

namespace economy_test {
namespace {

using Online::Server::Models::BaseShopItemModel;
using Online::Server::Models::BundlePormotionPopupData;
using Offer = MainMenuTriggeredBundleOfferPopup;

constexpr const char* kOfferItem = "ShopItem_Daily_Shards_1";  // 500 gold, a timer of its own
constexpr const char* kDesign = "offer/Promo_Variant_Small";

// The shipped menu's offer designs against the stand-in, the returning player (1,250 gold), offering a daily
// item paid in gold.
class TriggeredOfferTest : public ShopE2E {
protected:
    void SetUp() override {
        ShopE2E::SetUp();
        ReachTheMenu();
        // The promotion manager's own offer at the menu's entry goes first.
        for (Offer* offer : Offers()) {
            // Recorded before the offer is disabled, because the starter pack test reads these
            // values afterwards. An offer without an item gets an empty id.
            entryOffers.push_back({offer->shopItem ? offer->shopItem->id : std::string(),
                                   offer->buyButtonRef.Get()->interactable(),
                                   offer->buyButtonTextRef.Get()->textCost.Get()->text()});
            offer->DisableObject();
        }
        // Disabled popups get some frames to go away. The assertion then gives the tests a clean
        // start, in which Offers() counts just what they open.
        Frames(30);
        ASSERT_TRUE(Offers().empty());
    }
    static std::vector<Offer*> Offers() { return test_support::OpenPopups<Offer>(); }
    // Searches every section of the shop cache and gives null for an id found in none.
    static std::shared_ptr<BaseShopItemModel> Item(const std::string& id) {
        for (const auto& [section, items] : Shop()->GetShopDataCache()->categories)
            for (const auto& item : items)
                if (item->id == id) return item;
        return nullptr;
    }
    // The item's countdown replaced by one with that many seconds left.
    static void TimerLeft(const std::string& id, std::int64_t seconds) {
        // Replaces an existing timer or adds one, so it works for an item with or without a
        // countdown. It has to be called before Open for the popup to start with it.
        Shop()->GetShopDataCache()->individualItemsTimers.insert_or_assign(
            id, std::make_shared<Online::Timer>(seconds));
    }
    // The popup is handed the address of promo, which is why promo is a fixture member and not a
    // local. A second Open rewrites that same object. The cast gives null if the design carries
    // another popup type, so callers assert on the result. Within the fixture this name hides the
    // Open that takes a UIPanel.
    Offer* Open(const std::string& id, const std::string& tag = "PROMO_TAG_LIMITED") {
        promo.shopItemId = id;
        promo.popupTitleId = "PROMO_WEEKEND_TITLE";
        promo.tagId = tag;
        const auto item = Item(id);
        EXPECT_TRUE(item) << id;
        auto* popup = PopupFactory::instance()->ShowMainMenuTriggeredPopup(item.get(), &promo, kDesign);
        return dynamic_cast<Offer*>(popup);
    }
    // A panel that does not exist counts as not shown.
    static bool LoadingShown() {
        const LoadingPanel* panel = PopupFactory::instance()->loadingPanel.Get();
        return panel != nullptr && panel->IsActive();
    }
    BundlePormotionPopupData promo;
    struct EntryOffer {
        std::string item;
        bool buyable = false;
        std::string price;
    };
    std::vector<EntryOffer> entryOffers;
};

TEST(OfferTag, HiddenForAnEmptyIdOrNoneInAnyCase) {
    for (const char* hidden : {"", "None", "NONE", "none"}) EXPECT_TRUE(Offer::HidesTag(hidden)) << hidden;
    EXPECT_FALSE(Offer::HidesTag("PROMO_TAG_LIMITED"));
}

TEST_F(TriggeredOfferTest, TheMenuEntryOffersTheStarterPackWhichTheDesktopCannotSell) {
    ASSERT_EQ(entryOffers.size(), 1u);
    EXPECT_EQ(entryOffers[0].item, "ShopItem_Starter_Pack");
    EXPECT_FALSE(entryOffers[0].buyable) << "real money";
    EXPECT_EQ(entryOffers[0].price, "Not available");
}

TEST_F(TriggeredOfferTest, ShowsTheBundleTitleTagPriceAndCountdown) {
    // Three hours, far enough from expiry not to disturb the checks.
    TimerLeft(kOfferItem, 3 * 3600);
    Offer* offer = Open(kOfferItem);
    ASSERT_NE(offer, nullptr);
    Frames(2);
    EXPECT_EQ(offer->titleTextRef.Get()->text(), "WEEKEND OFFER");
    EXPECT_TRUE(offer->specialObject.Get()->activeSelf());
    EXPECT_EQ(offer->specialTextRef.Get()->text(), "Limited time");
    EXPECT_EQ(offer->buyButtonTextRef.Get()->textCoinsCost.Get()->text(), "500");
    EXPECT_TRUE(offer->buyButtonRef.Get()->interactable());
    // Just the wording is compared, since the remaining time after it depends on the clock.
    EXPECT_NE(offer->expiresInRef.Get()->text().find("Expires in"), std::string::npos);
    ASSERT_TRUE(offer->rewardDetails.Get()->bundleModel.has_value());
    EXPECT_EQ(offer->rewardDetails.Get()->bundleModel->id, "Bundle_Shop_Daily_Shards");

    Offer* untagged = Open(kOfferItem, "None");
    ASSERT_NE(untagged, nullptr);
    EXPECT_FALSE(untagged->specialObject.Get()->activeSelf());
}

TEST_F(TriggeredOfferTest, AnItemWithoutATimerClosesAtOnceWithoutAMessage) {
    Shop()->GetShopDataCache()->individualItemsTimers.erase(kOfferItem);
    // Compared with the count afterwards rather than with zero, since other popups may already be
    // open. An equal count means no expiry message was added.
    const std::size_t popups = AllSimplePopups().size();
    Open(kOfferItem);
    Frames(30);
    EXPECT_TRUE(Offers().empty());
    EXPECT_EQ(AllSimplePopups().size(), popups);
}

TEST_F(TriggeredOfferTest, TheLastSecondShowsOnceThenTheExpiryMessageClosesIt) {
    // One second left still counts as valid: the offer opens and reads "Expires in 01s". Advancing
    // the clock by that second brings it to zero, which shows the message and closes the offer.
    TimerLeft(kOfferItem, 1);
    Offer* offer = Open(kOfferItem);
    ASSERT_NE(offer, nullptr);
    Frames(3);
    EXPECT_EQ(Offers().size(), 1u);
    EXPECT_EQ(offer->expiresInRef.Get()->text(), "Expires in 01s");
    clock->Advance(engine::TimeSpan::FromSeconds(1.0));
    Frames(30);
    EXPECT_TRUE(Offers().empty());
    const std::vector<std::string> texts = PopupTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "This offer has expired."), texts.end());
}

TEST_F(TriggeredOfferTest, AFailedPurchaseBringsItBackAndASecondPressBuysAndClosesIt) {
    TimerLeft(kOfferItem, 3600);
    Offer* offer = Open(kOfferItem);
    ASSERT_NE(offer, nullptr);
    Frames(30);
    const int gold = StandinAmount("Currency_Gold");
    // Meets the first purchase; the later press goes through with nothing reset in between.
    SetFault("/game/purchase-shop-item-with-ingame-item", KindFault(standin::FaultKind::ResultCode));
    offer->OnBuyButtonPressed();
    offer->OnBuyButtonPressed();  // a double press adds no second pair of listeners
    EXPECT_FALSE(offer->mainPanel.Get()->activeSelf()) << "hidden while the purchase runs";
    EXPECT_TRUE(LoadingShown());
    ASSERT_TRUE(PurchaseDone());
    // The failure's message is closed first, so that the offer is what remains to be looked at.
    for (SimplePopupBehaviour* error : AllSimplePopups()) error->DisableObject();
    Frames(30);
    // Makes sure the offer still exists before its pointer is used again below.
    ASSERT_EQ(Offers().size(), 1u);
    EXPECT_TRUE(offer->mainPanel.Get()->activeSelf());
    EXPECT_TRUE(offer->buyButtonRef.Get()->interactable());
    EXPECT_FALSE(offer->Listening());
    EXPECT_FALSE(LoadingShown());
    // A failed purchase costs nothing; the successful one further down takes exactly 500.
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold);

    offer->OnBuyButtonPressed();
    ASSERT_TRUE(PurchaseDone());
    DismissReveals();
    ASSERT_TRUE(PurchaseDone());
    Frames(30);
    EXPECT_TRUE(Offers().empty());
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold - 500);
    ExpectWalletsAgree();
}

TEST_F(TriggeredOfferTest, AnExpiryDuringThePurchaseLeavesNoLoadingPanelOrListener) {
    TimerLeft(kOfferItem, 1);
    Offer* offer = Open(kOfferItem);
    ASSERT_NE(offer, nullptr);
    Frames(3);
    // The delayed answer keeps the purchase open while the countdown runs out, so expiry comes
    // first and the result second.
    standin::Fault held = KindFault(standin::FaultKind::Delay);
    held.delaySeconds = 1;
    SetFault("/game/purchase-shop-item-with-ingame-item", held);
    offer->OnBuyButtonPressed();
    ASSERT_TRUE(LoadingShown());
    // Two seconds against a countdown of one, so the offer is past its end.
    clock->Advance(engine::TimeSpan::FromSeconds(2.0));
    ASSERT_TRUE(RunUntilWhileHeld([] { return Offers().empty(); }, 300)) << "expired while buying";
    // Checked before the purchase is done: the panel has to go with the closing offer, not with
    // the purchase result.
    EXPECT_FALSE(LoadingShown()) << "the closed offer gave its loading panel back";
    ASSERT_TRUE(PurchaseDone());
    DismissReveals();
    ASSERT_TRUE(PurchaseDone());
    Frames(30);
    // Checked again, because the late result must not bring the loading panel back for an offer
    // that is gone.
    EXPECT_FALSE(LoadingShown());
}

}  // namespace
}  // namespace economy_test
