// Shop items, sections, the out-of-gems table and the player's shop state.

#include <memory>
#include <string>

#include "online/models/ShopRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadOk;

// One document fills a scheduled item through its whole class chain: identity, price and
// description, then the purchase cap, then the dates and seconds of the item itself. A class that
// forgot to pass reading on to its base would leave those members unfilled and fail here.
TEST(ShopRecordsTest, ItemFamilyReadsEveryLevelOfItsClass) {
    const auto item =
        ReadOk<ShopScheduledItemModel>(R"({"id":"Shop_Weekend_Offer","bid":"Bundle_Weekend","pT":1,
        "iC":{"id":"Bundle_Cost_Gems_30","i":[{"t":1,"id":"Currency_Gems","a":{"f":30,"t":30}}]},"adsC":0,
        "sku":null,"r":"rule","v":{"lN":"old","lD":"older","tid":"TITLE","sec":"Section_Featured","uiP":3,"tag":"TAG",
        "bg":"bg_blue","bo":"border_blue"},"pc":3,"sd":"2025-06-06T00:00:00Z","ed":"2025-06-09T00:00:00Z","eis":86400})");
    EXPECT_EQ(item.purchaseType, BaseShopItemModel::PurchaseType::Ingame);
    EXPECT_EQ(item.inGameCostBundle->items.at(0).amount->to, 30);
    EXPECT_EQ(item.sku, nullptr);
    EXPECT_EQ(item.description->localeName, "old");  // "lN" and "lD" are two members
    EXPECT_EQ(item.description->localeDescription, "older");
    EXPECT_EQ(item.description->uiSortPriority, 3);
    EXPECT_EQ(item.description->border, "border_blue");
    EXPECT_EQ(item.purchaseCap, 3);
    EXPECT_EQ(item.endDate, engine::DateTime(2025, 6, 9, engine::DateTimeKind::Utc));
    // The dates span three days (259200 seconds) while "eis" says 86400, one day. The member
    // therefore holds what was sent and is not worked out from the two dates.
    EXPECT_EQ(item.endsInSeconds, 86400);

    // The base's keys come first on the wire, the class's own last.
    const std::string text = json::Write(item);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: any other key written ahead of "id" makes it fail.
    EXPECT_EQ(text.rfind(R"({"id":"Shop_Weekend_Offer","bid":"Bundle_Weekend","pT":1,)", 0), 0u) << text;
    EXPECT_LT(text.find(R"("pc":3)"), text.find(R"("sd":)"));
}

TEST(ShopRecordsTest, KindIsTheClass) {
    // Both items are held through the base on purpose, so the tests below can tell them apart only
    // by their dynamic type. That needs a polymorphic base, and deleting through this pointer
    // needs its destructor to stay virtual.
    std::unique_ptr<BaseShopItemModel> triggered = std::make_unique<ShopTriggeredItemModel>(
        ReadOk<ShopTriggeredItemModel>(R"({"id":"t","pc":1,"gt":"g","eih":48})"));
    std::unique_ptr<BaseShopItemModel> permanent = std::make_unique<ShopPermanentItemModel>();
    const auto* capped = dynamic_cast<const CappedShopItemModel*>(triggered.get());
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->purchaseCap, 1);
    // The static downcast is valid because the object was built as a triggered item above; the
    // assertion has already ruled out null.
    EXPECT_EQ(static_cast<const ShopTriggeredItemModel*>(capped)->expiresInHours, 48);
    // A permanent item is not a capped one, so the cast gives null. Code that handles mixed items
    // can use this cast to learn whether a purchase cap exists.
    EXPECT_EQ(dynamic_cast<const CappedShopItemModel*>(permanent.get()), nullptr);

    // Exact text pins three rules at once: the key order, unset objects written as null instead of
    // being left out, and a permanent item adding no key of its own.
    EXPECT_EQ(json::Write(ShopPermanentItemModel{}),
              R"({"id":"","bid":"","pT":0,"iC":null,"adsC":0,"sku":null,"r":"","v":null})");
    EXPECT_EQ(ReadOk<CoinsGemsConversionItemModel>(R"({"pT":4,"c":1500})").coins, 1500);
    EXPECT_EQ(ReadOk<ShopRecurrentItemModel>(R"({"pc":2,"eis":3600})").endsInSeconds, 3600);
}

TEST(ShopRecordsTest, SkuSectionAndOutOfGemsKeys) {
    const auto sku = ReadOk<ShopSKU>(R"({"skA":"com.example.gems","skI":"gems","dv":4.99})");
    EXPECT_EQ(sku.iapSku_Android, "com.example.gems");
    EXPECT_DOUBLE_EQ(sku.dollarValue, 4.99);

    const auto section = ReadOk<ShopSection>(R"({"ssid":"Section_Daily","o":1,"gfc":20,"afc":1,"rih":24,
        "stlid":"SHOP_SECTION_DAILY","dm":1,"sbl":"layout"})");
    EXPECT_EQ(section.gemsRefreshCost, 20);
    EXPECT_EQ(section.adsRefreshCost, 1);
    EXPECT_EQ(section.refreshInHours, 24);
    // Tile is the default, so the document sends 1 to get Single; a "dm" that was skipped would
    // show up here as Tile.
    EXPECT_EQ(section.displayMode, SectionDisplayMode::Single);
    EXPECT_EQ(ShopSection{}.displayMode, SectionDisplayMode::Tile);

    const auto row = ReadOk<OutOfGemsEntry>(R"({"id":"OOG","sta":1,"sto":100,"n":["Shop_Gems_100"],"s":[]})");
    EXPECT_EQ(row.start, 1);
    EXPECT_EQ(row.stop, 100);
    // Checked access throws if the list was left empty, which fails the test instead of reading
    // past the end.
    EXPECT_EQ(row.normalItems.at(0), "Shop_Gems_100");
}

// A player with no saved shop state reads from an empty object: absent keys are no error, and the
// last purchase date stays unset instead of becoming some earliest date.
TEST(ShopRecordsTest, ProfileDefaults) {
    const auto profile = ReadOk<ShopProfile>("{}");
    EXPECT_TRUE(profile.shopItemsSaveDict.empty());
    EXPECT_TRUE(profile.recurrentShopSectionSavesDict.empty());
    EXPECT_FALSE(profile.lastPurchaseDate.has_value());
    EXPECT_EQ(profile.purchaseCount, 0);

    // A rotation read without "ed" has already ended.
    const auto section = ReadOk<RecurrentShopSectionSave>(R"({"c_d":{}})");
    EXPECT_EQ(section.expirationDate, engine::DateTime::MinValue());
}

// "pc" occurs at three depths with different values: 4 for the profile, 1 for the starter pack and
// 2 for the daily item. A count read from the wrong level cannot pass unnoticed.
TEST(ShopRecordsTest, ProfileKeys) {
    const auto profile =
        ReadOk<ShopProfile>(R"({"c_d":{"Shop_Starter_Pack":{"id":"Shop_Starter_Pack","pc":1,"ap":0,
        "ed":"2025-03-09T08:00:00Z","eis":7200}},"pc":4,"lpd":"2025-03-01T10:00:00Z","eltv":7.5,
        "rss_d":{"Section_Daily":{"c_d":{"Shop_Daily_Shards_1":{"id":"Shop_Daily_Shards_1","pc":2}},
        "ed":"2025-03-11T00:00:00Z"}},"gss":120,"gsbs":30,"aw":6})");
    const ShopItemSave& save = profile.shopItemsSaveDict.at("Shop_Starter_Pack");
    EXPECT_EQ(save.purchaseCount, 1);
    ASSERT_TRUE(save.activationDate.has_value());
    // The same key "ed" is the activation date in an item save but the expiration date in a
    // section save, so the two must not share reading code by key name alone.
    EXPECT_EQ(*save.activationDate, engine::DateTime(2025, 3, 9, 8, 0, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(save.endsInSeconds, 7200);
    EXPECT_EQ(profile.purchaseCount, 4);
    EXPECT_DOUBLE_EQ(profile.estimatedLifeTimeValue, 7.5);
    const RecurrentShopSectionSave& daily = profile.recurrentShopSectionSavesDict.at("Section_Daily");
    EXPECT_EQ(daily.shopItemsSaveDict.at("Shop_Daily_Shards_1").purchaseCount, 2);
    EXPECT_EQ(daily.expirationDate, engine::DateTime(2025, 3, 11, engine::DateTimeKind::Utc));
    EXPECT_EQ(profile.gemsSpentOnBagSpeedup, 30);
    EXPECT_EQ(profile.adsWatched, 6);

    // An offer that was never activated has no activation date, written as null.
    const auto inactive = ReadOk<ShopItemSave>(R"({"id":"x","ed":null})");
    EXPECT_FALSE(inactive.activationDate.has_value());
    EXPECT_EQ(json::Write(inactive), R"({"id":"x","pc":0,"ap":0,"ed":null,"eis":0})");
}

}  // namespace
