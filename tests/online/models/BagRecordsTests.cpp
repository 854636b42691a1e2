// Bags, bundles, item pools and the bot opponent.

#include <string>

#include "online/models/BagRecords.h"
#include "online/models/MatchRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadOk;

TEST(BagRecordsTest, ProfileDefaultsAndSlotKeys) {
    // No key is required. An empty object gives empty collections and a zero timer, the state of a
    // player without bags.
    const auto empty = ReadOk<BagsProfile>("{}");
    EXPECT_TRUE(empty.freeBags.empty());
    EXPECT_TRUE(empty.bags.empty());
    EXPECT_EQ(empty.secondsToNextFreeBag, 0);

    // Bag slots travel as an object whose keys are slot numbers in decimal text, and are read into
    // a map with number keys. Slots 0 and 3 are filled and 1 and 2 are left out, so a reader that
    // numbered the bags in sequence would put "bag-b" in the wrong place.
    const auto profile =
        ReadOk<BagsProfile>(R"({"fb":[{"id":"free-1","bid":"Bundle_Career_Common_Bag"}],"snfb":5400,
        "b":{"0":{"id":"bag-a","hstwd":true,"iu":true,"su":1200,"bid":"Bundle_Career_Rare_Bag"},
             "3":{"id":"bag-b","bid":"Bundle_Career_Epic_Bag"}},"sbtaw":2,"rsbawcts":1741600000})");
    ASSERT_EQ(profile.freeBags.size(), 1u);
    EXPECT_EQ(profile.freeBags[0].guid, "free-1");
    EXPECT_EQ(profile.secondsToNextFreeBag, 5400);
    // at() throws on a missing slot, so this check stops the test first with a clearer message.
    ASSERT_TRUE(profile.bags.contains(0));
    const BagModel& slot0 = profile.bags.at(0);
    EXPECT_EQ(slot0.guid, "bag-a");
    EXPECT_TRUE(slot0.hasSkippedTimeWithAd);
    EXPECT_TRUE(slot0.isUnlocking);
    EXPECT_EQ(slot0.secondsToUnlock, 1200);
    EXPECT_EQ(slot0.bundleId, "Bundle_Career_Rare_Bag");
    EXPECT_EQ(profile.bags.at(3).guid, "bag-b");
    EXPECT_EQ(profile.skipBagTimerAdsWatchedCount, 2);
    EXPECT_EQ(profile.resetSkipBagAdsWatchedCountTimestamp, 1741600000);

    const nlohmann::json written = test_support::Written(profile);
    // The slot number 3 has to become the text key "3" again on the way out.
    EXPECT_TRUE(written["b"].contains("3"));
    // These two names must not show up in the output. count() asks without touching the element,
    // which matters because operator[] on a const JSON object requires the key to exist.
    EXPECT_EQ(written["b"]["0"].count("unlockDateTime"), 0u);
    EXPECT_EQ(written.count("lastFreeBagAddedTime"), 0u);
}

// Items in a bundle and items in a table share the keys "t" and "id", and differ in what follows:
// an amount range under "a" for the first, a chance under "c" for the second. The test reads and
// writes one of each, so a lost base key shows in either direction.
TEST(BagRecordsTest, BundleItemsCarryTheirBaseKeys) {
    const auto bundle = ReadOk<BundleModel>(R"({"id":"Bundle_Career_Common_Bag","i":[
        {"t":1,"id":"Currency_Gold","a":{"f":50,"t":100}},{"t":3,"id":"Bundle_Reward_Gold_Small","a":{"f":1,"t":1}},
        {"t":100,"id":""}],"d":{"n":"Epic","nl":"","stl":"SUB","i":"bag_epic","m":"Bag_Model_Epic"},"sin":"shard"})");
    ASSERT_EQ(bundle.items.size(), 3u);
    EXPECT_EQ(bundle.items[0].type, BundleItemType::Currency);
    EXPECT_EQ(bundle.items[0].referenceId, "Currency_Gold");
    EXPECT_EQ(bundle.items[0].amount->from, 50);
    EXPECT_EQ(bundle.items[0].amount->to, 100);
    EXPECT_EQ(bundle.items[1].type, BundleItemType::Bundle);
    // A type of 100 reads as Unknown and the item stays in the list, so the read succeeds and the
    // positions of the other items don't shift.
    EXPECT_EQ(bundle.items[2].type, BundleItemType::Unknown);
    // The third item has no "a", so its amount stays null. Code that walks bundle items can't
    // dereference the amount unchecked.
    EXPECT_EQ(bundle.items[2].amount, nullptr);
    EXPECT_EQ(bundle.details->model, "Bag_Model_Epic");
    EXPECT_EQ(bundle.shardIcon, "shard");
    // Compared as text, so the order counts too: the shared keys first, then the item's own key.
    EXPECT_EQ(json::Write(bundle.items[0]), R"({"t":1,"id":"Currency_Gold","a":{"f":50,"t":100}})");

    const auto table = ReadOk<BundleItemModel>(
        R"({"id":"BundleItem_Shards","i":[{"t":1,"id":"Currency_Shard_A","c":70}],"sin":"x"})");
    EXPECT_EQ(table.itemChances.at(0).chance, 70);
    EXPECT_EQ(json::Write(table.itemChances.at(0)), R"({"t":1,"id":"Currency_Shard_A","c":70})");
}

TEST(BagRecordsTest, ConfigurationKeys) {
    const auto bags = ReadOk<BagsConfig>(R"({"fbmc":2,"fbt":14400,"dbmc":4,"us":{"Bundle_Career_Rare_Bag":
        {"id":"Bundle_Career_Rare_Bag","ut":10800,"uc":{"id":"Currency_Gems","v":18}}}})");
    EXPECT_EQ(bags.defaultBagMaxCount, 4);
    const BagUnlockSettings& rare = bags.unlockSettings.at("Bundle_Career_Rare_Bag");
    EXPECT_EQ(rare.unlockTimeInSeconds, 10800);
    // The cost is a nested record behind a pointer, holding a currency id and a value. This entry
    // reads as 10800 seconds, which is three hours, or 18 of Currency_Gems.
    EXPECT_EQ(rare.unlockCost->value, 18);

    const auto bundles = ReadOk<BundleConfig>(R"({"bppd_d":{"Shop_Starter_Pack":{"sid":"Shop_Starter_Pack",
        "pvid":"Promo_Variant_Big","ch":24,"ptid":"TITLE","tid":"TAG"}}})");
    const BundlePormotionPopupData& promo = bundles.bundlePromotionPopupDataDict.at("Shop_Starter_Pack");
    // "pvid", "ptid" and "tid" are easy to confuse, and their members don't follow the letters
    // closely. Each holds a different text here, so that any swap fails.
    EXPECT_EQ(promo.templateVariantId, "Promo_Variant_Big");
    EXPECT_EQ(promo.cooldownHours, 24);
    EXPECT_EQ(promo.popupTitleId, "TITLE");
    EXPECT_EQ(promo.tagId, "TAG");

    const auto pools =
        ReadOk<ItemPoolConfig>(R"({"cp":{"d":{"Pool_1":{"id":"Pool_1","d":{"Rarity_Common_Character":
        ["Male_Human","Female_Human"]}}}}})");
    // The path goes from the group of pools to a pool id, then to a rarity, then to the list of
    // item ids. The rarity is a key in the document, not a member of each item.
    EXPECT_EQ(pools.characterPools->dict.at("Pool_1")->idsByRarity.at("Rarity_Common_Character").size(), 2u);
    // A group the document leaves out is null, which differs from a group that holds no pools.
    EXPECT_EQ(pools.gearPools, nullptr);
}

// Each call parses a fresh bot, so a test may change its own without affecting another. All nested
// parts are filled in, which lets the copy tests below remove one at a time.
BotModel SampleBot() {
    return ReadOk<BotModel>(
        R"({"id":"bot-7","s":{"p":61,"a":55,"c":48},"cid":"Fox_Hybrid","n":"Robo Rick","r":320,
        "t":{"a":[{"r":1,"c":2,"w":0.5},{"r":0,"c":4,"w":1.5}]}})");
}

TEST(BotModelTest, KeysAndTargeting) {
    const BotModel bot = SampleBot();
    EXPECT_EQ(bot.characterId, "Fox_Hybrid");
    EXPECT_EQ(bot.stats->curvature, 48);
    EXPECT_EQ(bot.rating, 320);
    ASSERT_NE(bot.targeting, nullptr);
    ASSERT_EQ(bot.targeting->anchors.size(), 2u);
    // Anchors keep their order in the document, so index 1 is the one with column 4 and weight
    // 1.5.
    EXPECT_EQ(bot.targeting->anchors[1].Column, 4);
    EXPECT_FLOAT_EQ(bot.targeting->anchors[1].weight, 1.5f);
}

// The stats and the targeting sit behind pointers, so a copy that shared them would let a change
// to one bot alter the other. The test first compares the addresses, then edits the copy and looks
// at the source.
TEST(BotModelTest, CopyIsDeep) {
    const BotModel source = SampleBot();
    BotModel copy = source;
    ASSERT_NE(copy.stats, source.stats);
    ASSERT_NE(copy.targeting, source.targeting);
    copy.stats->power = 1;
    copy.targeting->anchors[0].weight = 9.0f;
    // One anchor is edited and one removed, to cover both the elements and the length of the list.
    // The source must still show 0.5 and two anchors.
    copy.targeting->anchors.pop_back();
    EXPECT_EQ(source.stats->power, 61);
    EXPECT_FLOAT_EQ(source.targeting->anchors[0].weight, 0.5f);
    EXPECT_EQ(source.targeting->anchors.size(), 2u);
    // Comparing the written text covers the wire fields that the checks above don't name.
    EXPECT_EQ(json::Write(BotModel(source)), json::Write(source));

    // Assignment is a separate operation from copy construction and needs its own check. Here the
    // target starts as a default bot and takes over the nested records.
    BotModel assigned;
    assigned = source;
    assigned.stats->accuracy = 0;
    EXPECT_EQ(source.stats->accuracy, 55);
}

// A deep copy has to look at each pointer before following it. An absent part must stay null in
// the copy, and must not become an empty record.
TEST(BotModelTest, CopyKeepsWhatTheSourceLacks) {
    BotModel noTargeting = SampleBot();
    noTargeting.targeting.reset();
    EXPECT_EQ(BotModel(noTargeting).targeting, nullptr);

    // Targeting with no anchors is not the same as no targeting: the copy must have the record,
    // with an empty list in it.
    BotModel noAnchors = SampleBot();
    noAnchors.targeting->anchors.clear();
    const BotModel copy(noAnchors);
    ASSERT_NE(copy.targeting, nullptr);
    EXPECT_TRUE(copy.targeting->anchors.empty());

    BotModel noStats = SampleBot();
    noStats.stats.reset();
    EXPECT_EQ(BotModel(noStats).stats, nullptr);
}

}  // namespace
