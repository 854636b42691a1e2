/*
 * Checks the client-side inventory rules: whether a price can be paid, what a deduction leaves,
 * how two inventories differ and how many shards a character or gear has. Inventories, prices and
 * bundles are built in memory by the shared helpers, and only the shard lookups need a
 * configuration. Two themes recur: a currency that is absent is treated differently from one held
 * at zero, and arithmetic stops at the int32 limits. Null arguments give a plain negative result:
 * false, zero or no value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "HelpersTestSupport.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"

using namespace helperstest;
using IPE = InventoryProfileExtensions;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Order matters: the same entries in another sequence count as different. The size check comes
// first because the loop indexes b by the length of a.
bool SameValues(const std::vector<CurrencyValue>& a, const std::vector<CurrencyValue>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].value != b[i].value) return false;
    return true;
}

// Used only as the failure message, since the comparison above yields a bare bool.
std::string Show(const std::vector<CurrencyValue>& values) {
    std::string text;
    for (const auto& v : values) text += v.id + "=" + std::to_string(v.value) + " ";
    return text;
}

}  // namespace

TEST(InventoryProfileExtensions, AffordingOneCurrency) {
    // Gems are held at zero while tickets are absent, so the cases can tell the two apart.
    const InventoryProfile inventory = Inventory({{"Currency_Gold", 100}, {"Currency_Gems", 0}});
    struct Case {
        const char* name;
        CurrencyValue price;
        bool affordable;
    };
    // Two conditions must hold: the id is present and its value is at least the price. So a price
    // of 0 passes for gems held at 0 but fails for tickets, which have no entry, and -5 passes
    // because 100 is above it.
    const Case cases[] = {
        {"exactly the held amount", Cv("Currency_Gold", 100), true},
        {"one more than held", Cv("Currency_Gold", 101), false},
        {"held at zero, price zero", Cv("Currency_Gems", 0), true},
        {"not held, price zero", Cv("Currency_Tournament_Ticket", 0), false},
        {"negative price asks for nothing", Cv("Currency_Gold", -5), true},
        {"id compared exactly", Cv("currency_gold", 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IPE::CanAffordToSpendCurrency(&inventory, c.price), c.affordable);
    }
    // Without an inventory even a price of zero is refused.
    EXPECT_FALSE(IPE::CanAffordToSpendCurrency(nullptr, Cv("Currency_Gold", 0)));
}

TEST(InventoryProfileExtensions, AnEmptyPriceListIsNotAffordableButAnEmptyBundleIs) {
    const InventoryProfile inventory = Inventory({{"Currency_Gold", 100}, {"Currency_Gems", 10}});
    const std::vector<CurrencyValue> empty;
    const std::vector<CurrencyValue> both{Cv("Currency_Gold", 100), Cv("Currency_Gems", 10)};
    // The gold part alone would pass, 50 against 100, but 11 gems against 10 sinks the whole list.
    const std::vector<CurrencyValue> tooMuch{Cv("Currency_Gold", 50), Cv("Currency_Gems", 11)};
    // A loop that only looks for an unaffordable entry would accept an empty list, so the empty
    // case needs its own refusal. Bundles follow the opposite rule below.
    EXPECT_FALSE(IPE::CanAffordToSpendCurrencies(&inventory, &empty));
    EXPECT_FALSE(IPE::CanAffordToSpendCurrencies(&inventory, nullptr));
    EXPECT_TRUE(IPE::CanAffordToSpendCurrencies(&inventory, &both));
    EXPECT_FALSE(IPE::CanAffordToSpendCurrencies(&inventory, &tooMuch));

    const BundleModel emptyBundle;
    EXPECT_TRUE(IPE::CanAffordToSpendBundle(&inventory, &emptyBundle, nullptr));
    EXPECT_FALSE(IPE::CanAffordToSpendBundle(&inventory, nullptr, nullptr));
    const BundleModel price = Bundle({Item(BundleItemType::Currency, "Currency_Gold", 100)});
    const BundleModel dear = Bundle({Item(BundleItemType::Currency, "Currency_Gold", 100),
                                     Item(BundleItemType::Currency, "Currency_Gems", 11)});
    EXPECT_TRUE(IPE::CanAffordToSpendBundle(&inventory, &price, nullptr));
    EXPECT_FALSE(IPE::CanAffordToSpendBundle(&inventory, &dear, nullptr));
    // A range has no single amount, so it asks for nothing; the currency must still be held.
    const BundleModel ranged = Bundle({Item(BundleItemType::Currency, "Currency_Gold", 500, 900)});
    // No amount is asked for here either, so the refusal comes only from tickets having no entry
    // in the inventory.
    const BundleModel rangedUnheld =
        Bundle({Item(BundleItemType::Currency, "Currency_Tournament_Ticket", 1, 2)});
    EXPECT_TRUE(IPE::CanAffordToSpendBundle(&inventory, &ranged, nullptr));
    EXPECT_FALSE(IPE::CanAffordToSpendBundle(&inventory, &rangedUnheld, nullptr));
}

TEST(InventoryProfileExtensions, DeductingMayGoBelowZeroButNeverWraps) {
    struct Case {
        const char* name;
        std::int32_t held;
        std::int32_t amount;
        std::int32_t left;
    };
    // The exact result is clamped to the int32 range. The lowest value plus 1, less 5, would fall
    // 4 below the range and stays at the lowest; the largest minus 1, plus 5, would pass the top
    // by 4 and stays at the largest. Plain int32 subtraction would overflow in the last three
    // cases, which is undefined behaviour.
    const Case cases[] = {
        {"ordinary", 100, 30, 70},
        {"below zero", 10, 30, -20},
        {"negative amount adds", 10, -5, 15},
        {"stops at the lowest int32", kMin + 1, 5, kMin},
        {"stops at the largest int32", kMax - 1, -5, kMax},
        {"largest amount from the lowest", kMin, kMax, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryProfile inventory = Inventory({{"Currency_Gold", c.held}});
        // True means the currency was found and changed, not that the balance covered it: 10 less
        // 30 also succeeds. Callers that must not overdraw have to check affordability first.
        EXPECT_TRUE(IPE::DeductCurrency(&inventory, Cv("Currency_Gold", c.amount)));
        EXPECT_EQ(inventory.currenciesDict.at("Currency_Gold").value, c.left);
    }
    InventoryProfile inventory = Inventory({{"Currency_Gold", 10}});
    EXPECT_FALSE(IPE::DeductCurrency(&inventory, Cv("Currency_Gems", 1)));
    EXPECT_EQ(inventory.currenciesDict.size(), 1u) << "a missing currency is not added";
    EXPECT_FALSE(IPE::DeductCurrency(nullptr, Cv("Currency_Gold", 1)));
}

TEST(InventoryProfileExtensions, DifferencesListChangesInTheOrderOfBothInventories) {
    struct Case {
        const char* name;
        InventoryProfile before;
        InventoryProfile after;
        std::vector<CurrencyValue> expected;
    };
    // Changes and drops come first in the order of the old inventory, then additions in the order
    // of the new one. In the second case gold gives 80 - 100 = -20, equal gems are skipped, the
    // dropped Shard_Kim gives -3, then Shard_Leo and Shard_Ball follow as inserted, not sorted. In
    // the last case the dropped gems give 0 - kMin, one past kMax, so they stop at kMax.
    const Case cases[] = {
        {"equal", Inventory({{"Currency_Gold", 5}}), Inventory({{"Currency_Gold", 5}}), {}},
        {"changed, dropped, then added",
         Inventory({{"Currency_Gold", 100}, {"Currency_Gems", 7}, {"Shard_Kim", 3}}),
         Inventory({{"Shard_Leo", 2}, {"Currency_Gems", 7}, {"Currency_Gold", 80}, {"Shard_Ball", 1}}),
         {Cv("Currency_Gold", -20), Cv("Shard_Kim", -3), Cv("Shard_Leo", 2), Cv("Shard_Ball", 1)}},
        {"a difference beyond int32 stops at its end",
         Inventory({{"Currency_Gold", -10}, {"Currency_Gems", kMin}}),
         Inventory({{"Currency_Gold", kMax}}),
         {Cv("Currency_Gold", kMax), Cv("Currency_Gems", kMax)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto differences = IPE::GetDifferences(&c.before, &c.after);
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(differences.has_value());
        EXPECT_TRUE(SameValues(*differences, c.expected)) << Show(*differences);
    }
    const InventoryProfile some = Inventory({{"Currency_Gold", 1}});
    // A null side yields no value at all, unlike two equal inventories, which yield an empty list.
    EXPECT_FALSE(IPE::GetDifferences(nullptr, &some).has_value());
    EXPECT_FALSE(IPE::GetDifferences(&some, nullptr).has_value());
}

TEST(InventoryProfileExtensions, HeldAmountsAndShards) {
    // Shard counts take two steps: the save's id finds a model in the configuration, and the
    // model's currency id is looked up in the inventory. Kim leads to Shard_Kim and so to 4.
    const auto config = MakeConfig();
    const InventoryProfile inventory =
        Inventory({{"Currency_Gold", 250}, {"Shard_Kim", 4}, {"Shard_Ball", 2}});
    EXPECT_EQ(IPE::GetAvailableGold(&inventory), 250);
    EXPECT_EQ(IPE::GetAvailableGold(nullptr), 0);
    const InventoryProfile noGold = Inventory({{"Currency_Gems", 3}});
    EXPECT_EQ(IPE::GetAvailableGold(&noGold), 0);

    CharacterSave kim{"Kim", 1};
    CharacterSave leo{"Leo", 1};
    // This id has no entry in the shared configuration, so the lookup stops at the first step.
    CharacterSave ghost{"Ghost", 1};
    EXPECT_EQ(IPE::GetAvailableCharacterShards(&inventory, &kim, config.get()), 4);
    EXPECT_EQ(IPE::GetAvailableCharacterShards(&inventory, &leo, config.get()), 0)
        << "shard currency not held";
    EXPECT_EQ(IPE::GetAvailableCharacterShards(&inventory, &ghost, config.get()), 0) << "no model";
    EXPECT_EQ(IPE::GetAvailableCharacterShards(&inventory, &kim, nullptr), 0) << "no configuration";
    // The gear's shard currency is Shard_Ball, which its own id does not reveal; the 2 can only
    // come through the configuration.
    GearSave comet{"Ball_Comet", 1};
    EXPECT_EQ(IPE::GetAvailableGearShards(&inventory, &comet, config.get()), 2);
    EXPECT_EQ(IPE::GetAvailableGearShards(&inventory, nullptr, config.get()), 0);
}

TEST(InventoryProfileExtensions, BundlesAreNeverDeductedOnTheClient) {
    InventoryProfile inventory = Inventory({{"Currency_Gold", 100}});
    const BundleModel price = Bundle({Item(BundleItemType::Currency, "Currency_Gold", 40)});
    EXPECT_TRUE(IPE::IsCurrencyBundle(&inventory, &price, nullptr));
    const BundleModel rarity = Bundle({Item(BundleItemType::Rarity, "Rare", 1)});
    EXPECT_TRUE(IPE::IsCurrencyBundle(&inventory, &rarity, nullptr)) << "every bundle counts";
    EXPECT_FALSE(IPE::IsCurrencyBundle(&inventory, nullptr, nullptr));
    // The price of 40 is covered by the 100 held, yet the call returns false and the balance
    // stays. False here therefore does not mean the player is short of funds.
    EXPECT_FALSE(IPE::DeductBundle(&inventory, &price, nullptr));
    EXPECT_EQ(inventory.currenciesDict.at("Currency_Gold").value, 100);
}
