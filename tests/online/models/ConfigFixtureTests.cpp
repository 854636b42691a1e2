// The fixture game configuration and shop answer: they parse, link, and write back to the same documents, and
// every id they hold names something that exists, so the stand-in backend and the profile fixture can rely on
// them.

#include <set>
#include <string>
#include <vector>

#include "online/models/GameConfigRecords.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadOk;
using test_support::ReadRepoFile;

// The file is read on the first call and kept for the rest of the run, so the returned reference
// stays valid. The tests share this text but parse their own records from it.
const std::string& ConfigText() {
    static const std::string text = ReadRepoFile("content/fixtures/config.json");
    return text;
}

// Kept apart from the configuration because the two are separate documents, though their ids refer
// to each other.
const std::string& ShopText() {
    static const std::string text = ReadRepoFile("content/fixtures/shop.json");
    return text;
}

// Works for maps with text keys, whatever their values. The keys are copied into the set, so it
// doesn't depend on the map afterwards. Maps with number keys, such as the division leaderboards,
// are checked directly instead.
template <class Map>
std::set<std::string> KeysOf(const Map& map) {
    std::set<std::string> keys;
    for (const auto& entry : map) keys.insert(entry.first);
    return keys;
}

// Collects every dangling reference, so one run lists them all.
class References {
public:
    // Looks the id up in a set of known ids and, if it isn't there, notes the place and the id, as
    // in: gear X rarity -> "Y". An empty id counts as missing too, so callers with an optional
    // reference must test for empty first.
    void Expect(const std::set<std::string>& table, const std::string& id, const std::string& where) {
        if (!table.contains(id)) missing_.push_back(where + " -> \"" + id + "\"");
    }
    // For rules that aren't a lookup, such as a key matching its record or a pointer being set.
    // The test carries on after a failure, so a condition that guards a dereference has to be
    // repeated by the caller.
    void Check(bool condition, const std::string& what) {
        if (!condition) missing_.push_back(what);
    }
    const std::vector<std::string>& Missing() const { return missing_; }

private:
    // Entries stay in the order of the checks. An id that dangles in two places is listed twice,
    // once for each place.
    std::vector<std::string> missing_;
};

// Goes from text to records and back to text, then compares. Adding a key to a record means adding
// it to the fixture as well, or the written document has one key more than the fixture.
TEST(ConfigFixtureTest, ParsesLinksAndWritesBackTheSameDocument) {
    const auto config = ReadOk<PublicGameConfig>(ConfigText());
    const std::string written = json::Write(config);

    // Equal as documents: the fixture lists every key of every record it holds, and no key is lost or
    // renamed.
    const nlohmann::json fixture = nlohmann::json::parse(ConfigText());
    // Both sides are parsed again so that spacing and key order in the hand-kept file don't
    // matter.
    const nlohmann::json rewritten = nlohmann::json::parse(written);
    // On a mismatch, diff prints the steps that turn the fixture into the written document. A
    // "remove" step is therefore a key the records lost, and an "add" step one they write but the
    // fixture lacks.
    EXPECT_EQ(rewritten, fixture) << nlohmann::json::diff(fixture, rewritten).dump(1);

    // And stable byte for byte once written.
    const auto again = ReadOk<PublicGameConfig>(written);
    EXPECT_EQ(json::Write(again), written);
}

TEST(ConfigFixtureTest, CoversEverySectionAndOpensAndClosesTheGates) {
    const auto config = ReadOk<PublicGameConfig>(ConfigText());
    // Most sections sit behind pointers and are null when their key is absent. ASSERT stops at the
    // first missing one, because the lines below and the other tests dereference them without
    // asking.
    ASSERT_NE(config.currenciesConfig, nullptr);
    ASSERT_NE(config.rarityConfig, nullptr);
    ASSERT_NE(config.valueCurvesConfig, nullptr);
    ASSERT_NE(config.charactersConfig, nullptr);
    ASSERT_NE(config.bundleConfig, nullptr);
    ASSERT_NE(config.gearConfig, nullptr);
    ASSERT_NE(config.arenasConfig, nullptr);
    ASSERT_NE(config.itemPoolConfig, nullptr);
    ASSERT_NE(config.bagsConfig, nullptr);
    ASSERT_NE(config.wallAndPositionsConfig, nullptr);
    ASSERT_NE(config.missionConfig, nullptr);
    ASSERT_NE(config.leaderboardConfig, nullptr);
    ASSERT_NE(config.dailyChallengesConfig, nullptr);
    // The recurrences are held by value, so they can't be null. What can go wrong is that the
    // section is empty.
    EXPECT_FALSE(config.recurrentDataConfig.recurrentDataModels.empty());
    EXPECT_FALSE(config.leaderboardConfig->divisionLeaderboardModels.empty());

    // A profile at 25 career points is past the mission, promotion and battle-pass gates and below the
    // tournament and daily-challenge ones.
    const GeneralConfig& g = config.generalConfig;
    // Exact values are pinned, not just their order around 25. Raising the event gate from 20 to
    // 30, for instance, would close it for such a profile and change what depends on it.
    EXPECT_EQ(g.missionRequiredCareerRating, 5);
    EXPECT_EQ(g.bundlePromotionRequiredRating, 15);
    EXPECT_EQ(g.eventRequiredCareerRating, 20);
    EXPECT_EQ(g.tournamentRequiredCareerRating, 40);
    EXPECT_EQ(g.dailyChallengeRequiredCareerRating, 60);

    // The arena choice of the scene transitions needs three arenas, one of them for the minigames.
    const auto& arenas = config.arenasConfig->arenaDataModelsDict;
    EXPECT_GE(arenas.size(), 3u);
    // Looks for the word anywhere in the arena's own id, not in the dictionary key, and upper and
    // lower case count. One match is enough.
    bool minigameArena = false;
    for (const auto& [id, arena] : arenas)
        minigameArena = minigameArena || arena.arenaId.find("Minigame") != std::string::npos;
    EXPECT_TRUE(minigameArena);

    // A starter gear item has a single level and the none-currency; a character is inactive.
    EXPECT_EQ(config.gearConfig->gearModelsDict.at("Item_Gear_Ball_Starter").currencyId, "Currency_None");
    // The none-currency is a real entry in the currency table. The check of currency ids further
    // down depends on that, as a starter item's "Currency_None" is looked up there like any other.
    EXPECT_EQ(config.currenciesConfig->dict.at("Currency_None"), CurrencyType::None);
    // An inactive character still has its full entry in the dictionary, so code that lists
    // characters has to look at the flag.
    EXPECT_FALSE(config.charactersConfig->characterModelsDict.at("Knight_Human").activeInBuild);

    // The battle pass has both tracks.
    const MissionModel& pass = config.missionConfig->missionModels.at("Mission_BattlePass_Goals_S1");
    // The lists are keyed by track. A missing key would mean the track doesn't exist at all, which
    // is more than having no rewards on it.
    EXPECT_TRUE(pass.rewardLists.contains(Missions::MissionRewardFilterEnum::Filter_None));
    EXPECT_TRUE(pass.rewardLists.contains(Missions::MissionRewardFilterEnum::Filter_Battle_Pass));
}

// Checks the pointers between records, which are set from ids after parsing and never travel in
// the document. A character needs all of its links, while for gear curves and milestone pools an
// empty id stands for no link.
TEST(ConfigFixtureTest, EveryLinkIsMade) {
    const auto config = ReadOk<PublicGameConfig>(ConfigText());
    for (const auto& [id, character] : config.charactersConfig->characterModelsDict) {
        // An unknown curve id leaves the pointer null. The id after << tells which character
        // failed, since the loop runs through them all.
        EXPECT_NE(character.statsModel->powerModel, nullptr) << id;
        EXPECT_NE(character.statsModel->accuracyModel, nullptr) << id;
        EXPECT_NE(character.statsModel->curvatureModel, nullptr) << id;
        EXPECT_NE(character.characterUpgradesModel->upgradeGoldCost, nullptr) << id;
        EXPECT_NE(character.characterUpgradesModel->upgradeShardCost, nullptr) << id;
    }
    bool emptyGearStat = false;
    for (const auto& [id, gear] : config.gearConfig->gearModelsDict) {
        const GenericStatsModel& stats = *gear.statsModel;
        // Compares two yes-or-no answers: the link must be null exactly when the id is empty. An
        // id that names no curve gives null with a non-empty id and fails, and so does a link that
        // appears without an id.
        EXPECT_EQ(stats.powerModel == nullptr, stats.powerModelId.empty()) << id;
        EXPECT_EQ(stats.accuracyModel == nullptr, stats.accuracyModelId.empty()) << id;
        EXPECT_EQ(stats.curvatureModel == nullptr, stats.curvatureModelId.empty()) << id;
        // Remembers whether an empty id came up at all. Without such an item the comparisons above
        // would pass having tried just one of their two cases.
        emptyGearStat = emptyGearStat || stats.curvatureModelId.empty();
        // The exception for empty ids doesn't extend to upgrades: a gear item needs both cost
        // curves, starter items included.
        EXPECT_NE(gear.gearUpgradesModel->upgradeGoldCost, nullptr) << id;
        EXPECT_NE(gear.gearUpgradesModel->upgradeShardCost, nullptr) << id;
    }
    EXPECT_TRUE(emptyGearStat) << "the fixture should hold a gear item without a curvature curve";
    bool emptyPool = false;
    for (const auto& [id, milestone] : config.arenasConfig->careerMilestonesDefinitionsDict) {
        // The same rule as for gear curves: no pool is fine if the id is empty, and a fault if the
        // id names one.
        EXPECT_EQ(milestone.characterPool == nullptr, milestone.characterPoolId.empty()) << id;
        EXPECT_EQ(milestone.gearPool == nullptr, milestone.gearPoolId.empty()) << id;
        emptyPool = emptyPool || milestone.gearPoolId.empty();
    }
    EXPECT_TRUE(emptyPool) << "the fixture should hold a milestone without a gear pool";
}

// First collects the known ids of each kind into sets, then walks the records that refer to them.
// Findings gather in one list that is checked at the end, so a broken fixture can be mended in one
// go.
TEST(ConfigFixtureTest, EveryIdNamesSomethingThatExists) {
    const auto config = ReadOk<PublicGameConfig>(ConfigText());
    const auto shop = ReadOk<GetShopResult>(ShopText());

    const std::set<std::string> currencies = KeysOf(config.currenciesConfig->dict);
    const std::set<std::string> rarities = KeysOf(config.rarityConfig->dict);
    const std::set<std::string> bundles = KeysOf(config.bundleConfig->bundleModelsDict);
    const std::set<std::string> itemTables = KeysOf(config.bundleConfig->bundleItemModelsDict);
    const std::set<std::string> characters = KeysOf(config.charactersConfig->characterModelsDict);
    const std::set<std::string> gear = KeysOf(config.gearConfig->gearModelsDict);
    const std::set<std::string> arenas = KeysOf(config.arenasConfig->arenaDataModelsDict);
    const std::set<std::string> recurrences = KeysOf(config.recurrentDataConfig.recurrentDataModels);
    // Layouts come as a list and may repeat an id. The set folds the repeats together, which is
    // enough to ask whether a league has a layout.
    std::set<std::string> layouts;
    for (const auto& layout : config.wallAndPositionsConfig->wallAndPositionsList) layouts.insert(layout.id);
    // The four kinds of shop item go into one set, because a promotion names an item by id without
    // saying which list it is in.
    std::set<std::string> shopItems;
    for (const auto& item : shop.permanentShopItems) shopItems.insert(item.id);
    for (const auto& item : shop.triggeredShopItems) shopItems.insert(item.id);
    for (const auto& item : shop.scheduledShopItems) shopItems.insert(item.id);
    for (const auto& item : shop.recurrentShopItems) shopItems.insert(item.id);

    References refs;
    for (const auto& [id, character] : config.charactersConfig->characterModelsDict) {
        // The dictionary key and the id inside the record must agree. Otherwise a lookup by the
        // record's own id would find another entry or none.
        refs.Check(id == character.charId, "character key " + id);
        refs.Expect(rarities, character.rarityId, "character " + id + " rarity");
        refs.Expect(currencies, character.currencyId, "character " + id + " shards");
    }
    for (const auto& [id, item] : config.gearConfig->gearModelsDict) {
        refs.Check(id == item.gearId, "gear key " + id);
        refs.Expect(rarities, item.rarityId, "gear " + id + " rarity");
        refs.Expect(currencies, item.currencyId, "gear " + id + " shards");
    }
    // Picks the table from the item's type, because the reference alone doesn't say what it points
    // at. A Currency item with "Currency_Gold" is looked up among the currencies, and the same
    // text under type Bundle would be reported. It captures by reference, so its findings join the
    // common list.
    const auto expectItem = [&](BundleItemType type, const std::string& reference, const std::string& where) {
        switch (type) {
            case BundleItemType::Rarity:
                refs.Expect(rarities, reference, where);
                break;
            case BundleItemType::Currency:
                refs.Expect(currencies, reference, where);
                break;
            // Both types draw from the item tables and differ in a way that doesn't matter for the
            // lookup.
            case BundleItemType::BundleItem:
            case BundleItemType::BundleItemUnique:
                refs.Expect(itemTables, reference, where);
                break;
            case BundleItemType::Bundle:
                refs.Expect(bundles, reference, where);
                break;
            // Recorded as a finding, so a type the reader doesn't recognise can't slip through.
            // There is no default case: a new enumerator needs its own case here, or its
            // references go unchecked.
            case BundleItemType::Unknown:
                refs.Check(false, where + " is of an unknown type");
                break;
        }
    };
    for (const auto& [id, bundle] : config.bundleConfig->bundleModelsDict) {
        refs.Check(id == bundle.id, "bundle key " + id);
        for (const auto& item : bundle.items) {
            expectItem(item.type, item.referenceId, "bundle " + id);
            // The null test comes first, and && keeps the bounds from being read without an
            // amount. Equal bounds are fine, as in 1 to 1 for a fixed amount.
            refs.Check(item.amount != nullptr && item.amount->from <= item.amount->to,
                       "bundle " + id + " amount");
        }
    }
    for (const auto& [id, table] : config.bundleConfig->bundleItemModelsDict) {
        // Entries of a table use the same lookup as bundle items, so a table may in turn name a
        // currency, a bundle or another table.
        for (const auto& item : table.itemChances)
            expectItem(item.type, item.referenceId, "item table " + id);
    }
    for (const auto& [id, promotion] : config.bundleConfig->bundlePromotionPopupDataDict) {
        // This reference crosses from the configuration to the shop answer, so renaming a shop
        // item means changing both fixtures.
        refs.Expect(shopItems, promotion.shopItemId, "promotion " + id);
    }
    // Plain pointers, so that one loop can serve both groups while the configuration keeps
    // ownership. Both groups must be present, since the loop follows the pointers unchecked.
    for (const auto* pools :
         {config.itemPoolConfig->characterPools.get(), config.itemPoolConfig->gearPools.get()}) {
        // The pools have the same shape for characters and gear, so the address tells which group
        // this is and with it which table its ids belong to.
        const std::set<std::string>& items =
            pools == config.itemPoolConfig->characterPools.get() ? characters : gear;
        for (const auto& [id, pool] : pools->dict) {
            for (const auto& [rarity, ids] : pool->idsByRarity) {
                // Pool items are grouped under rarity ids, so the group keys are references as
                // well and need their own lookup.
                refs.Expect(rarities, rarity, "pool " + id);
                for (const auto& item : ids) refs.Expect(items, item, "pool " + id);
            }
        }
    }
    for (const auto& [id, settings] : config.bagsConfig->unlockSettings) {
        refs.Check(id == settings.bundleId, "bag settings key " + id);
        refs.Expect(bundles, settings.bundleId, "bag settings");
        // The cost must be there even if unlocking should cost nothing, because readers of the
        // settings follow the pointer.
        refs.Check(settings.unlockCost != nullptr, "bag settings " + id + " cost");
    }
    for (const auto& [id, league] : config.arenasConfig->newLeaguesDefinitionsDict) {
        refs.Check(id == league.leagueId, "league key " + id);
        for (const auto& arena : league.arenaIdsList) refs.Expect(arenas, arena, "league " + id);
        refs.Expect(bundles, league.completionRewardId, "league " + id + " completion");
        // A league has no field for its layout. The layout is found by the league's own id, so
        // adding a league means adding an entry with the same id to the list of layouts.
        refs.Expect(layouts, league.leagueId, "kick layout");
    }
    for (const auto& [id, milestone] : config.arenasConfig->careerMilestonesDefinitionsDict) {
        // Both bag bundles are required here, so an empty id is reported. The milestone's pools
        // may be empty, and the link test covers them.
        refs.Expect(bundles, milestone.freeBagBundleId, "milestone " + id);
        refs.Expect(bundles, milestone.winBagBundleId, "milestone " + id);
        for (const auto& reward : milestone.rewardsList)
            refs.Expect(bundles, reward.bundleId, "career reward");
    }
    for (const auto& [id, mission] : config.missionConfig->missionModels) {
        refs.Check(id == mission.id, "mission key " + id);
        // A mission can't leave its recurrence or its premium bundle empty, because the lookups
        // run without a test for empty.
        refs.Expect(recurrences, mission.recurrentData, "mission " + id);
        refs.Expect(bundles, mission.premiumBundleId, "mission " + id + " premium");
        for (const auto& [number, task] : mission.taskDictionary) {
            // Tasks are keyed by number, and each repeats its number inside. The two must match
            // for the same reason as the ids do.
            refs.Check(number == task.number, "task key of " + id);
            refs.Check(task.prototype != nullptr, "task prototype of " + id);
            // A task may go without a bundle of its own. The guard is needed because Expect would
            // report the empty id as dangling.
            if (!task.rewardBundle.empty()) refs.Expect(bundles, task.rewardBundle, "task of " + id);
        }
        for (const auto& [filter, rewards] : mission.rewardLists) {
            for (const auto& reward : rewards) {
                refs.Expect(bundles, reward.bundleId, "mission reward of " + id);
                // Each reward repeats the track it is listed under. If the two disagreed, code
                // going by the list and code going by the reward would treat it differently.
                refs.Check(reward.filter == filter, "reward track of " + id);
            }
        }
    }
    for (const auto& [id, challenge] : config.dailyChallengesConfig->dailyChallenges) {
        // Challenges are held by pointer, unlike the missions above, so each entry must be set
        // before its id can be compared.
        refs.Check(id == challenge->id, "daily challenge key " + id);
        refs.Expect(recurrences, challenge->recurrentDataId, "daily challenge " + id);
        for (const auto& tier : challenge->Tiers)
            refs.Expect(bundles, tier.bundleRewardId, "tier " + tier.tierId);
    }
    for (const auto& [number, division] : config.leaderboardConfig->divisionLeaderboardModels) {
        // Division keys are numbers, so they are compared with the record directly and don't go
        // through a set of texts.
        refs.Check(number == division.divisionId, "division key");
        for (const auto& band : division.rewards)
            refs.Expect(bundles, band.rewardBundle, "division " + division.id);
    }
    // The two leaderboard windows are named in the general section, far from the recurrences they
    // refer to. A recurrence that no mission or challenge uses may still be needed here.
    refs.Expect(recurrences, config.generalConfig.divisionLeaderboardRecurrentData, "division window");
    refs.Expect(recurrences, config.generalConfig.globalLeaderboardRecurrentData, "global window");

    // One assertion for the whole walk. On failure PrintToString shows the list with all findings.
    EXPECT_TRUE(refs.Missing().empty()) << ::testing::PrintToString(refs.Missing());
}

// The same round trip as for the configuration, with the written side adjusted first because the
// result type has a key the fixture leaves out.
TEST(ShopFixtureTest, ParsesAndWritesBackTheSameDocument) {
    const auto shop = ReadOk<GetShopResult>(ShopText());
    nlohmann::json written = test_support::Written(shop);
    written.erase("up");  // the stand-in adds the player's profile
    const nlohmann::json fixture = nlohmann::json::parse(ShopText());
    EXPECT_EQ(written, fixture) << nlohmann::json::diff(fixture, written).dump(1);
}

TEST(ShopFixtureTest, ItemsNameConfiguredBundlesAndSections) {
    // The configuration is read as well because prices and contents of shop items are bundles
    // defined there. Sections and permanent items are looked up within the shop answer itself.
    const auto config = ReadOk<PublicGameConfig>(ConfigText());
    const auto shop = ReadOk<GetShopResult>(ShopText());
    const std::set<std::string> bundles = KeysOf(config.bundleConfig->bundleModelsDict);
    std::set<std::string> sections;
    for (const auto& section : shop.shopSections) sections.insert(section.sectionId);
    std::set<std::string> permanent;
    for (const auto& item : shop.permanentShopItems) permanent.insert(item.id);

    References refs;
    // Pointers to the common base let one loop check the four lists. Copying the items into a list
    // of the base type would cut off their derived part, and the test for capped items below would
    // then find none. The pointers stay valid because shop is const and lives until the end of the
    // test.
    std::vector<const BaseShopItemModel*> items;
    for (const auto& item : shop.permanentShopItems) items.push_back(&item);
    for (const auto& item : shop.triggeredShopItems) items.push_back(&item);
    for (const auto& item : shop.scheduledShopItems) items.push_back(&item);
    for (const auto& item : shop.recurrentShopItems) items.push_back(&item);
    for (const BaseShopItemModel* item : items) {
        refs.Expect(bundles, item->bundleId, "shop item " + item->id);
        refs.Check(item->description != nullptr, "shop item " + item->id + " description");
        // Check has noted a missing description by now but doesn't stop the loop, so the pointer
        // is tested again before it is followed.
        if (item->description) refs.Expect(sections, item->description->section, "shop item " + item->id);
        const bool ingame = item->purchaseType == BaseShopItemModel::PurchaseType::Ingame;
        // Works in both directions: an in-game item without a cost bundle is reported, and so is a
        // cost bundle on an item that is bought another way.
        refs.Check(ingame == (item->inGameCostBundle != nullptr), "shop item " + item->id + " price");
        if (item->inGameCostBundle) refs.Expect(bundles, item->inGameCostBundle->id, "price of " + item->id);
        const bool iap = item->purchaseType == BaseShopItemModel::PurchaseType::Iap;
        // The same two-way rule for store products. Taken together, an item that is neither Ingame
        // nor Iap must have neither a cost bundle nor a product.
        refs.Check(iap == (item->sku != nullptr), "shop item " + item->id + " store product");
        // The base has no cap, so the cast picks out the kinds of item that do. A cap of 0 would
        // make an item that can't be bought even once, so the lowest allowed is 1.
        if (dynamic_cast<const CappedShopItemModel*>(item) != nullptr) {
            refs.Check(static_cast<const CappedShopItemModel*>(item)->purchaseCap >= 1, "cap of " + item->id);
        }
    }
    for (const auto& row : shop.outOfGems) {
        // A row covers a range from start to stop, and both may be the same number.
        refs.Check(row.start <= row.stop, "out-of-gems row " + row.id);
        // Looked up among the permanent items only. An item from one of the other three lists
        // would be reported here even though it exists in the shop.
        for (const auto& id : row.normalItems) refs.Expect(permanent, id, "out-of-gems row " + row.id);
        for (const auto& id : row.specialItems) refs.Expect(permanent, id, "out-of-gems row " + row.id);
    }
    EXPECT_TRUE(refs.Missing().empty()) << ::testing::PrintToString(refs.Missing());

    // Capped items with a single purchase and with several, timed items of both kinds, and a rotating section
    // shown in the single mode (which never shows a countdown).
    ASSERT_FALSE(shop.triggeredShopItems.empty());
    ASSERT_FALSE(shop.scheduledShopItems.empty());
    ASSERT_FALSE(shop.recurrentShopItems.empty());
    // Just the first item of each list is looked at, so the order in the fixture matters: the
    // single purchase must lead the triggered items, and a cap above 1 the scheduled ones.
    EXPECT_EQ(shop.triggeredShopItems.front().purchaseCap, 1);
    EXPECT_GT(shop.scheduledShopItems.front().purchaseCap, 1);
    EXPECT_GT(shop.scheduledShopItems.front().endsInSeconds, 0);
    bool singleRotating = false;
    for (const auto& section : shop.shopSections) {
        // Both conditions must hold for the same section. A single section without a refresh next
        // to a rotating one in another mode doesn't count.
        singleRotating = singleRotating ||
                         (section.displayMode == SectionDisplayMode::Single && section.refreshInHours != 0);
    }
    EXPECT_TRUE(singleRotating);
}

// The fixture profile is written against these fixtures: every id it holds must be configured.
TEST(ProfileFixtureTest, NamesOnlyConfiguredIds) {
    // Three documents meet here: the profile holds the ids, and the configuration and the shop
    // answer supply the tables they are checked against.
    const auto config = ReadOk<PublicGameConfig>(ConfigText());
    const auto shop = ReadOk<GetShopResult>(ShopText());
    const auto profile = ReadOk<UserProfile>(ReadRepoFile("content/fixtures/returning_profile.json"));
    ASSERT_NE(profile.gameProfile, nullptr);
    const GameProfile& game = *profile.gameProfile;

    const std::set<std::string> currencies = KeysOf(config.currenciesConfig->dict);
    const std::set<std::string> characters = KeysOf(config.charactersConfig->characterModelsDict);
    const std::set<std::string> gear = KeysOf(config.gearConfig->gearModelsDict);
    const std::set<std::string> bundles = KeysOf(config.bundleConfig->bundleModelsDict);
    const std::set<std::string> leagues = KeysOf(config.arenasConfig->newLeaguesDefinitionsDict);
    const std::set<std::string> missions = KeysOf(config.missionConfig->missionModels);
    const std::set<std::string> challenges = KeysOf(config.dailyChallengesConfig->dailyChallenges);
    // The profile records claimed rewards by reward id, so this set is built from rewardId across
    // all milestones. The bundles behind the rewards are a different set of ids.
    std::set<std::string> careerRewards;
    for (const auto& [id, milestone] : config.arenasConfig->careerMilestonesDefinitionsDict) {
        for (const auto& reward : milestone.rewardsList) careerRewards.insert(reward.rewardId);
    }
    std::set<std::string> shopItems;
    for (const auto& item : shop.permanentShopItems) shopItems.insert(item.id);
    for (const auto& item : shop.triggeredShopItems) shopItems.insert(item.id);
    for (const auto& item : shop.scheduledShopItems) shopItems.insert(item.id);
    for (const auto& item : shop.recurrentShopItems) shopItems.insert(item.id);
    std::set<std::string> sections;
    for (const auto& section : shop.shopSections) sections.insert(section.sectionId);

    References refs;
    // In the saves kept as dictionaries the key is the id under test. The values, such as balances
    // and levels, play no part here.
    for (const auto& [id, value] : game.inventoryProfile.currenciesDict)
        refs.Expect(currencies, id, "inventory");
    for (const auto& [id, save] : game.charactersProfile.charactersDict)
        refs.Expect(characters, id, "characters");
    for (const auto& [id, save] : game.gearProfile.gearDict) refs.Expect(gear, id, "gear");
    for (const auto& slot : game.loadoutProfile.loadouts) {
        // A slot may come without a loadout. That is accepted, and skipping it keeps the next
        // lines from following a null pointer.
        if (!slot.loadoutModel) continue;
        refs.Expect(characters, slot.loadoutModel->characterId, "loadout");
        // Shoe and ball ids are both looked up in the one gear table, as gear of all types shares
        // a dictionary.
        refs.Expect(gear, slot.loadoutModel->shoeId, "loadout");
        refs.Expect(gear, slot.loadoutModel->ballId, "loadout");
    }
    for (const auto& bag : game.bagsProfile.freeBags) refs.Expect(bundles, bag.bundleId, "free bag");
    for (const auto& [slot, bag] : game.bagsProfile.bags) refs.Expect(bundles, bag.bundleId, "bag slot");
    for (const auto& reward : game.arenaProfile.claimedRewards)
        refs.Expect(careerRewards, reward, "career reward");
    for (const auto& [id, save] : game.leagueProfile.leagueProgressDict) refs.Expect(leagues, id, "league");
    for (const auto& mission : game.missionsProfile.activeMissionsList) {
        // A saved mission carries its model as a nested record. The instance id names the player's
        // copy in the messages, and the model's id is what must exist in the configuration. The
        // model is tested again before use, since Check only takes a note.
        refs.Check(mission.model != nullptr, "mission " + mission.instanceId + " model");
        if (mission.model) refs.Expect(missions, mission.model->id, "mission " + mission.instanceId);
    }
    for (const auto& [id, plays] : game.dailyChallengesProfile.Plays)
        refs.Expect(challenges, id, "daily challenge");
    for (const auto& [id, save] : game.shopProfile.shopItemsSaveDict) refs.Expect(shopItems, id, "shop save");
    // Rotating sections keep their own item saves, one level deeper. Both levels are checked: the
    // section against the shop's sections, and its items against the items of all four lists.
    for (const auto& [id, section] : game.shopProfile.recurrentShopSectionSavesDict) {
        refs.Expect(sections, id, "rotating section");
        for (const auto& [item, save] : section.shopItemsSaveDict)
            refs.Expect(shopItems, item, "section " + id);
    }
    // The division is a number, as are the keys of that dictionary, so the lookup is made on the
    // map itself and the number is turned into text just for the message.
    refs.Check(
        config.leaderboardConfig->divisionLeaderboardModels.contains(game.leaderboardProfile.divisionId),
        "division " + std::to_string(game.leaderboardProfile.divisionId));
    EXPECT_TRUE(refs.Missing().empty()) << ::testing::PrintToString(refs.Missing());
}

}  // namespace
