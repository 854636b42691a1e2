#include <gtest/gtest.h>

#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HelpersTestSupport.h"
#include "frame/sheets/CSVData.h"
#include "online/AzureEconomyTest.h"
#include "online/BasicValues.h"
#include "online/EconomyExtensions.h"
#include "online/EconomyMeta.h"
#include "online/IOnlineCaches.h"
#include "online/PaypalLoginBehavior.h"  // no .cpp of its own: built here
#include "online/TaskExceptionHelper.h"
#include "online/json/Json.h"

using namespace helperstest;

namespace {

// A column left out of the list is never set on the row, which is how the tests produce a missing
// cell.
CSVData Row(std::initializer_list<std::pair<const char*, const char*>> cells) {
    CSVData row;
    for (const auto& [column, text] : cells) row.Set(column, text);
    return row;
}

class FakeCaches : public IOnlineCaches {
public:
    std::shared_ptr<const Online::Server::Models::UserProfile> UserProfile() const override {
        return profile;
    }
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> GameConfig() const override {
        return nullptr;
    }
    // Null until a test assigns it, so one fake covers both the missing and the loaded profile. It
    // is non-const here, so the test can edit the profile that the getter exposes as const.
    std::shared_ptr<Online::Server::Models::UserProfile> profile;
};

}  // namespace

TEST(EconomyAssets, TestTableKeepsTheFirstRowOfAnIdAndRoundTrips) {
    AzureEconomyTest table;
    table.ParseData({Row({{"Column_ID", "A"}, {"Value_1", "1"}, {"Value_2", "x"}}),
                     Row({{"Column_ID", "B"}, {"Value_1", "2"}}),
                     Row({{"Column_ID", "A"}, {"Value_1", "3"}, {"Value_2", "y"}})});
    ASSERT_EQ(table.economyEntries.size(), 2u);
    EXPECT_EQ(table.economyEntries.at("A").value1, "1") << "the first A wins";
    EXPECT_EQ(table.economyEntries.at("A").value2, "x");
    EXPECT_EQ(table.economyEntries.at("B").value2, "") << "a missing column reads as empty";

    // Calling through the base reference checks that the asset interface writes the derived
    // table's own fields.
    const AzureEconomyDataAsset& asAsset = table;
    const std::string text = asAsset.Serialize();
    // The id appears both as map key and as entry_id, and B's missing second value is written as
    // an empty string, not dropped.
    EXPECT_EQ(text, R"({"economyEntries":{"A":{"entry_id":"A","value1":"1","value2":"x"},)"
                    R"("B":{"entry_id":"B","value1":"2","value2":""}}})");
    AzureEconomyTest back;
    ASSERT_TRUE(json::Read(text, back));
    EXPECT_EQ(back.economyEntries, table.economyEntries);
    EXPECT_EQ(back.Serialize(), text);
}

TEST(EconomyAssets, BasicValuesReadTheFirstRow) {
    BasicValues values;
    // The blanks around 7 are tolerated, and the 9 in the second row is ignored.
    values.ParseData({Row({{"AdCount", " 7 "}}), Row({{"AdCount", "9"}})});
    EXPECT_EQ(values.ad_count, 7);
    values.ParseData({});
    EXPECT_EQ(values.ad_count, 7) << "no row leaves the value";
    // A word, a fraction, an empty cell and a number above 2147483647 must each throw before
    // ad_count is assigned, so the 7 parsed earlier survives.
    for (const char* broken : {"seven", "7.5", "", "99999999999"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(values.ParseData({Row({{"AdCount", broken}})}), std::invalid_argument);
        EXPECT_EQ(values.ad_count, 7) << "a broken sheet loses nothing";
    }

    const AzureEconomyDataAsset& asAsset = values;
    EXPECT_EQ(asAsset.Serialize(), R"({"ad_count":7})");
    BasicValues back;
    ASSERT_TRUE(json::Read(R"({"ad_count":-3})", back));
    EXPECT_EQ(back.ad_count, -3);
    EXPECT_EQ(back.Serialize(), R"({"ad_count":-3})");
}

TEST(EconomyAssets, EconomyMetaRoundTrips) {
    EconomyMeta meta;
    // The value needs more than 32 bits, so a narrowing anywhere on the way to JSON and back would
    // fail the comparisons.
    meta.last_update = 1'740'000'000'123;
    const AzureEconomyMetaScriptable& asAsset = meta;
    EXPECT_EQ(asAsset.Serialize(), R"({"last_update":1740000000123})");
    EconomyMeta back;
    ASSERT_TRUE(json::Read(meta.Serialize(), back));
    EXPECT_EQ(back.last_update, meta.last_update);
}

TEST(EconomyExtensions, WhatThePlayerLacks) {
    // These two checks must run before SetInstance, since they depend on no cache being installed.
    EXPECT_EQ(EconomyExtensions::GetCurrency("Currency_Gold"), 0) << "no caches: nothing held";
    EXPECT_EQ(EconomyExtensions::GoldNeeded(500), 500);

    FakeCaches caches;
    // The instance points at a local object, so it has to be cleared before this test returns.
    IOnlineCaches::SetInstance(&caches);
    EXPECT_EQ(EconomyExtensions::GoldNeeded(500), 500) << "no profile yet";
    caches.profile = std::make_shared<Online::Server::Models::UserProfile>();
    caches.profile->gameProfile = std::make_shared<GameProfile>();
    caches.profile->gameProfile->inventoryProfile =
        Inventory({{"Currency_Gold", 120}, {"Currency_Gems", 40}, {"Currency_Tournament_Ticket", -2}});

    struct Case {
        const char* name;
        const char* currency;
        std::int32_t required;
        std::int32_t needed;
    };
    // Need is the requirement minus the holding, kept between 0 and the int32 maximum. With 120
    // gold, 500 gives 380 and 100 gives 0. With -2 tickets, 1 gives 1 + 2 = 3, while the int32
    // maximum plus 2 would overflow and stays at the maximum.
    const Case cases[] = {
        {"some gold missing", "Currency_Gold", 500, 380},
        {"exactly enough", "Currency_Gold", 120, 0},
        {"more than enough", "Currency_Gold", 100, 0},
        {"nothing required", "Currency_Gems", 0, 0},
        {"a negative requirement", "Currency_Gems", -10, 0},
        {"not held", "Currency_Stars", 3, 3},
        {"a debt adds to the need", "Currency_Tournament_Ticket", 1, 3},
        {"a need past int32 stops at its end", "Currency_Tournament_Ticket",
         std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EconomyExtensions::CurrencyNeeded(c.currency, c.required), c.needed);
    }
    EXPECT_EQ(EconomyExtensions::GetCurrency("Currency_Gems"), 40);
    EXPECT_EQ(EconomyExtensions::GetCurrency("Currency_Stars"), 0);
    EXPECT_EQ(EconomyExtensions::GoldNeeded(600), 480);
    EXPECT_EQ(EconomyExtensions::GemsNeeded(50), 10);
    // Replacing the inventory changes the next answer from 380 to 0, so the lookup must read the
    // current profile on each call.
    caches.profile->gameProfile->inventoryProfile = Inventory({{"Currency_Gold", 600}});
    EXPECT_EQ(EconomyExtensions::GoldNeeded(500), 0);
    // EXPECT failures do not leave the test, so this reset is still reached after a failed check.
    IOnlineCaches::SetInstance(nullptr);
}

TEST(TaskExceptionHelper, AcceptsAnyFailureAndNone) {
    // A null exception_ptr must not be rethrown, so the helper has to deal with it first.
    EXPECT_NO_THROW(TaskExceptionHelper::PrintTaskException(nullptr));
    std::exception_ptr nested;
    try {
        try {
            throw std::runtime_error("inner");
        } catch (...) {
            // Must be thrown inside the handler: it captures the exception being handled, so outer
            // carries inner.
            std::throw_with_nested(std::logic_error("outer"));
        }
    } catch (...) {
        nested = std::current_exception();
    }
    EXPECT_NO_THROW(TaskExceptionHelper::PrintTaskException(nested));
    // An int does not derive from std::exception and has no message to read, so a handler for
    // std::exception alone would let it through.
    EXPECT_NO_THROW(TaskExceptionHelper::PrintTaskException(std::make_exception_ptr(42)));
}
