#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "meta/economy/PurchaseManager.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"

namespace economy_test {
namespace {

using Online::Server::CustomResultCode;
using Online::Server::Models::BaseShopItemModel;
using PurchaseType = BaseShopItemModel::PurchaseType;

// Shared start of two expected popups, which are compared as whole strings: a cancelled ad adds a
// blank line and its reason, a failed validation adds a space and a sentence.
constexpr const char* kCannotComplete = "This purchase could not be completed.";

// Every purchase event, as the listeners see it.
struct SeenFinish {
    // The id is kept rather than the model, so the record stays usable after the event; it is
    // empty when the event carried no item.
    std::string item;
    // Not the opposite of error: the two server fault cases expect true here together with an
    // error code, so both have to be read.
    bool success = false;
    std::optional<CustomResultCode> error;
    std::optional<CanPurchaseResult> canPurchaseResult;
};

// The returning player holds 1,250 gold and 85 gems. Shop: ShopItem_Free_Gems (free), ShopItem_Gold_1000
// (50 gems), ShopItem_Gold_Ad (one ad), ShopItem_Daily_Shards_1 (500 gold).
class PurchaseTest : public EconomyE2E {
protected:
    // Call it after any EditFixture and before StartPurchase. Events sent before the callbacks
    // below are registered are not recorded.
    void Ready() {
        ReachMenu();
        // Item() walks this cache without a null check, so the shop data must have arrived before
        // a test looks anything up.
        ASSERT_TRUE(RunUntil([] { return Shop()->GetShopDataCache() != nullptr; }));
        panels = MakePanels();
        analytics = RecordAnalytics();
        GlobalCallbacks::OnShopOpened.NotifyAction();
        // Each callback is keyed by the address of the vector it fills, which gives the two
        // recorders different keys.
        GlobalCallbacks::OnShopItemPurchaseStart.Register(
            GenericVoidDelegate<BaseShopItemModel*>::Callback::Keyed(
                &starts, [this](BaseShopItemModel* item) { starts.push_back(item ? item->id : ""); }));
        GlobalCallbacks::OnShopItemPurchasedFinished.Register(
            GenericVoidDelegate<LocalPurchaseFinished*>::Callback::Keyed(
                &finishes, [this](LocalPurchaseFinished* p) {
                    finishes.push_back(
                        {p->shopItem ? p->shopItem->id : "", p->success, p->error, p->canPurchaseResult});
                }));
        ObserveBodies();
    }
    // The callbacks capture this and sit in global events that outlive the fixture, so they are
    // removed before the base class tears down. Left in place, a later test's purchase would call
    // into a destroyed object.
    void TearDown() override {
        GlobalCallbacks::OnShopItemPurchaseStart.UnregisterAll();
        GlobalCallbacks::OnShopItemPurchasedFinished.UnregisterAll();
        EconomyE2E::TearDown();
    }

    static PurchaseManager* Purchases() { return PurchaseManager::instance(); }
    // Searches the categories in turn and returns the first match. A missing id records a failure
    // but does not stop the test, so a caller that needs the item has to check for null itself.
    static std::shared_ptr<BaseShopItemModel> Item(const std::string& id) {
        for (const auto& [section, items] : Shop()->GetShopDataCache()->categories)
            for (const auto& item : items)
                if (item->id == id) return item;
        ADD_FAILURE() << "no shop item " << id;
        return nullptr;
    }
    // As the buy-coins panel builds it: the coins for a one-item gem price.
    static std::shared_ptr<BaseShopItemModel> Conversion(std::int32_t coins, std::int32_t gems) {
        auto item = std::make_shared<Online::Server::Models::CoinsGemsConversionItemModel>();
        item->id = "system_dynamic_coins";
        item->purchaseType = PurchaseType::CoinsGemsConversion;
        item->coins = coins;
        item->inGameCostBundle = std::make_shared<Online::Server::Models::BundleModel>();
        Online::Server::Models::BundleItemAmount price;
        price.type = Online::Server::Models::BundleItemType::Currency;
        price.referenceId = "Currency_Gems";
        // The same number fills both places of the range, which makes the price exact:
        // Conversion(500, 71) asks for {71, 71}, 500 coins for precisely 71 gems.
        price.amount = std::make_shared<Online::Server::Models::ValueRange>(
            Online::Server::Models::ValueRange{gems, gems});
        item->inGameCostBundle->items.push_back(price);
        return item;
    }
    // Tests wait on this rather than on a finish event, because a purchase stopped by lack of
    // currency sends none and the wait would run out.
    bool Idle() const { return Purchases()->CurrentPurchasingItem() == nullptr; }

    // Null until Ready() has made the panels.
    EconomyPanels* panels = nullptr;
    RecordingReveal reveal;
    std::shared_ptr<meta_test::RecordingDestination> analytics;
    std::vector<std::string> starts;
    std::vector<SeenFinish> finishes;
};

// One row of the table. Fields left out keep their defaults, which expect one finish event, a shop
// reload and a reveal, but no request, panel or popup. The rows use designated initializers, so
// they must name fields in the order declared here, and a new field's place matters.
struct PurchaseCase {
    std::string name;
    std::function<void(nlohmann::json& game)> fixture = {};  // may be empty
    // An empty id also means there is no cached item to look up; the model is built on the spot by
    // Conversion().
    std::string itemId = {};                                 // empty: the conversion of 500 coins for 71 gems
    bool adAvailable = true;
    bool adRewards = true;
    std::optional<int> faultCode = {};  // on the item's purchase route
    // What follows.
    int finishes = 1;
    // Unset means unchecked. The two optionals below differ: they are always compared when an
    // event came, so unset there means that none may be reported.
    std::optional<bool> success = {};
    std::optional<CustomResultCode> error = {};
    std::optional<CanPurchaseResult> canPurchaseResult = {};
    std::string route = {};  // the purchase route called; empty: none
    std::map<std::string, std::string> body = {};
    // Besides naming the panel that must open, it decides which of the two buy panels has its
    // calls compared with buyAmount.
    std::optional<UIPanel> panel = {};
    // Holds the full price, not the shortfall: with 100 gold against a price of 500 the panel gets
    // 500, not 400. Its size is also the number of calls allowed on both buy panels together.
    std::vector<int> buyAmount = {};  // BareInit of panel 206 or 207
    std::string popup = {};           // empty: none
    bool shopReload = true;
    bool rewards = true;
    // Only the price goes here. What the purchase gives is read from the reveal, so a row need not
    // repeat the shop's contents.
    std::map<std::string, std::int32_t> paid = {};  // what the stand-in took, before the rewards
    // Must be counted exactly once. When empty, neither the purchased nor the failed event may
    // appear.
    std::string analytics = {};                     // the shop event
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchaseTypeTest : public PurchaseTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseTypeTest, EndsWithItsEventsPopupRequestReloadAndRewards) {
    const PurchaseCase& c = GetParam();
    // Must precede Ready(), which boots the client; the boot then loads the edited wallet, such as
    // the 100 gold of ShortOfGold.
    if (c.fixture) EditFixture(c.fixture);
    Ready();
    Ads()->rewardedAdAvailable = c.adAvailable;
    Ads()->nextWatchRewards = c.adRewards;
    const std::shared_ptr<BaseShopItemModel> item = c.itemId.empty() ? Conversion(500, 71) : Item(c.itemId);
    ASSERT_TRUE(item);
    // Taken from the item's type and not from the case, so a row that expects no request can still
    // prove that the route it would have used stayed silent. Types other than the three named fall
    // through to the conversion route.
    const std::string itemRoute =
        item->purchaseType == PurchaseType::Free     ? "/game/purchase-free-shop-item"
        : item->purchaseType == PurchaseType::Ads    ? "/game/purchase-shop-item-with-ad"
        : item->purchaseType == PurchaseType::Ingame ? "/game/purchase-shop-item-with-ingame-item"
                                                     : "/game/purchase-coins-gems-conversion";
    if (c.faultCode) SetFault(itemRoute, ResultCodeFault(*c.faultCode, 409));
    // Amounts and fetch count are taken after the boot, so the later comparisons measure this
    // purchase alone and not the shop load of the start-up.
    const std::map<std::string, std::int32_t> before = Amounts(StandinPlayer().game().inventoryProfile);
    const std::size_t shopFetches = Hits("/game/get-shop");

    Purchases()->StartPurchase(item);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    // A few frames past the release of the item, so that a surplus event, popup or reload would
    // still be caught by the exact counts below.
    for (int i = 0; i < 3; ++i) Run();

    // The start event is expected even where the purchase then stops for lack of currency and no
    // finish event follows.
    EXPECT_EQ(starts, std::vector<std::string>{item->id});
    ASSERT_EQ(finishes.size(), static_cast<std::size_t>(c.finishes));
    if (!finishes.empty()) {
        EXPECT_EQ(finishes.front().item, item->id);
        if (c.success) {
            EXPECT_EQ(finishes.front().success, *c.success);
        }
        EXPECT_EQ(finishes.front().error, c.error);
        EXPECT_EQ(finishes.front().canPurchaseResult, c.canPurchaseResult);
    }

    const std::vector<nlohmann::json> sent = Bodies(itemRoute);
    if (c.route.empty()) {
        EXPECT_TRUE(sent.empty());
    } else {
        EXPECT_EQ(itemRoute, c.route);
        // Exactly one, so an unwanted resend fails here. The assertion is fatal because front()
        // below needs an element.
        ASSERT_EQ(sent.size(), 1u);
        for (const auto& [key, value] : c.body) {
            // dump() gives JSON text, so expected strings carry their own quotes while numbers do
            // not: "\"ShopItem_Free_Gems\"" against "500". A missing key becomes the bare word
            // absent, which no dumped string can equal.
            const std::string seen =
                sent.front().contains(key) ? sent.front()[key].dump() : std::string("absent");
            // The star accepts any value that is present and not an empty string, for fields whose
            // content the table does not fix.
            if (value == "*")
                EXPECT_TRUE(seen != "absent" && seen != "\"\"") << key << " is " << seen;
            else
                EXPECT_EQ(seen, value) << key;
        }
    }

    const std::size_t buyCalls = panels->coins->calls.size() + panels->gems->calls.size();
    if (c.panel == UIPanel::NotEnoughCurrencyBuyPopup) {
        EXPECT_EQ(panels->coins->calls, c.buyAmount);
    }
    if (c.panel == UIPanel::NotEnoughGemsBuyPopup) {
        EXPECT_EQ(panels->gems->calls, c.buyAmount);
    }
    // Catches a call on the wrong buy panel: the comparisons above look only at the expected one,
    // while this sum covers both.
    EXPECT_EQ(buyCalls, c.buyAmount.size());
    for (UIPanel id : {UIPanel::NotEnoughCurrencyPopup, UIPanel::AdNotAvailablePopup})
        EXPECT_EQ(panels->Opened(id), c.panel == id ? 1u : 0u) << UIPanelName(id);

    const std::vector<std::string> popups = PopupTexts();
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    if (c.popup.empty())
        EXPECT_TRUE(popups.empty()) << popups.front();
    else
        EXPECT_EQ(popups, std::vector<std::string>{c.popup});

    // An exact count: had the boot fetched the shop once, a row with a reload needs 2 hits now,
    // and one without still needs 1.
    EXPECT_EQ(Hits("/game/get-shop"), shopFetches + (c.shopReload ? 1 : 0));
    ASSERT_EQ(reveal.shown.size(), c.rewards ? 1u : 0u);
    // Filled from what the player was shown, so the wallet check below also proves that the reveal
    // matches what the server granted.
    std::map<std::string, std::int32_t> granted;
    if (c.rewards) {
        EXPECT_EQ(reveal.shown.front()->provenience, BundleProvenience::Purchase);
        EXPECT_FALSE(reveal.shown.front()->bagModel);
        if (const auto totals =
                BagsProfileExtensions::GetTotalCurrencies(reveal.shown.front()->multipleRewards.get()))
            for (const CurrencyValue& value : *totals) granted[value.id] = value.value;
    }

    // What the stand-in took and gave is what the client holds now.
    std::map<std::string, std::int32_t> expected = before;
    // A currency missing from the snapshot starts at zero through operator[]. InGameAffordable,
    // for example, begins with 85 gems and pays 50, which leaves 35 before any gems in the reveal
    // are added.
    for (const auto& [id, amount] : c.paid) expected[id] -= amount;
    for (const auto& [id, amount] : granted) expected[id] += amount;
    EXPECT_EQ(Amounts(StandinPlayer().game().inventoryProfile), expected);
    // The line above settles the server's side; this one ties the client's wallet to it.
    ExpectWalletsAgree();

    if (c.analytics.empty())
        EXPECT_EQ(analytics->Count("shop_item_purchased") + analytics->Count("shop_item_purchase_failed"), 0);
    else
        EXPECT_EQ(analytics->Count(c.analytics), 1);
}

// A reload is expected even for failures once the attempt has gone beyond the first checks: the
// cancelled ad and both server faults reload the shop, while missing currency or a missing ad does
// not. The cancelled ad sends no purchase request, yet still reloads.
const PurchaseCase kPurchaseCases[] = {
    {.name = "Free",
     .itemId = "ShopItem_Free_Gems",
     .success = true,
     .route = "/game/purchase-free-shop-item",
     .body = {{"sid", "\"ShopItem_Free_Gems\""}},
     .analytics = "shop_item_purchased"},
    {.name = "InGameAffordable",
     .itemId = "ShopItem_Gold_1000",
     .success = true,
     .route = "/game/purchase-shop-item-with-ingame-item",
     .body = {{"sid", "\"ShopItem_Gold_1000\""}},
     .paid = {{"Currency_Gems", 50}},
     .analytics = "shop_item_purchased"},
    {.name = "ShortOfGold",
     .fixture = [](nlohmann::json& game) { game["i"]["c_d"]["Currency_Gold"]["v"] = 100; },
     .itemId = "ShopItem_Daily_Shards_1",
     .finishes = 0,
     .panel = UIPanel::NotEnoughCurrencyBuyPopup,
     .buyAmount = {500},
     .shopReload = false,
     .rewards = false},
    {.name = "ShortOfGems",
     .fixture = [](nlohmann::json& game) { game["i"]["c_d"]["Currency_Gems"]["v"] = 10; },
     .itemId = "ShopItem_Gold_1000",
     .finishes = 0,
     .panel = UIPanel::NotEnoughGemsBuyPopup,
     .buyAmount = {50},
     .shopReload = false,
     .rewards = false},
    {.name = "AdAvailable",
     .itemId = "ShopItem_Gold_Ad",
     .success = true,
     .route = "/game/purchase-shop-item-with-ad",
     .body = {{"sid", "\"ShopItem_Gold_Ad\""},
              {"adu", "\"DummyAdUnit\""},
              {"adp", "\"DummyAdPlacement\""},
              {"adin", "\"Dummy\""},
              {"adiid", "*"},
              {"cid", "*"},
              {"adn", "\"\""}},
     .analytics = "shop_item_purchased"},
    {.name = "NoAdAvailable",
     .itemId = "ShopItem_Gold_Ad",
     .adAvailable = false,
     .success = false,
     .canPurchaseResult = CanPurchaseResult::AdNotAvailable,
     .panel = UIPanel::AdNotAvailablePopup,
     .shopReload = false,
     .rewards = false,
     .analytics = "shop_item_purchase_failed"},
    {.name = "AdEndedWithoutReward",
     .itemId = "ShopItem_Gold_Ad",
     .adRewards = false,
     .success = false,
     .popup = std::string(kCannotComplete) + "\n\nAd cancelled",
     .rewards = false,
     .analytics = "shop_item_canceled"},  // the player called it off
    {.name = "CoinsForGems",
     .success = true,
     .route = "/game/purchase-coins-gems-conversion",
     .body = {{"c", "500"}, {"sid", "\"\""}},
     .paid = {{"Currency_Gems", 71}},
     .analytics = "shop_item_purchased"},
    {.name = "ValidationFailed",
     .itemId = "ShopItem_Free_Gems",
     .faultCode = 5002,
     .success = true,
     .error = CustomResultCode::ValidatePurchaseFailed,
     .route = "/game/purchase-free-shop-item",
     .popup = std::string(kCannotComplete) + " The video ad could not be played.",
     .rewards = false,
     .analytics = "shop_item_purchase_failed"},
    {.name = "AnotherServerError",
     .itemId = "ShopItem_Free_Gems",
     .faultCode = 5003,
     .success = true,
     .error = CustomResultCode::PurchaseCapReached,
     .route = "/game/purchase-free-shop-item",
     .popup = "Injected 5003",
     .rewards = false,
     .analytics = "shop_item_purchase_failed"},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Types, PurchaseTypeTest, ::testing::ValuesIn(kPurchaseCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(PurchaseTest, APurchaseAskedForWhileAnotherRunsIsDropped) {
    Ready();
    Purchases()->StartPurchase(Item("ShopItem_Gold_Ad"));
    // Asked for with no frame in between, while the ad purchase still holds the manager. It must
    // vanish without a start event, a request or a popup.
    Purchases()->StartPurchase(Item("ShopItem_Free_Gems"));
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_EQ(starts, std::vector<std::string>{"ShopItem_Gold_Ad"});
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(Bodies("/game/purchase-free-shop-item").empty());
    EXPECT_TRUE(PopupTexts().empty());
    // The dropped call must not leave a spinner request behind once the first purchase has ended.
    EXPECT_EQ(SpinnerRequests(), 0);

    // Once the shop has reloaded the next one goes.
    Purchases()->StartPurchase(Item("ShopItem_Free_Gems"));
    // Being idle would also be true if this purchase had been dropped, so the second finish event
    // is awaited as well.
    ASSERT_TRUE(RunUntil([&] { return Idle() && finishes.size() == 2; }));
    EXPECT_EQ(Bodies("/game/purchase-free-shop-item").size(), 1u);
}

TEST_F(PurchaseTest, ADroppedReplyIsRetriedWithTheSameIdAndGrantedOnce) {
    Ready();
    SetFault("/game/purchase-shop-item-with-ingame-item", KindFault(standin::FaultKind::DropReply));
    const std::int32_t gems = StandinAmount("Currency_Gems");
    Purchases()->StartPurchase(Item("ShopItem_Gold_1000"));
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    const std::vector<nlohmann::json> sent = Bodies("/game/purchase-shop-item-with-ingame-item");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["rqid"], sent[1]["rqid"]);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(finishes.front().success);
    EXPECT_FALSE(finishes.front().error);
    // Charged once: 85 gems become 35. A second charge for the resend would take another 50.
    EXPECT_EQ(StandinAmount("Currency_Gems"), gems - 50);
    EXPECT_EQ(reveal.shown.size(), 1u);
    ExpectWalletsAgree();
}

// A soft reboot in the middle of a purchase gives back the guard, the spinner and the input block at once.
struct RebootCase {
    std::string name;
    std::string itemId;
    bool holdRequest;  // the purchase request is under way; else the ad plays
};

void PrintTo(const RebootCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchaseRebootTest : public PurchaseTest, public ::testing::WithParamInterface<RebootCase> {};

TEST_P(PurchaseRebootTest, ReleasesEverythingThePurchaseHeld) {
    const RebootCase& c = GetParam();
    Ready();
    if (c.holdRequest) {
        // A delay of 60 seconds keeps the reply outstanding, so the reboot is certain to cut into
        // a running request.
        standin::Fault held = KindFault(standin::FaultKind::Delay);
        held.delaySeconds = 60;
        SetFault("/game/purchase-free-shop-item", held);
    }
    Purchases()->StartPurchase(Item(c.itemId));
    // No frame has run since StartPurchase, so the spinner must be requested within the call
    // itself.
    EXPECT_EQ(SpinnerRequests(), 1);
    if (c.holdRequest) {
        ASSERT_TRUE(RunUntilWhileHeld([&] { return !Bodies("/game/purchase-free-shop-item").empty(); }));
        EXPECT_EQ(SpinnerRequests(), 1);
    }
    // Again no frame runs before the next two checks: the release has to happen inside this
    // notification, not during the boot that follows.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_TRUE(Idle());
    // Whether the cut purchase reports a finish is left open; the test only demands that the
    // number stops growing from here.
    const std::size_t seen = finishes.size();
    // Ready() made the first build, so two builds show that the reboot has really happened.
    // AtMenu() alone could still be describing the old menu.
    ASSERT_TRUE(RunUntilWhileHeld([&] { return bootBuilds >= 2 && AtMenu(); }));
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_EQ(finishes.size(), seen) << "the cut purchase reports nothing more";
    ASSERT_NE(PurchaseManager::instance(), nullptr);
    EXPECT_EQ(PurchaseManager::instance()->CurrentPurchasingItem(), nullptr);
}

const RebootCase kRebootCases[] = {
    {"DuringTheAd", "ShopItem_Gold_Ad", false},
    {"DuringTheRequest", "ShopItem_Free_Gems", true},
};

INSTANTIATE_TEST_SUITE_P(Moments, PurchaseRebootTest, ::testing::ValuesIn(kRebootCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace economy_test

namespace economy_test {
namespace {

// Without a menu reveal, the frame's own popup shows rewards: plain currencies fly to the counters, anything
// else is announced and opens the rewards panel.
TEST_F(EconomyE2E, TheFramesRevealTellsPlainCurrenciesFromOtherRewards) {
    ReachMenu();
    EconomyPanels* panels = MakePanels();
    auto analytics = RecordAnalytics();
    int flown = 0;
    GlobalCallbacks::OnCurrencyPurchaseFinished.Register(
        EmptyVoidDelegate::Callback::Keyed(&flown, [&] { ++flown; }));
    // Wraps the given values in a single bundle reward and shows it, so the calls below differ
    // only in their currencies.
    const auto show = [](std::vector<CurrencyValue> values) {
        auto options = std::make_shared<BagRewardsPopupOptions>();
        options->multipleRewards = std::make_shared<Online::Server::Models::CurrencyRewards>();
        options->multipleRewards->currencyRewards.push_back({"Bundle_Reward_Gold_Small", std::move(values)});
        options->provenience = BundleProvenience::Purchase;
        IRewardsReveal::ShowRewards(options);
    };
    // Two plain currencies in one reveal make one flight event, not one per currency.
    show({{"Currency_Gold", 100}, {"Currency_Gems", 5}});
    EXPECT_EQ(flown, 1);
    EXPECT_EQ(panels->Opened(UIPanel::BagRewardsPopup), 0u);
    // A single shard entry is enough to send the whole reveal to the panel; the gold beside it
    // does not fly separately, so flown stays at 1.
    show({{"Currency_Gold", 100}, {"Currency_Shard_Male_Human", 5}});
    EXPECT_EQ(flown, 1);
    EXPECT_EQ(panels->Opened(UIPanel::BagRewardsPopup), 1u);
    EXPECT_EQ(analytics->Count("bundle_contents_received"), 1);
    // Options without any rewards must leave the panel count as it was.
    IRewardsReveal::ShowRewards(std::make_shared<BagRewardsPopupOptions>());
    EXPECT_EQ(panels->Opened(UIPanel::BagRewardsPopup), 1u) << "nothing to show";
    // The callback refers to a local variable, so it must be gone before the test returns.
    GlobalCallbacks::OnCurrencyPurchaseFinished.UnregisterAll();
}

}  // namespace
}  // namespace economy_test
