/*
 * Checks that currency changes reach listeners as differences, whichever way the inventory was
 * changed, and that amounts, affordability and currency details can be read from it. Ready boots
 * the client and from then on records each OnCurrenciesUpdated event in announced. Tests then
 * change the inventory through a new profile, a real purchase or a deduction in place, and compare
 * the recorded events with the expected ones. Later tests cover a soft reboot and the naming of
 * currencies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "meta/economy/InventoryManager.h"
#include "meta/economy/PurchaseManager.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

using Online::Server::Models::CurrencyType;
using Online::Server::Models::InventoryProfile;
using Online::Server::Models::RarityType;
using Online::Server::Models::UserProfile;
using Difference = std::pair<std::string, std::int32_t>;

// The returning player holds 1,250 gold, 85 gems, a ticket and the shards of Male_Human (14), Fox_Hybrid (6)
// and Ball_Comet (3).
class InventoryTest : public EconomyE2E {
protected:
    // The callback is registered after the menu is reached, so the amounts loaded by the boot are
    // not recorded. A test that needs announced has to call this first.
    void Ready() {
        ReachMenu();
        ASSERT_TRUE(Inventory()->IsReady());
        GlobalCallbacks::OnCurrenciesUpdated.Register(
            GenericVoidDelegate<const std::vector<CurrencyValue>&>::Callback::Keyed(
                &announced, [this](const std::vector<CurrencyValue>& differences) {
                    std::vector<Difference> seen;
                    // The value here is the change and not the new amount: 1,250 gold rising to
                    // 1,300 arrives as 50.
                    for (const CurrencyValue& value : differences) seen.emplace_back(value.id, value.value);
                    // In the inventory's order, which is the server's: compared without it.
                    std::sort(seen.begin(), seen.end());
                    announced.push_back(std::move(seen));
                }));
    }
    // GlobalCallbacks outlives the test and the callback points into this fixture, so it is
    // removed here. This clears the event for all listeners, which is fine only because the client
    // goes down next.
    void TearDown() override {
        GlobalCallbacks::OnCurrenciesUpdated.UnregisterAll();
        EconomyE2E::TearDown();
    }
    static InventoryManager* Inventory() { return InventoryManager::instance(); }
    static std::shared_ptr<AzureSdk> Sdk() { return AzureOnlineManager::instance()->SDK(); }

    // A new profile, as a reply brings one, with the inventory changed.
    static void ReplyWith(const std::function<void(InventoryProfile&)>& change) {
        const std::shared_ptr<UserProfile>& cached = Sdk()->userProfileCache();
        // Copying the profile alone would still share its gameProfile pointer, so that is copied
        // on the next line too. Otherwise the change would edit the cached inventory itself, and
        // old and new would show no difference.
        auto profile = std::make_shared<UserProfile>(*cached);
        profile->gameProfile = std::make_shared<Online::Server::Models::GameProfile>(*cached->gameProfile);
        change(profile->gameProfile->inventoryProfile);
        Sdk()->SetUserProfile(profile);
    }

    // One entry per event, each a list of differences sorted by id.
    std::vector<std::vector<Difference>> announced;
};

struct DifferenceCase {
    std::string name;
    std::function<void(InventoryProfile&)> change;
    // The inner lists must be written in sorted order, Gems before Gold. An empty outer list means
    // no event at all, which is not the same as one event without differences.
    std::vector<std::vector<Difference>> expected;
};

void PrintTo(const DifferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class InventoryDifferenceTest : public InventoryTest, public ::testing::WithParamInterface<DifferenceCase> {};

// Comparing the whole list checks the number of events along with their content, so two changes
// split over two events would fail.
TEST_P(InventoryDifferenceTest, AreAnnouncedOnceWithEveryChange) {
    const DifferenceCase& c = GetParam();
    Ready();
    ReplyWith(c.change);
    EXPECT_EQ(announced, c.expected);
    // Compares addresses: the manager must point at the inventory inside the current profile and
    // not at a copy, or later edits in place would go unseen.
    EXPECT_EQ(Inventory()->InventoryCache().get(), &CachedGame().inventoryProfile) << "the profile's own";
}

// A removed currency counts as a fall to zero (3 shards give -3) and a new one as a rise from zero
// (4 shards give 4).
const DifferenceCase kDifferenceCases[] = {
    {"GoldUpGemsDown",
     [](InventoryProfile& inventory) {
         inventory.currenciesDict["Currency_Gold"].value += 50;
         inventory.currenciesDict["Currency_Gems"].value -= 10;
     },
     {{{"Currency_Gems", -10}, {"Currency_Gold", 50}}}},
    {"ACurrencyRemoved",
     [](InventoryProfile& inventory) { inventory.currenciesDict.erase("Currency_Shard_Ball_Comet"); },
     {{{"Currency_Shard_Ball_Comet", -3}}}},
    {"ACurrencyAdded",
     [](InventoryProfile& inventory) {
         inventory.currenciesDict["Currency_Shard_Knight_Human"] =
             CurrencyValue{"Currency_Shard_Knight_Human", 4};
     },
     {{{"Currency_Shard_Knight_Human", 4}}}},
    {"NoChange", [](InventoryProfile&) {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Changes, InventoryDifferenceTest, ::testing::ValuesIn(kDifferenceCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(InventoryTest, APurchaseReplyWrittenIntoTheSameInventoryIsAnnounced) {
    Ready();
    // The shop's data arrives some time after the menu is up, and the item is looked up in it.
    ASSERT_TRUE(RunUntil([] { return Shop()->GetShopDataCache() != nullptr; }));
    RecordingReveal reveal;
    std::shared_ptr<Online::Server::Models::BaseShopItemModel> item;
    for (const auto& entry : Shop()->GetShopDataCache()->categories.at("Section_Gold"))
        if (entry->id == "ShopItem_Gold_1000") item = entry;
    ASSERT_TRUE(item);
    const std::int32_t gold = Inventory()->GetCurrentAmount("Currency_Gold");
    PurchaseManager::instance()->StartPurchase(item);
    // The current item going back to null marks the end of the purchase, whether it succeeded or
    // not; the checks below tell which.
    ASSERT_TRUE(RunUntil([] { return PurchaseManager::instance()->CurrentPurchasingItem() == nullptr; }));
    ASSERT_EQ(announced.size(), 1u) << "the purchase once; the shop's reload changes nothing";
    // The price is fixed at 50 gems, while the gold is measured from the wallet. Both must be in
    // one event.
    EXPECT_EQ(announced.front(),
              (std::vector<Difference>{{"Currency_Gems", -50},
                                       {"Currency_Gold", CachedAmount("Currency_Gold") - gold}}));
    EXPECT_GT(CachedAmount("Currency_Gold"), gold);
    // 85 - 50 = 35.
    EXPECT_EQ(Inventory()->GetCurrentAmount("Currency_Gems"), 35);
}

// Nothing is announced for a deduction made directly in the cached inventory, but reads show it at
// once. The next profile holds the same amounts, so it must not be reported as a fresh loss.
TEST_F(InventoryTest, AFeeTakenInPlaceShowsAtOnceAndIsNotAnnouncedLater) {
    Ready();
    Online::Server::Models::BundleModel fee;
    Online::Server::Models::BundleItemAmount ticket;
    ticket.type = Online::Server::Models::BundleItemType::Currency;
    ticket.referenceId = "Currency_Tournament_Ticket";
    // Both ends of the range are 1, so the fee is exactly the one ticket the player holds:
    // affordable before the deduction, not after it.
    ticket.amount =
        std::make_shared<Online::Server::Models::ValueRange>(Online::Server::Models::ValueRange{1, 1});
    fee.items.push_back(ticket);
    EXPECT_TRUE(Inventory()->CanAffordToSpendBundle(&fee));

    InventoryProfileExtensions::DeductCurrency(&CachedGame().inventoryProfile,
                                               CurrencyValue{"Currency_Tournament_Ticket", 1});
    EXPECT_EQ(Inventory()->GetCurrentAmount("Currency_Tournament_Ticket"), 0);
    EXPECT_FALSE(Inventory()->CanAffordToSpendBundle(&fee));
    // The server's next profile agrees.
    ReplyWith([](InventoryProfile&) {});
    EXPECT_TRUE(announced.empty());
}

TEST_F(InventoryTest, ASoftRebootMakesItNotReadyUntilTheNextProfile) {
    Ready();
    GlobalCallbacks::OnRebootGame.NotifyAction();
    // Accepts either outcome of the reboot, a manager that is gone or one that is not ready.
    // instance is called only if exists says there is one.
    EXPECT_FALSE(InventoryManager::exists() && InventoryManager::instance()->IsReady());
    // The menu alone would not prove a restart, so a second boot has to be counted as well.
    ASSERT_TRUE(RunUntil([&] { return bootBuilds >= 2 && AtMenu(); }));
    ASSERT_TRUE(Inventory()->IsReady());
    EXPECT_EQ(Inventory()->GetCurrentAmount("Currency_Gold"), 1250);
}

// What a currency id is and how it is named.
struct DetailsCase {
    std::string currency;
    CurrencyType type;
    RarityType rarity;
    // For a shard this is the character or gear it belongs to; for a plain currency it is the
    // currency id itself.
    std::string itemId;
    std::string displayName;
};

void PrintTo(const DetailsCase& c, std::ostream* os) {
    *os << c.currency;
}

class CurrencyDetailsTest : public InventoryTest, public ::testing::WithParamInterface<DetailsCase> {};

TEST_P(CurrencyDetailsTest, NameTheCurrency) {
    const DetailsCase& c = GetParam();
    Ready();
    const InventoryManager::CurrencyDetails details = Inventory()->GetCurrencyDetails(c.currency);
    EXPECT_EQ(details.currencyType, c.type);
    EXPECT_EQ(details.rarityType, c.rarity);
    EXPECT_EQ(details.itemId, c.itemId);
    EXPECT_EQ(details.displayName, c.displayName);
    // The rarity id is looked up in the loaded config instead of being written into the table.
    // Plain currencies have no such entry and must give an empty one.
    const auto config = AzureOnlineManager::instance()->GameConfig();
    if (c.rarity == RarityType::Character)
        EXPECT_EQ(details.rarityId, config->charactersConfig->characterModelsDict.at(c.itemId).rarityId);
    else if (c.rarity == RarityType::Gear)
        EXPECT_EQ(details.rarityId, config->gearConfig->gearModelsDict.at(c.itemId).rarityId);
    else
        EXPECT_TRUE(details.rarityId.empty());
}

// Has a shard of each kind, as characters and gear are found in different parts of the config. The
// ticket has an empty display name.
const DetailsCase kDetailsCases[] = {
    {"Currency_Gold", CurrencyType::Generic, RarityType::Currency, "Currency_Gold", "Gold"},
    {"Currency_Gems", CurrencyType::Generic, RarityType::Currency, "Currency_Gems", "Gems"},
    {"Currency_Tournament_Ticket", CurrencyType::Generic, RarityType::Currency, "Currency_Tournament_Ticket",
     ""},
    {"Currency_Shard_Male_Human", CurrencyType::ShardCurrency, RarityType::Character, "Male_Human", "Leo"},
    {"Currency_Shard_Ball_Comet", CurrencyType::ShardCurrency, RarityType::Gear, "Ball_Comet", "Comet Ball"},
};

// The currency id serves as the test's name, which works because it has only letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(Currencies, CurrencyDetailsTest, ::testing::ValuesIn(kDetailsCases),
                         [](const auto& info) { return info.param.currency; });

}  // namespace
}  // namespace economy_test
