/*
 * Checks the static helpers that answer questions about profile, reward, leaderboard, message and
 * shop records. A helper takes pointers to plain records, some also a configuration, and gives
 * back an id, a pointer, a list, a flag or a label, or sorts in place. Several tests walk a table
 * of cases named through SCOPED_TRACE, and null arguments are expected to give a default answer;
 * the none-currency lookup is the exception and throws. Expected ids and point limits come from
 * the configuration built by MakeConfig, so a change there has to be matched here. The short form
 * of the generic-currency check reads shared state, the IOnlineCaches instance, which its test
 * sets and clears again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HelpersTestSupport.h"
#include "online/IOnlineCaches.h"
#include "online/ProfileHelpers/ArenaProfileExtensions.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/LeaderboardEntriesResultExtensions.h"
#include "online/ProfileHelpers/LeagueProfileExtensions.h"
#include "online/ProfileHelpers/MessageExtensions.h"
#include "online/ProfileHelpers/ShopItemModelExtensions.h"
#include "online/models/InboxRecords.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/RequestRecords.h"

using namespace helperstest;

namespace {

// Serves as a currency amount that a sum must not pass and as the ends of the widest range.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Current and highest points are separate arguments so that a case can let them differ, as
// Arena(0, 30) does. Leaving out the last argument means that no reward has been claimed.
ArenaProfile Arena(std::int64_t points, std::int64_t maxPoints, std::vector<std::string> claimed = {}) {
    ArenaProfile profile;
    profile.careerPoints = points;
    profile.maxCareerPoints = maxPoints;
    profile.claimedRewards = std::move(claimed);
    return profile;
}

// Each inner list becomes one reward item: {{a}, {b}} is two items with one currency each, {{a,
// b}} is one item with two, and {{}} is one item with none.
CurrencyRewards Rewards(std::vector<std::vector<CurrencyValue>> items) {
    CurrencyRewards rewards;
    // The list came in by value, so the inner vectors can be moved out without touching anything
    // of the caller's.
    for (auto& values : items)
        rewards.currencyRewards.push_back(CurrencyRewardItem{"bundle", std::move(values)});
    return rewards;
}

// Hands out whatever the test puts in the two public pointers. Both start as null, which means
// caches that hold nothing yet.
class FakeCaches : public IOnlineCaches {
public:
    // The model types are written with their full names because inside this class the bare name
    // UserProfile means this method.
    std::shared_ptr<const Online::Server::Models::UserProfile> UserProfile() const override {
        return profile;
    }
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> GameConfig() const override {
        return config;
    }
    std::shared_ptr<const Online::Server::Models::UserProfile> profile;
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> config;
};

}  // namespace

// The gem and ticket ids come back even for a null table, so they are fixed and not looked up. The
// none-currency is found by its type, so its id depends on the table.
TEST(CurrenciesConfigExtensions, FixedIdsAndTheNoneCurrency) {
    const auto config = MakeConfig();
    EXPECT_EQ(CurrenciesConfigExtensions::GetGoldCurrencyId(config->currenciesConfig.get()), "Currency_Gold");
    EXPECT_EQ(CurrenciesConfigExtensions::GetGemCurrencyId(nullptr), "Currency_Gems");
    EXPECT_EQ(CurrenciesConfigExtensions::GetTournamentTicketId(nullptr), "Currency_Tournament_Ticket");
    EXPECT_EQ(CurrenciesConfigExtensions::GetCurrencyNoneId(config->currenciesConfig.get()), "Currency_None");

    // Nothing_B goes in before Nothing_A, so a table sorted by key would give Nothing_A and fail
    // here.
    CurrenciesConfig twoNones;
    twoNones.dict.insert_or_assign("Currency_Gold", CurrencyType::Generic);
    twoNones.dict.insert_or_assign("Nothing_B", CurrencyType::None);
    twoNones.dict.insert_or_assign("Nothing_A", CurrencyType::None);
    EXPECT_EQ(CurrenciesConfigExtensions::GetCurrencyNoneId(&twoNones), "Nothing_B")
        << "the first in table order";

    CurrenciesConfig noNone;
    noNone.dict.insert_or_assign("Currency_Gold", CurrencyType::Generic);
    // A table without a none-currency and a missing table have to end in the same exception with
    // the same text.
    const CurrenciesConfig* brokenConfigs[] = {&noNone, nullptr};
    for (const CurrenciesConfig* broken : brokenConfigs) {
        // Written out instead of using EXPECT_THROW because the message is compared too. A normal
        // return runs into ADD_FAILURE, and an exception of another type passes the catch and
        // fails the test.
        try {
            CurrenciesConfigExtensions::GetCurrencyNoneId(broken);
            ADD_FAILURE() << "no none-currency must not give an id";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Could not get id for CurrencyType.None");
        }
    }
}

// The cases on both sides of a limit show that a step owns its lower bound: 49 is still Career_1
// and 50 is already Career_2, just as 149 and 150 part Career_2 from Career_3.
TEST(ArenaProfileExtensions, CurrentCareerStep) {
    const auto config = MakeConfig();
    struct Case {
        std::int64_t points;
        const char* careerId;
    };
    const Case cases[] = {
        {0, "Career_1"},   {49, "Career_1"},  {50, "Career_2"},
        {149, "Career_2"}, {150, "Career_3"}, {1'000'000'000'000, "Career_3"},
        {-5, "Career_3"},  // below every step: the last one, as for points past every bounded step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Current and highest points are equal here, so this table does not tell which of the two
        // decides the step.
        const ArenaProfile profile = Arena(c.points, c.points);
        EXPECT_EQ(ArenaProfileExtensions::GetCurrentCareerId(&profile, config.get()), c.careerId);
    }
    EXPECT_EQ(ArenaProfileExtensions::GetCurrentCareerId(nullptr, config.get()), "Career_1")
        << "no profile: 0 points";

    // Points above every bounded step and no open-ended step: the last step by order.
    PublicGameConfig bounded = *config;
    // Copying the configuration copies only the pointer to its arenas part. Without an
    // ArenasConfig of its own, the erase below would change config as well.
    bounded.arenasConfig = std::make_shared<ArenasConfig>(*config->arenasConfig);
    bounded.arenasConfig->careerMilestonesDefinitionsDict.erase("Career_3");
    const ArenaProfile far = Arena(500, 500);
    EXPECT_EQ(ArenaProfileExtensions::GetCurrentCareerId(&far, &bounded), "Career_2");
    // A first step of 0 to 0 has no upper bound and takes every player.
    bounded.arenasConfig->careerMilestonesDefinitionsDict.at("Career_1").maxPoints = 0;
    // The same 500 points gave Career_2 a moment ago. A step without an upper bound therefore wins
    // before the fallback to the last step is reached.
    EXPECT_EQ(ArenaProfileExtensions::GetCurrentCareerId(&far, &bounded), "Career_1");

    // With no steps, or with no configuration, the result is an empty id and not an exception.
    PublicGameConfig none = *config;
    none.arenasConfig = std::make_shared<ArenasConfig>();
    EXPECT_EQ(ArenaProfileExtensions::GetCurrentCareerId(&far, &none), "");
    EXPECT_EQ(ArenaProfileExtensions::GetCurrentCareerId(&far, nullptr), "");
}

TEST(ArenaProfileExtensions, ClaimingCareerRewards) {
    const auto config = MakeConfig();
    const ArenasConfig* arenas = config->arenasConfig.get();
    const CareerReward* r30 = ArenaProfileExtensions::GetCareerReward("R30", arenas);
    ASSERT_NE(r30, nullptr);
    EXPECT_EQ(r30->points, 30);
    const CareerReward* found = nullptr;
    EXPECT_TRUE(ArenaProfileExtensions::TryGetCareerReward(arenas, "R200", found));
    EXPECT_EQ(found->rewardId, "R200");
    // A failed lookup also has to reset its output. found still points at R200 from the call
    // before, so a helper that left it alone would fail the next check.
    EXPECT_FALSE(ArenaProfileExtensions::TryGetCareerReward(arenas, "R999", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ArenaProfileExtensions::GetCareerReward("R30", nullptr), nullptr);

    struct Case {
        const char* name;
        ArenaProfile profile;
        const char* rewardId;
        bool canClaim;
        bool claimed;
    };
    // R30 needs 30 points: a highest value of 30 is enough and 29 is not, and the current points
    // of 0 in the first case do not matter. An id that the configuration lacks counts as claimed,
    // so R999 is both not claimable and claimed.
    const Case cases[] = {
        {"reached by the highest points, not the current ones", Arena(0, 30), "R30", true, false},
        {"not reached", Arena(29, 29), "R30", false, false},
        {"already claimed", Arena(100, 100, {"R10", "R30"}), "R30", false, true},
        {"claimed ids are compared exactly", Arena(100, 100, {"r30"}), "R30", true, false},
        {"unknown reward", Arena(1000, 1000), "R999", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArenaProfileExtensions::CanClaim(&c.profile, c.rewardId, config.get()), c.canClaim);
        EXPECT_EQ(ArenaProfileExtensions::IsRewardClaimed(&c.profile, c.rewardId, config.get()), c.claimed);
    }
    // These overloads take the reward itself instead of its id. Without a profile it can't be
    // claimed and doesn't count as claimed either, unlike an unknown id above.
    EXPECT_FALSE(ArenaProfileExtensions::CanClaim(nullptr, r30));
    EXPECT_FALSE(ArenaProfileExtensions::IsRewardClaimed(nullptr, r30));
    const ArenaProfile rich = Arena(1000, 1000);
    EXPECT_FALSE(ArenaProfileExtensions::CanClaim(&rich, "R30", nullptr)) << "no configuration: no reward";
}

// Both bags carry the guid g-1. Slot 2 is inserted before slot 0, so getting Slot2 back shows that
// insertion order decides, not the slot number.
TEST(BagsProfileExtensions, BagsBySlotOrder) {
    BagsProfile bags;
    BagModel first;
    first.guid = "g-1";
    first.bundleId = "Slot2";
    BagModel second;
    second.guid = "g-1";
    second.bundleId = "Slot0";
    bags.bags.insert_or_assign(2, first);
    bags.bags.insert_or_assign(0, second);
    const BagModel* found = BagsProfileExtensions::GetBagModel(&bags, "g-1");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->bundleId, "Slot2") << "the first in the map's order";
    EXPECT_EQ(BagsProfileExtensions::GetBagModel(&bags, "g-2"), nullptr);
    EXPECT_EQ(BagsProfileExtensions::GetBagModel(nullptr, "g-1"), nullptr);
}

TEST(BagsProfileExtensions, TotalsOfRewardLists) {
    const CurrencyRewards twice = Rewards({{Cv("Currency_Gold", 10)}, {Cv("Currency_Gold", 10)}});
    auto totals = BagsProfileExtensions::GetTotalCurrencies(&twice);
    ASSERT_TRUE(totals.has_value());
    ASSERT_EQ(totals->size(), 1u);
    EXPECT_EQ((*totals)[0].id, "Currency_Gold");
    EXPECT_EQ((*totals)[0].value, 20);

    // Shard_Kim adds up to 3 + 2 = 5 and comes first because it is met first; gold stays at 5.
    // Gems would be 1 + 2147483647, one past the int32 range, so the sum has to be held at the
    // limit instead of wrapping to a negative amount.
    const CurrencyRewards mixed = Rewards({{Cv("Shard_Kim", 3), Cv("Currency_Gold", 5)},
                                           {Cv("Currency_Gems", 1), Cv("Shard_Kim", 2)},
                                           {},
                                           {Cv("Currency_Gems", kMax)}});
    totals = BagsProfileExtensions::GetTotalCurrencies(&mixed);
    ASSERT_EQ(totals->size(), 3u);
    EXPECT_EQ((*totals)[0].id, "Shard_Kim");
    EXPECT_EQ((*totals)[0].value, 5);
    EXPECT_EQ((*totals)[1].id, "Currency_Gold");
    EXPECT_EQ((*totals)[2].id, "Currency_Gems");
    EXPECT_EQ((*totals)[2].value, kMax) << "the sum stops at int32's end";
    // The count is neither the number of items, four, nor the number of amounts, five.
    EXPECT_EQ(BagsProfileExtensions::Count(&mixed), 3);

    const CurrencyRewards none;
    EXPECT_FALSE(BagsProfileExtensions::GetTotalCurrencies(&none).has_value());
    EXPECT_FALSE(BagsProfileExtensions::GetTotalCurrencies(nullptr).has_value());
    EXPECT_EQ(BagsProfileExtensions::Count(&none), 0);
    // An item without currencies is still an item: the result has a value, an empty list, while a
    // list without items gives no value at all.
    const CurrencyRewards emptyItem = Rewards({{}});
    EXPECT_TRUE(BagsProfileExtensions::GetTotalCurrencies(&emptyItem)->empty());
}

TEST(BagsProfileExtensions, OnlyGenericCurrencies) {
    const auto config = MakeConfig();
    struct Case {
        const char* name;
        CurrencyRewards rewards;
        bool generic;
    };
    // One shard amount is enough to make the answer false, even next to gold. The check looks for
    // known shard currencies and not for known generic ones, which is why an unknown id such as
    // Currency_Stars passes. A list without items is false, although nothing in it is a shard.
    const Case cases[] = {
        {"gold and gems", Rewards({{Cv("Currency_Gold", 1)}, {Cv("Currency_Gems", 2)}}), true},
        {"a character's shards", Rewards({{Cv("Currency_Gold", 1)}, {Cv("Shard_Kim", 2)}}), false},
        {"a gear item's shards", Rewards({{Cv("Shard_Ball", 2)}}), false},
        // The starter ball is paid in the none-currency, which therefore counts as a gear currency.
        {"the none-currency of starter gear", Rewards({{Cv("Currency_None", 1)}}), false},
        {"a currency the configuration does not know", Rewards({{Cv("Currency_Stars", 1)}}), true},
        {"no reward item", CurrencyRewards{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BagsProfileExtensions::ContainsOnlyGenericCurrencies(&c.rewards, config.get()), c.generic);
    }
    EXPECT_FALSE(BagsProfileExtensions::ContainsOnlyGenericCurrencies(nullptr, config.get()));

    // The short form reads the cached configuration.
    const CurrencyRewards shards = Rewards({{Cv("Shard_Kim", 2)}});
    // Without an instance there is no configuration that ties Shard_Kim to a character. This line
    // relies on no earlier test having left an instance behind.
    EXPECT_TRUE(BagsProfileExtensions::ContainsOnlyGenericCurrencies(&shards))
        << "no caches: nothing is a shard";
    FakeCaches caches;
    caches.config = config;
    IOnlineCaches::SetInstance(&caches);
    EXPECT_FALSE(BagsProfileExtensions::ContainsOnlyGenericCurrencies(&shards));
    // caches is a local whose address was handed over, so the instance is cleared before the
    // object goes out of scope; later readers would otherwise follow a dangling pointer.
    IOnlineCaches::SetInstance(nullptr);
}

TEST(LeaderboardEntriesResultExtensions, SortingByScore) {
    LeaderboardEntriesResult result;
    const std::int64_t scores[] = {5, 9'000'000'000, -3, 5, 7};
    for (std::size_t i = 0; i < std::size(scores); ++i) {
        LeaderboardEntry entry;
        entry.id = std::to_string(i);
        entry.score = scores[i];
        result.entries.push_back(entry);
    }
    // Ids are the starting positions, so the joined text shows the whole order at once.
    const auto ids = [&] {
        std::string text;
        for (const auto& e : result.entries) text += e.id;
        return text;
    };
    LeaderboardEntriesResultExtensions::SortByScoreDescending(&result);
    // By id the scores are 5, 9000000000, -3, 5 and 7. Descending gives 1, 4, 0, 3, 2, with 0
    // before 3 because they tie at 5.
    EXPECT_EQ(ids(), "14032") << "64-bit scores; equal scores keep their order";
    LeaderboardEntriesResultExtensions::SortByScoreAscending(&result);
    // Sorting again must keep 0 before 3. Merely reversing the descending list would give 23041.
    EXPECT_EQ(ids(), "20341");
    LeaderboardEntriesResultExtensions::SortByScoreDescending(nullptr);
    LeaderboardEntriesResult single;
    single.entries.resize(1);
    LeaderboardEntriesResultExtensions::SortByScoreAscending(&single);
    EXPECT_EQ(single.entries.size(), 1u);
}

TEST(LeagueProfileExtensions, RangeContains) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
        std::int32_t value;
        bool inside;
    };
    // Both ends belong to the range and may come in either order: 10 to 5 holds 10, 7 and 5 but
    // not 11, and -kMax to kMax holds 0. The last range spans 4294967294, so a check that
    // subtracted its ends in int32 would overflow.
    const Case cases[] = {
        {10, 5, 7, true}, {10, 5, 10, true}, {10, 5, 5, true},   {10, 5, 11, false},
        {5, 5, 5, true},  {5, 5, 6, false},  {1, 100, 0, false}, {-kMax, kMax, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to) + " " + std::to_string(c.value));
        const ValueRange range{c.from, c.to};
        EXPECT_EQ(LeagueProfileExtensions::Contains(&range, c.value), c.inside);
    }
    EXPECT_FALSE(LeagueProfileExtensions::Contains(nullptr, 0));
}

TEST(MessageExtensions, Attachments) {
    Message message;
    EXPECT_FALSE(MessageExtensions::HasAttachments(&message));
    message.attachments.push_back("Bundle_Gift");
    EXPECT_TRUE(MessageExtensions::HasAttachments(&message));
    EXPECT_FALSE(MessageExtensions::HasAttachments(nullptr));
}

TEST(ShopItemModelExtensions, DebugBuyLabels) {
    // An empty list still makes a bundle, one without items, which is a different case from an
    // item whose cost pointer is null.
    const auto costOf = [](std::vector<BundleItemAmount> items) {
        return std::make_shared<BundleModel>(Bundle(std::move(items)));
    };
    struct Case {
        const char* name;
        BaseShopItemModel::PurchaseType type;
        std::shared_ptr<BundleModel> cost;
        std::shared_ptr<ShopSKU> sku;
        const char* label;
    };
    auto sku = std::make_shared<ShopSKU>();
    sku->dollarValue = 4.99;
    // An in-game label is the amount and the currency id in capitals with Currency_ taken out
    // wherever it occurs, so Currency_Tournament_Currency_Ticket becomes TOURNAMENT_TICKET. An
    // empty bundle and a null one both give 0 NONE. The cast of 9 makes a kind that none of the
    // other cases use, and its label is empty.
    const Case cases[] = {
        {"free", BaseShopItemModel::PurchaseType::Free, nullptr, nullptr, "Free"},
        {"gold", BaseShopItemModel::PurchaseType::Ingame,
         costOf({Item(BundleItemType::Currency, "Currency_Gold", 100)}), nullptr, "100 GOLD"},
        {"gems", BaseShopItemModel::PurchaseType::Ingame,
         costOf({Item(BundleItemType::Currency, "Currency_Gems", 5)}), nullptr, "5 GEMS"},
        {"every Currency_ goes", BaseShopItemModel::PurchaseType::Ingame,
         costOf({Item(BundleItemType::Currency, "Currency_Tournament_Currency_Ticket", 1)}), nullptr,
         "1 TOURNAMENT_TICKET"},
        {"no single cost", BaseShopItemModel::PurchaseType::Ingame, costOf({}), nullptr, "0 NONE"},
        {"no cost bundle", BaseShopItemModel::PurchaseType::Ingame, nullptr, nullptr, "0 NONE"},
        {"ads", BaseShopItemModel::PurchaseType::Ads, nullptr, nullptr, "Watch ad"},
        {"store price", BaseShopItemModel::PurchaseType::Iap, nullptr, sku, "$4.99"},
        {"store item without a price", BaseShopItemModel::PurchaseType::Iap, nullptr, nullptr, ""},
        {"conversion", BaseShopItemModel::PurchaseType::CoinsGemsConversion, nullptr, nullptr, ""},
        {"unknown kind", static_cast<BaseShopItemModel::PurchaseType>(9), nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh item per case keeps the cost or sku of the case before out of the label.
        ShopPermanentItemModel item;
        item.purchaseType = c.type;
        item.inGameCostBundle = c.cost;
        item.sku = c.sku;
        EXPECT_EQ(ShopItemModelExtensions::GetDebugBuyButtonLabel(&item, nullptr), c.label);
    }
    EXPECT_EQ(ShopItemModelExtensions::GetDebugBuyButtonLabel(nullptr, nullptr), "");
}
