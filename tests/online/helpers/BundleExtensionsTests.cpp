/*
 * Checks the static helpers of BundleExtensions, which work out what a bundle of rewards or a
 * price amounts to. The tests move from single amounts and ranges to the price of a bundle, then
 * to item tables that have to be resolved through the configuration, and on to totals, guaranteed
 * amounts and rarity names. Most are tables of cases run against the configuration from
 * MakeConfig, with null inputs checked beside them. The last test changes global settings for
 * language and preferences and has to put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "HelpersTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sheets/CSVData.h"
#include "online/ProfileHelpers/BundleExtensions.h"

using namespace helperstest;
using BE = BundleExtensions;

namespace {
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
}  // namespace

// An amount has a single value only when both ends are equal: 5 to 5 reads as 5, while 2 to 8
// reads as 0. A null range counts as zero and not as a range.
TEST(BundleExtensions, RangesAndSingleAmounts) {
    const ValueRange fixed{5, 5};
    const ValueRange ranged{2, 8};
    const ValueRange zero{0, 0};
    EXPECT_EQ(BE::AsInt(&fixed), 5);
    EXPECT_EQ(BE::AsInt(&ranged), 0);
    EXPECT_EQ(BE::AsInt(nullptr), 0);
    EXPECT_TRUE(BE::IsZero(&zero));
    EXPECT_FALSE(BE::IsZero(&fixed));
    EXPECT_TRUE(BE::IsZero(nullptr));
    EXPECT_TRUE(BE::IsRange(&ranged));
    EXPECT_FALSE(BE::IsRange(&fixed));
    EXPECT_FALSE(BE::IsRange(nullptr));

    ValueRange sum{1, 2};
    BE::Add(&sum, ValueRange{10, 20});
    EXPECT_EQ(sum.from, 11);
    EXPECT_EQ(sum.to, 22);
    // Each end is limited on its own: kMax - 1 plus 5 stays at kMax, and kMin + 1 minus 5 stays at
    // kMin. Plain int32 addition would overflow here.
    ValueRange edge{kMax - 1, kMin + 1};
    BE::Add(&edge, ValueRange{5, -5});
    EXPECT_EQ(edge.from, kMax) << "sums stop at the ends of int32";
    EXPECT_EQ(edge.to, kMin);
    BE::Add(nullptr, ValueRange{1, 1});  // nothing to add to

    const CurrencyValue single = BE::GetSingleCurrency(Item(BundleItemType::Currency, "Currency_Gold", 40));
    EXPECT_EQ(single.id, "Currency_Gold");
    EXPECT_EQ(single.value, 40);
    // The amount is left unset on purpose; the value then reads as 0 instead of failing.
    BundleItemAmount noAmount;
    noAmount.referenceId = "Currency_Gems";
    EXPECT_EQ(BE::GetSingleCurrency(noAmount).value, 0);
}

// A bundle is a price only when it holds exactly one item. With none or several, the answer is
// Currency_None with 0, not a sum or the first item. A ranged item keeps its currency id but has
// the value 0, since a range has no single value.
TEST(BundleExtensions, TheCostOfABundleIsItsOnlyItem) {
    struct Case {
        const char* name;
        BundleModel bundle;
        const char* id;
        std::int32_t value;
    };
    const Case cases[] = {
        {"one fixed item", Bundle({Item(BundleItemType::Currency, "Currency_Gems", 30)}), "Currency_Gems",
         30},
        {"one ranged item", Bundle({Item(BundleItemType::Currency, "Currency_Gems", 30, 40)}),
         "Currency_Gems", 0},
        {"no item", Bundle({}), "Currency_None", 0},
        {"two items",
         Bundle({Item(BundleItemType::Currency, "Currency_Gems", 30),
                 Item(BundleItemType::Currency, "Currency_Gold", 5)}),
         "Currency_None", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration may be null here: these prices name their currency directly, so no
        // table has to be looked up.
        const CurrencyValue cost = BE::GetCostBundleCurrencyValue(&c.bundle, nullptr);
        EXPECT_EQ(cost.id, c.id);
        EXPECT_EQ(cost.value, c.value);
    }
    EXPECT_EQ(BE::GetCostBundleCurrencyValue(nullptr, nullptr).id, "Currency_None");
}

// Follows an item through its table and reports whether everything in it is of one kind. The
// resolved type is written even when the answer is false: the mixed table gives false with Rarity,
// and a missing or empty table gives false with the item's own type.
TEST(BundleExtensions, SingleTypeFollowsItemTables) {
    const auto config = MakeConfig();
    struct Case {
        const char* name;
        BundleItemType type;
        const char* id;
        bool single;
        BundleItemType resolved;
    };
    // The last two cases contain cycles. The lookup must end there and answer false, although it
    // has already met a currency and reports that type. A Bundle item is not a single kind by
    // itself, yet it counts as one when it is the only entry of a table.
    const Case cases[] = {
        {"rarity", BundleItemType::Rarity, "Rare", true, BundleItemType::Rarity},
        {"currency", BundleItemType::Currency, "Currency_Gold", true, BundleItemType::Currency},
        {"bundle", BundleItemType::Bundle, "Bag", false, BundleItemType::Bundle},
        {"table of shards", BundleItemType::BundleItem, "Table_Shards", true, BundleItemType::Currency},
        {"unique table of shards", BundleItemType::BundleItemUnique, "Table_Shards", true,
         BundleItemType::Currency},
        {"table of a rarity and a currency", BundleItemType::BundleItem, "Table_Mixed", false,
         BundleItemType::Rarity},
        {"table holding a table of the same kind", BundleItemType::BundleItem, "Table_Nested", true,
         BundleItemType::Currency},
        // The first entry's type is taken as it stands, so a lone bundle entry counts as one kind.
        {"table whose only entry is a bundle", BundleItemType::BundleItem, "Table_FirstBundle", true,
         BundleItemType::Bundle},
        {"unknown table", BundleItemType::BundleItem, "Table_Missing", false, BundleItemType::BundleItem},
        {"empty table", BundleItemType::BundleItemUnique, "Table_Empty", false,
         BundleItemType::BundleItemUnique},
        {"table naming itself", BundleItemType::BundleItem, "Table_Self", false, BundleItemType::Currency},
        {"two tables naming each other", BundleItemType::BundleItem, "Table_A", false,
         BundleItemType::Currency},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BundleItemBase item;
        item.type = c.type;
        item.referenceId = c.id;
        // No case expects Unknown, so a call that leaves this variable untouched is noticed.
        BundleItemType resolved = BundleItemType::Unknown;
        EXPECT_EQ(BE::IsSingleBundleItemType(item, config.get(), resolved), c.single);
        EXPECT_EQ(resolved, c.resolved);
    }

    engine::LogCapture log;
    BundleItemBase unknown;
    unknown.type = BundleItemType::Unknown;
    // Starts with a different type, so the check below proves that Unknown was really written.
    BundleItemType resolved = BundleItemType::Rarity;
    EXPECT_FALSE(BE::IsSingleBundleItemType(unknown, config.get(), resolved));
    EXPECT_EQ(resolved, BundleItemType::Unknown);
    EXPECT_TRUE(log.Contains("Unknown not implemented!"));
    // A number without an enumerator has no name to print, so the log message shows the number
    // itself.
    unknown.type = static_cast<BundleItemType>(7);
    EXPECT_FALSE(BE::IsSingleBundleItemType(unknown, config.get(), resolved));
    EXPECT_TRUE(log.Contains("7 not implemented!"));
    BundleItemBase deep;
    deep.type = BundleItemType::BundleItem;
    // The table is known but leads to an entry of an unknown type; the failure there must come
    // back up to the outer item.
    deep.referenceId = "Table_Unknown";
    EXPECT_FALSE(BE::IsSingleBundleItemType(deep, config.get(), resolved)) << "an unknown type further down";
    BundleItemBase noConfig;
    noConfig.type = BundleItemType::BundleItem;
    noConfig.referenceId = "Table_Shards";
    // The same table resolves to a currency in the cases above. Without a configuration it cannot
    // be looked up, so the answer is false.
    EXPECT_FALSE(BE::IsSingleBundleItemType(noConfig, nullptr, resolved));
}

// Rarities and shards count by their amount, generic currencies by how many different ones there
// are.
TEST(BundleExtensions, TotalItemCount) {
    const auto config = MakeConfig();
    struct Case {
        const char* name;
        BundleModel bundle;
        std::int32_t count;
    };
    // Generic currencies matter only where nothing else is counted: gold beside three rares gives
    // 3, not 4 or 103, while gold alone gives 1. Gold listed twice with gems gives 2. A table
    // counts its amount only when it resolves to one kind, so Table_Shards adds 5 and Table_Mixed
    // nothing. The sum of kMax and 10 stays at kMax.
    const Case cases[] = {
        {"a generic currency and a fixed rarity",
         Bundle(
             {Item(BundleItemType::Currency, "Currency_Gold", 100), Item(BundleItemType::Rarity, "Rare", 3)}),
         3},
        {"a generic currency alone", Bundle({Item(BundleItemType::Currency, "Currency_Gold", 100)}), 1},
        {"distinct generic currencies, one twice",
         Bundle({Item(BundleItemType::Currency, "Currency_Gold", 1),
                 Item(BundleItemType::Currency, "Currency_Gems", 1),
                 Item(BundleItemType::Currency, "Currency_Gold", 2)}),
         2},
        {"the none-currency counts like a generic one",
         Bundle({Item(BundleItemType::Currency, "Currency_None", 9)}), 1},
        {"shards count their amount", Bundle({Item(BundleItemType::Currency, "Shard_Kim", 12)}), 12},
        {"an unknown currency counts its amount",
         Bundle({Item(BundleItemType::Currency, "Currency_Stars", 4)}), 4},
        {"a ranged rarity adds 0", Bundle({Item(BundleItemType::Rarity, "Epic", 1, 2)}), 0},
        {"a table of shards counts its amount", Bundle({Item(BundleItemType::BundleItem, "Table_Shards", 5)}),
         5},
        {"mixed tables and bundles count nothing",
         Bundle({Item(BundleItemType::BundleItem, "Table_Mixed", 5), Item(BundleItemType::Bundle, "Bag", 1)}),
         0},
        {"sums stop at int32's end",
         Bundle(
             {Item(BundleItemType::Rarity, "Rare", kMax), Item(BundleItemType::Currency, "Shard_Kim", 10)}),
         kMax},
        {"empty", Bundle({}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BE::GetTotalItemCount(&c.bundle, config.get()), c.count);
    }
    EXPECT_EQ(BE::GetTotalItemCount(nullptr, config.get()), 0);
    // With the configuration, the same bundle gives 1, as in the case of a generic currency alone.
    // Without it, the currency's type cannot be found and the amount of 100 is counted.
    const BundleModel shards = Bundle({Item(BundleItemType::Currency, "Currency_Gold", 100)});
    EXPECT_EQ(BE::GetTotalItemCount(&shards, nullptr), 100) << "without the table every currency is unknown";
}

// Adds up ranges under a key: the rarity id, or the icon of a shard table.
TEST(BundleExtensions, GuaranteedItemsByRarityAndShardIcon) {
    const auto config = MakeConfig();
    const BundleModel bundle = Bundle({
        Item(BundleItemType::Rarity, "Rare", 1, 2),
        Item(BundleItemType::Currency, "Currency_Gold", 100),
        Item(BundleItemType::BundleItem, "Table_Shards", 10, 20),
        Item(BundleItemType::Rarity, "Rare", 3),
        Item(BundleItemType::BundleItem, "Table_Mixed", 4),         // no shard icon
        Item(BundleItemType::BundleItemUnique, "Table_Shards", 9),  // only plain tables count
        Item(BundleItemType::BundleItem, "Table_Missing", 9),
    });
    // The two Rare items, 1 to 2 and a fixed 3, add up to 4 to 5. The plain shard table gives 10
    // to 20 under its icon. Gold, the mixed table, the unique table and the missing table add no
    // entry, which leaves two keys.
    const auto totals = BE::GetGuaranteedItemCount(&bundle, config.get());
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals.begin()->first, "Rare");
    EXPECT_EQ(totals.at("Rare").from, 4);
    EXPECT_EQ(totals.at("Rare").to, 5);
    EXPECT_EQ(totals.at("icon_shards").from, 10);
    EXPECT_EQ(totals.at("icon_shards").to, 20);
    EXPECT_TRUE(BE::GetGuaranteedItemCount(nullptr, config.get()).empty());
}

// Three spellings of each rarity lead to one text id. The match is case-sensitive, and an id that
// is not known comes back unchanged, including the empty one.
TEST(BundleExtensions, RarityTextIds) {
    struct Case {
        const char* id;
        const char* textId;
    };
    const Case cases[] = {
        {"Common", "RARITY_COMMON"},
        {"Rarity_Common_Gear", "RARITY_COMMON"},
        {"Rarity_Common_Character", "RARITY_COMMON"},
        {"Rare", "RARITY_RARE"},
        {"Rarity_Rare_Gear", "RARITY_RARE"},
        {"Rarity_Rare_Character", "RARITY_RARE"},
        {"Epic", "RARITY_EPIC"},
        {"Rarity_Epic_Gear", "RARITY_EPIC"},
        {"Rarity_Epic_Character", "RARITY_EPIC"},
        {"Legendary", "RARITY_LEGENDARY"},
        {"Rarity_Legendary_Gear", "RARITY_LEGENDARY"},
        {"Rarity_Legendary_Character", "RARITY_LEGENDARY"},
        {"common", "common"},
        {"Mythic", "Mythic"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(BE::GetRarityTextId(c.id), c.textId);
    }
}

TEST(BundleExtensions, RarityNamesAreLocalised) {
    // A known rarity goes through localisation and shows its text id in brackets when there is no
    // text. An unknown one is never looked up, so it has no brackets.
    EXPECT_EQ(BE::GetRarityName("Rare"), "[RARITY_RARE]") << "without texts, as a missing text reads";
    EXPECT_EQ(BE::GetRarityName("Mythic"), "Mythic");

    // The new Guid gives each run its own file, so neither the user's preferences nor a parallel
    // run is touched.
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("freekick-rarity-" + engine::Guid::NewGuid().ToStringN());
    engine::Preferences::SetFilePathForTesting(prefs.string());
    // Set before the manager exists, so that its language does not depend on the machine.
    engine::Device::SetSystemLanguage("en");
    {
        // The inner scope ends the harness before the global settings are put back and the
        // preferences file is removed.
        engine::testing::Harness harness;
        auto* localization =
            engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        CSVData row;
        // In a row, the "Language" column holds the text id, and the column named after a language
        // holds the text in that language.
        row.Set("Language", "RARITY_RARE");
        row.Set(localization->GetCurrentLanguage(), "Rare card");
        localization->ProcessLocaleData({row});
        EXPECT_EQ(BE::GetRarityName("Rarity_Rare_Gear"), "Rare card");
        EXPECT_EQ(BE::GetRarityName("Epic"), "[RARITY_EPIC]");
        EXPECT_EQ(BE::GetRarityName("Mythic"), "Mythic");
    }
    engine::Device::ResetForTesting();
    engine::Preferences::SetFilePathForTesting("");
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that was never written does no
    // harm.
    std::filesystem::remove(prefs, ignored);
}
