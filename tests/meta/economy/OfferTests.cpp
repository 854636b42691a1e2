/*
 * Exercises the rules by which the shop offers a bundle in a popup, through a full game brought to
 * the menu. A test calls Ready, edits the cached configuration and shop in place, then triggers
 * the offer directly, by a menu visit or by a character upgrade. It reads the outcome from two
 * places: the number of open offer popups and the next-showing time stored in the preferences
 * under the item's id. The edits must follow Ready, because they change caches that exist only
 * once the game has loaded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/platform/Preferences.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "meta/economy/BundlePromotionManager.h"
#include "online/AzureSdk.h"
#include "online/session/AzureOnlineManager.h"
#include "support/EconomyTestSupport.h"
#include "support/OpenPopups.h"

namespace economy_test {
namespace {

using Online::Server::Models::BaseShopItemModel;
using Online::Server::Models::BundlePormotionPopupData;
using Online::Server::Models::ShopPermanentItemModel;
using Online::Server::Models::ShopScheduledItemModel;
using Online::Server::Models::ShopTriggeredItemModel;
using PurchaseType = BaseShopItemModel::PurchaseType;

// The design is the name a promotion entry refers to, and the template is what that name resolves
// to in loadedAssets. An offer needs both links, so a design missing from the map yields no popup.
constexpr const char* kDesign = "Offer_Test";
constexpr const char* kTemplate = "Test_Offer_Popup";

// Selects which shop item model Item builds; the offer rules treat a permanent item differently
// from the other two.
enum class Kind { Triggered, Scheduled, Permanent };

// The game at the menu with one offer design loaded (a template of the test's), offers configured per test
// in the cached configuration and offered items put into the shop's cache.
class OfferTest : public EconomyE2E {
public:
    // May be null until the game is up, which is why Ready tests the pointer before reading
    // through it.
    static BundlePromotionManager* Offers() { return BundlePromotionManager::instance(); }

protected:
    // Must run first in each test: it brings up the menu, waits for the promotion assets and the
    // shop cache, and then replaces the loaded designs. Clearing them before assetsLoaded is set
    // could let the load put the shipped designs back.
    void Ready() {
        ReachMenu();
        // A failed assertion here returns from Ready only; the calling test goes on.
        ASSERT_TRUE(
            RunUntil([] { return Offers() && Offers()->assetsLoaded && Shop()->GetShopDataCache(); }));
        // The template builds a bare root with just the popup component, which is enough for
        // OffersShown to count it without any shipped prefab.
        engine::Templates::Register(
            kTemplate, [](engine::GameObject& root) { root.AddComponent<MainMenuTriggeredBundlePopup>(); });
        // Only this test's design: the shipped ones would offer the fixture's own items as well.
        Offers()->loadedAssets.clear();
        Offers()->loadedAssets.insert_or_assign(kDesign, kTemplate);
    }
    // Returns the live cached configuration by reference, so a test's edits are what the manager
    // reads next. It dereferences without a check and therefore needs Ready to have run.
    static Online::Server::Models::PublicGameConfig& Config() {
        return *AzureOnlineManager::instance()->SDK()->GameConfigCache();
    }
    // The item offered with that cooldown.
    static void Promote(const std::string& itemId, std::int32_t cooldownHours,
                        const std::string& design = kDesign) {
        // An entry is keyed by the item's id; promoting the same id again replaces its cooldown
        // and design rather than adding a second entry.
        BundlePormotionPopupData entry;
        entry.shopItemId = itemId;
        entry.templateVariantId = design;
        entry.cooldownHours = cooldownHours;
        Config().bundleConfig->bundlePromotionPopupDataDict.insert_or_assign(itemId, entry);
    }
    // Builds an item that exists only in the test until Stock puts it into the shop. The kind
    // picks the concrete class, and since the three conditions exclude one another exactly one of
    // them fills the pointer.
    static std::shared_ptr<BaseShopItemModel> Item(const std::string& id, Kind kind = Kind::Triggered,
                                                   PurchaseType type = PurchaseType::Iap) {
        std::shared_ptr<BaseShopItemModel> item;
        if (kind == Kind::Triggered) item = std::make_shared<ShopTriggeredItemModel>();
        if (kind == Kind::Scheduled) item = std::make_shared<ShopScheduledItemModel>();
        if (kind == Kind::Permanent) item = std::make_shared<ShopPermanentItemModel>();
        item->id = id;
        item->bundleId = "Bundle_Shop_Starter_Pack";
        item->purchaseType = type;
        return item;
    }
    // Puts the items first into the shop's first section, as a menu visit walks it.
    static void Stock(const std::vector<std::shared_ptr<BaseShopItemModel>>& items) {
        auto& sections = Shop()->GetShopDataCache()->categories;
        ASSERT_FALSE(sections.empty());
        auto& first = sections.begin()->second;
        first.insert(first.begin(), items.begin(), items.end());
    }
    // Popups are not closed between visits in these tests, so the count is cumulative: a second
    // offer raises it from 1 to 2.
    static std::size_t OffersShown() {
        return test_support::OpenPopups<MainMenuTriggeredBundlePopup>().size();
    }
    // Reads the stored time before which the item is not offered again, in epoch seconds. The
    // empty optional keeps "never offered" apart from any stored number.
    static std::optional<std::int64_t> NotBefore(const std::string& itemId) {
        const std::string key = std::string(BundlePromotionManager::PreferencePrefix) + itemId;
        if (!engine::Preferences::HasKey(key)) return std::nullopt;
        return engine::Preferences::GetInt(key);
    }
    // Raises the menu-entered callback and runs frames until the promotion routine has ended, so
    // that checks made afterwards see the final outcome even when nothing was offered.
    void VisitMenu() {
        GlobalCallbacks::OnEnterMainMenuNavUI.NotifyAction();
        ASSERT_TRUE(RunUntil([] { return !Offers()->PromotionRunning(); }));
    }
};

// The defaults describe an item that meets the conditions for an offer, so a row names only what
// it changes. A refusing row leaves shownUntil empty, which stands for both "no popup" and
// "nothing new stored".
struct OfferCase {
    std::string name;
    Kind kind = Kind::Triggered;
    PurchaseType type = PurchaseType::Iap;
    std::optional<std::int32_t> cooldownHours = 24;  // none: not in the promotion table
    std::optional<std::int64_t> countdown = {};      // the item's own countdown, seconds
    std::string design = kDesign;
    std::optional<std::int64_t> notBefore = {};   // a stored next showing, relative to now
    std::optional<std::int64_t> shownUntil = {};  // shown; the next showing stored, relative to now
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class OfferRuleTest : public OfferTest, public ::testing::WithParamInterface<OfferCase> {};

// Calls TryToTriggerOffer directly, without a menu visit, so the result depends on the item and
// its entry alone and not on the walk through the shop.
TEST_P(OfferRuleTest, OffersAnItemOnlyWhenEverythingAllows) {
    const OfferCase& c = GetParam();
    Ready();
    // Taken after Ready, since the stored time is compared for exact equality: the clock must not
    // pass a second between this line and the offer.
    const std::int64_t now = TimerUtility::CurrentTs();
    const std::string id = "ShopItem_Offer_Test";
    const std::shared_ptr<BaseShopItemModel> item = Item(id, c.kind, c.type);
    if (c.cooldownHours) Promote(id, *c.cooldownHours, c.design);
    if (c.countdown)
        Shop()->GetShopDataCache()->individualItemsTimers[id] = Online::Timer::Start(*c.countdown, nullptr);
    const std::string key = std::string(BundlePromotionManager::PreferencePrefix) + id;
    // Preferences hold 32-bit integers, so the epoch time is narrowed here; it fits until 2038.
    if (c.notBefore) engine::Preferences::SetInt(key, static_cast<std::int32_t>(now + *c.notBefore));

    EXPECT_EQ(Offers()->TryToTriggerOffer(item), c.shownUntil.has_value());
    EXPECT_EQ(OffersShown(), c.shownUntil ? 1u : 0u);
    // Three outcomes for the stored time: an offer writes a new one, a refusal leaves an existing
    // one untouched, and a refusal without one must not create it.
    if (c.shownUntil) {
        EXPECT_EQ(NotBefore(id), now + *c.shownUntil);
    } else if (c.notBefore) {
        EXPECT_EQ(NotBefore(id), now + *c.notBefore);
    } else {
        EXPECT_EQ(NotBefore(id), std::nullopt);
    }
}

// A cooldown of 24 hours gives 24 * 3600 = 86400 seconds. With 0 hours the item's own countdown of
// 3600 is used instead, and with neither there is no offer. The last two rows sit on either side
// of the stored time: 10 seconds ahead refuses, 1 second past offers and stores a fresh day. The
// row names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rules, OfferRuleTest,
    ::testing::Values(
        OfferCase{.name = "ADayOfCooldown", .shownUntil = 86400},
        OfferCase{.name = "AScheduledItem", .kind = Kind::Scheduled, .shownUntil = 86400},
        OfferCase{.name = "TheItemsCountdown", .cooldownHours = 0, .countdown = 3600, .shownUntil = 3600},
        OfferCase{.name = "NoCooldownAtAll", .cooldownHours = 0},
        OfferCase{.name = "NotForRealMoney", .type = PurchaseType::Ingame},
        OfferCase{.name = "APermanentItem", .kind = Kind::Permanent},
        OfferCase{.name = "NotInTheTable", .cooldownHours = std::nullopt},
        OfferCase{.name = "DesignNotLoaded", .design = "Offer_Missing"},
        OfferCase{.name = "StillCoolingDown", .notBefore = 10},
        OfferCase{.name = "CoolingEndedAMomentAgo", .notBefore = -1, .shownUntil = 86400}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

// Follows the walk over several visits: it skips items that are cooling down, stops at the first
// it can offer, and starts again from the front on the next visit.
TEST_F(OfferTest, AMenuVisitOffersOneItemAndNotAgainUntilItsCooldownEnds) {
    Ready();
    Promote("ShopItem_Offer_A", 24);
    Promote("ShopItem_Offer_B", 24);
    Stock({Item("ShopItem_Offer_A"), Item("ShopItem_Offer_B")});
    VisitMenu();
    EXPECT_EQ(OffersShown(), 1u);
    EXPECT_TRUE(NotBefore("ShopItem_Offer_A"));
    EXPECT_FALSE(NotBefore("ShopItem_Offer_B")) << "one offer per visit";

    // The first is cooling down: the walk goes on to the next.
    VisitMenu();
    EXPECT_EQ(OffersShown(), 2u);
    EXPECT_TRUE(NotBefore("ShopItem_Offer_B"));
    // Both items are now cooling down, so the visit ends without a popup.
    VisitMenu();
    EXPECT_EQ(OffersShown(), 2u);

    // The clock now equals the stored time, and equality still blocks. The item is free only when
    // the clock is past it, at 86,401 seconds, hence the further second below.
    clock->Advance(engine::TimeSpan::FromSeconds(86400.0));
    VisitMenu();
    EXPECT_EQ(OffersShown(), 2u) << "blocked for the whole 86,400 s";
    clock->Advance(engine::TimeSpan::FromSeconds(1.0));
    VisitMenu();
    EXPECT_EQ(OffersShown(), 3u);
}

// The same item is refused and then accepted with only the active scene changed, which shows that
// the scene is what decides.
TEST_F(OfferTest, NoOfferOnceAGameSceneHasTakenOverFromTheMenu) {
    Ready();
    const std::string id = "ShopItem_Offer_Test";
    Promote(id, 24);
    // Kept so that the test can return to this very scene rather than load a new menu.
    const engine::Scene menu = engine::SceneManager::GetActiveScene();
    ASSERT_TRUE(engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Minigame_Power")));
    EXPECT_FALSE(Offers()->TryToTriggerOffer(Item(id)));
    EXPECT_EQ(OffersShown(), 0u);
    EXPECT_EQ(NotBefore(id), std::nullopt) << "an offer not shown is not cooling down";

    ASSERT_TRUE(engine::SceneManager::SetActiveScene(menu));
    EXPECT_TRUE(Offers()->TryToTriggerOffer(Item(id))) << "back at the menu it is offered";
    EXPECT_EQ(OffersShown(), 1u);
}

// The item itself qualifies, so the empty result comes from the player's rating. It is set in the
// cached game after Ready, where the menu visit reads it.
TEST_F(OfferTest, APlayerBelowTheRatingGetsNoMenuOffer) {
    Ready();
    CachedGame().arenaProfile.maxCareerPoints = 14;
    Promote("ShopItem_Offer_A", 24);
    Stock({Item("ShopItem_Offer_A")});
    VisitMenu();
    EXPECT_EQ(OffersShown(), 0u);
    EXPECT_FALSE(NotBefore("ShopItem_Offer_A"));
}

// The character is the id passed to the upgrade callback; offered also decides whether a shop
// fetch is expected.
struct UpgradeCase {
    std::string name;
    std::string character;
    bool offered;
};

void PrintTo(const UpgradeCase& c, std::ostream* os) {
    *os << c.name;
}

class OfferUpgradeTest : public OfferTest, public ::testing::WithParamInterface<UpgradeCase> {};

// The starter pack holds the upgraded character's shards; the rating does not count here.
TEST_P(OfferUpgradeTest, OffersABundleWithTheCharactersShards) {
    const UpgradeCase& c = GetParam();
    Ready();
    CachedGame().arenaProfile.maxCareerPoints = 0;
    const auto cache = Shop()->GetShopDataCache();
    // Finds the item by its bundle, since the promotion table needs the item's id. The id is
    // copied, so it stays valid when the refresh replaces the shop lists.
    std::string starter;
    for (const auto& [section, items] : cache->categories)
        for (const auto& item : items)
            if (item->bundleId == "Bundle_Shop_Starter_Pack") starter = item->id;
    ASSERT_FALSE(starter.empty()) << "the returning player is offered the starter pack";
    auto& bundle = Config().bundleConfig->bundleModelsDict.at("Bundle_Shop_Starter_Pack");
    Online::Server::Models::BundleItemAmount shards;
    shards.type = Online::Server::Models::BundleItemType::Currency;
    // Shards are a currency, and the character's own currencyId is what ties the bundle to the
    // upgraded character.
    shards.referenceId = Config().charactersConfig->characterModelsDict.at(c.character).currencyId;
    bundle.items.push_back(shards);
    Promote(starter, 24);
    // Counted after the set-up, so that only fetches caused by the upgrade show in the difference.
    const std::size_t fetches = Hits("/game/get-shop");

    GlobalCallbacks::OnCharacterUpgraded.NotifyAction(c.character);
    // A fixed number of frames rather than a wait for a condition, because the refused case has no
    // event to wait for.
    for (int i = 0; i < 30; ++i) Run();
    EXPECT_EQ(OffersShown(), c.offered ? 1u : 0u);
    EXPECT_EQ(NotBefore(starter).has_value(), c.offered);
    // A refused character causes no fetch at all, so the decision on it is made before the shop is
    // asked for.
    EXPECT_EQ(Hits("/game/get-shop"), fetches + (c.offered ? 1 : 0)) << "the shop is fetched afresh first";
}

// Both characters get their shards into the bundle, so the bundle's content cannot explain the
// different outcomes; the character does.
INSTANTIATE_TEST_SUITE_P(Rarities, OfferUpgradeTest,
                         ::testing::Values(UpgradeCase{"AnEpicCharacter", "Knight_Human", true},
                                           UpgradeCase{"ARareCharacter", "Fox_Hybrid", false}),
                         [](const ::testing::TestParamInfo<UpgradeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace economy_test
