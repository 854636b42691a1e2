#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "meta/economy/ShopManager.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

// The shop fixture: sections Featured (a single tile, rotating daily), Daily_Shards (tiles, rotating daily),
// Gems, Gold and Hidden; the returning player's triggered starter pack was activated on 2025-02-25 at 09:00
// for 48 hours, the weekend offer runs from 2025-06-06 to 2025-06-09 and the daily rotation ends at midnight.
class ShopTest : public EconomyE2E {
protected:
    // The counters are registered only after the first load has filled the cache, so started and
    // finished begin at zero and count just what the test causes.
    void ReachLoadedShop() {
        ReachMenu();
        ASSERT_TRUE(RunUntil([] { return Shop()->GetShopDataCache() != nullptr; }));
        // The counter's address serves as the callback's key.
        Shop()->OnShopRefreshStarted.Register(
            EmptyVoidDelegate::Callback::Keyed(&started, [this] { ++started; }));
        Shop()->OnShopRefreshFinished.Register(
            EmptyVoidDelegate::Callback::Keyed(&finished, [this] { ++finished; }));
    }
    // The callbacks capture this, so they are removed before the base class tears the game down.
    // The checks cover a test that failed before the host or the shop existed.
    void TearDown() override {
        if (Host() && Shop()) {
            Shop()->OnShopRefreshStarted.UnregisterAll();
            Shop()->OnShopRefreshFinished.UnregisterAll();
        }
        EconomyE2E::TearDown();
    }
    // Takes effect at the next fetch of the shop, so a test calls it before ReachLoadedShop.
    void EditShop(const std::function<void(nlohmann::json& shop)>& change) {
        EditFixtureFile("shop.json", change);
    }

    // Asks the manager on each call instead of keeping a reference, so a check after a refresh
    // reads the current data. The cache must be loaded.
    static ShopManager::ShopData& Data() { return *Shop()->GetShopDataCache(); }
    // Flattens the timers to seconds by id, so that a whole set can be compared at once and an
    // unexpected extra timer fails the test as well.
    static std::map<std::string, std::int64_t> Remaining(
        const engine::OrderedMap<std::string, std::shared_ptr<Online::Timer>>& timers) {
        std::map<std::string, std::int64_t> remaining;
        for (const auto& [id, timer] : timers) remaining[id] = timer->SecondsRemaining();
        return remaining;
    }
    // Ids in display order. A section that is absent gives an empty list, just as an empty section
    // does, so callers can check a cleared shop without a throw from at.
    static std::vector<std::string> Ids(const std::string& section) {
        std::vector<std::string> ids;
        if (!Data().categories.contains(section)) return ids;
        for (const auto& item : Data().categories.at(section)) ids.push_back(item->id);
        return ids;
    }

    int started = 0;
    int finished = 0;
};

// No frame runs between the three calls, so the second and third find the first still in progress
// and wait for its fetch. Each call still raises its own started and finished event: one fetch,
// three of each.
TEST_F(ShopTest, ThreeRefreshesInOneFrameShareOneFetch) {
    ReachLoadedShop();
    const std::size_t fetches = Hits("/game/get-shop");
    engine::Task<> first = Shop()->RefreshShopAsync();
    engine::Task<> second = Shop()->RefreshShopAsync();
    engine::Task<> third = Shop()->RefreshShopAsync();
    ASSERT_TRUE(RunUntil([&] { return first.IsCompleted() && second.IsCompleted() && third.IsCompleted(); }));
    EXPECT_EQ(Hits("/game/get-shop"), fetches + 1);
    EXPECT_EQ(started, 3);
    EXPECT_EQ(finished, 3);
}

// Each refresh replaces the lists: an item the shop lists once is listed once however often it refreshes
// (as after every purchase).
TEST_F(ShopTest, RefreshingALoadedShopListsEachItemOnce) {
    ReachLoadedShop();
    // Counts by section and id together, so an item listed in two sections is not taken for a
    // duplicate.
    const auto listed = [] {
        std::map<std::string, int> count;
        for (const auto& [section, items] : Data().categories)
            for (const auto& item : items) ++count[section + "/" + item->id];
        return count;
    };
    const std::map<std::string, int> before = listed();
    ASSERT_FALSE(before.empty());
    // Each refresh is awaited before the next begins; started together they would share one fetch
    // and the lists would be replaced only once.
    for (int refresh = 0; refresh < 2; ++refresh) Await(Shop()->RefreshShopAsync());
    const std::map<std::string, int> after = listed();
    EXPECT_EQ(after, before);
    for (const auto& [item, count] : after) EXPECT_EQ(count, 1) << item;
}

// The edit gives two gold items the same sort key. Their expected order is then the server's,
// which holds only while the sort is stable.
TEST_F(ShopTest, SectionsAndItemsAreSortedAndEqualKeysKeepTheServersOrder) {
    EditShop([](nlohmann::json& shop) {
        for (nlohmann::json& item : shop["pis"])
            if (item["id"] == "ShopItem_Gold_Ad") item["v"]["uiP"] = 1;  // as ShopItem_Gold_1000
    });
    ReachLoadedShop();
    std::vector<std::string> sections;
    for (const auto& section : Data().shopSectionModeslList) sections.push_back(section.sectionId);
    EXPECT_EQ(sections, (std::vector<std::string>{"Section_Featured", "Section_Daily_Shards", "Section_Gems",
                                                  "Section_Gold", "Section_Hidden", "PremiumTrackEvents"}));
    EXPECT_EQ(Ids("Section_Gold"),
              (std::vector<std::string>{"ShopItem_Free_Gems", "ShopItem_Gold_1000", "ShopItem_Gold_Ad"}));
    EXPECT_EQ(Ids("Section_Daily_Shards"),
              (std::vector<std::string>{"ShopItem_Daily_Shards_1", "ShopItem_Daily_Shards_2"}));
    EXPECT_EQ(Data().outOfGemsTable.size(), 4u);
    ASSERT_TRUE(Data().HasData());
    // The cast succeeds only if the list holds the concrete object; an item copied into its base
    // class would lose the fields of its kind.
    EXPECT_NE(dynamic_cast<const Online::Server::Models::ShopRecurrentItemModel*>(
                  Data().categories.at("Section_Daily_Shards").front().get()),
              nullptr)
        << "items keep their kind";
}

// Countdowns: a triggered item with an activated save, every scheduled item, and each rotating section with a
// save that is not a single tile.
struct CountdownCase {
    // The time is in epoch seconds; the two maps give the complete expected timers by id, with the
    // seconds left.
    std::string name;
    std::int64_t now;
    std::map<std::string, std::int64_t> items;
    std::map<std::string, std::int64_t> sections;
};

void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopCountdownTest : public ShopTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(ShopCountdownTest, RunPerItemKindAndSection) {
    const CountdownCase& c = GetParam();
    // Set before the launch, because the countdowns are worked out from the current time when the
    // shop loads.
    clock->Set(TimerUtility::ConvertToDateTime(c.now));
    // A save for the single-tile section too: it still gets no countdown.
    EditFixture([](nlohmann::json& game) {
        // The end lies well after both test dates, so a missing countdown can only come from the
        // section being a single tile and not from a save that has run out.
        game["shp"]["rss_d"]["Section_Featured"] = {{"c_d", nlohmann::json::object()},
                                                    {"ed", "2025-12-31T00:00:00Z"}};
    });
    ReachLoadedShop();
    EXPECT_EQ(Remaining(Data().individualItemsTimers), c.items);
    EXPECT_EQ(Remaining(Data().sectionTimers), c.sections);
}

// February is the 26th at 12:00 UTC: the pack ends on the 27th at 09:00, 21 hours or 75600 seconds
// later, and midnight is 43200 away. June is the 7th at 12:00 UTC: the offer ends 36 hours later,
// 129600 seconds. Outside its own period neither item has a timer.
const CountdownCase kCountdownCases[] = {
    {"February", 1740571200, {{"ShopItem_Starter_Pack", 75600}}, {{"Section_Daily_Shards", 43200}}},
    {"June", 1749297600, {{"ShopItem_Weekend_Offer", 129600}}, {{"Section_Daily_Shards", 43200}}},
};

INSTANTIATE_TEST_SUITE_P(Dates, ShopCountdownTest, ::testing::ValuesIn(kCountdownCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ShopTest, AnEndedCountdownEmptiesTheListsAndFetchesOnce) {
    ReachLoadedShop();
    const std::size_t fetches = Hits("/game/get-shop");
    // The rotation ends at midnight and the starter pack at 09:00: both in one tick.
    Tick(75600);
    // Two countdowns end in the same tick and each asks for a refresh, so there are two finished
    // events but a single shared fetch.
    ASSERT_TRUE(RunUntil([&] { return finished == 2; }));
    EXPECT_EQ(Hits("/game/get-shop"), fetches + 1);
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(Data().HasData());
    EXPECT_TRUE(Ids("Section_Featured").empty()) << "the starter pack is over";
    EXPECT_FALSE(Data().individualItemsTimers.contains("ShopItem_Starter_Pack"));
    // It is now 09:00, so 15 hours, or 54000 seconds, remain.
    EXPECT_EQ(Data().sectionTimers.at("Section_Daily_Shards")->SecondsRemaining(), 54000)
        << "until the next midnight";
}

// Contrasts two failures: a plain refresh leaves the old lists in place, while an ended countdown
// empties them before fetching, so a failed fetch leaves nothing to show.
TEST_F(ShopTest, AFailedFetchKeepsTheListsAndAnEndedCountdownStillClearsThem) {
    ReachLoadedShop();
    const std::vector<std::string> gold = Ids("Section_Gold");
    const engine::DateTime loaded = Shop()->LastRefreshDt();
    SetFault("/game/get-shop", ResultCodeFault(3001, 500, 0));
    // Moves the clock off the load time; otherwise a failed refresh that wrongly updated
    // LastRefreshDt would go unnoticed.
    Tick(60);
    Await(Shop()->RefreshShopAsync());
    // The finished event is raised after a failure too, so listeners waiting for it are released.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Ids("Section_Gold"), gold);
    EXPECT_EQ(Shop()->LastRefreshDt(), loaded);
    EXPECT_EQ(AllSimplePopups().size(), 1u);

    const std::size_t fetches = Hits("/game/get-shop");
    // From a minute past noon this goes a minute past midnight: the daily rotation ends but the
    // starter pack does not, which gives one more refresh. The fault is still in force for it.
    Tick(43200);
    ASSERT_TRUE(RunUntil([&] { return finished == 2; }));
    EXPECT_EQ(Hits("/game/get-shop"), fetches + 1);
    EXPECT_FALSE(Data().HasData());
}

}  // namespace
}  // namespace economy_test
