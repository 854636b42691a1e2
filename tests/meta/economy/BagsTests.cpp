#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "match/MatchMetaLinks.h"
#include "meta/economy/BagsManager.h"
#include "online/AzureSdk.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"
#include "online/session/AzureOnlineManager.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

using Online::Server::Models::BagModel;
using Online::Server::Models::CurrencyRewards;

// The returning player: slot 0 holds a common bag unlocking with 1,800 s left (skipped with an ad already),
// slot 1 a rare bag not started; one free bag, the next in 5,400 s; one of three ad skips used. Common bags
// unlock in 3,600 s for 6 gems, rare ones in 10,800 s for 18.
class BagsTest : public EconomyE2E {
protected:
    // Call it after ReachMenu, so that events raised while the client boots are not counted. The
    // address of the counter serves as the callback's key.
    void WatchChanges() {
        Bags()->OnBagsChanged.Register(EmptyVoidDelegate::Callback::Keyed(&changes, [this] { ++changes; }));
    }
    // The callback holds this fixture's pointer, so it is removed before the base class takes the
    // client down. The guard covers a test that ended before there was a host or a bags manager.
    void TearDown() override {
        if (Host() && Bags()) Bags()->OnBagsChanged.UnregisterAll();
        EconomyE2E::TearDown();
    }
    // Looks the slot up anew at each call. A BagData kept from an earlier call is the other way to
    // watch a bag, and several tests rely on it following later changes.
    std::shared_ptr<BagData> Slot(int slot) { return Bags()->GetBagFromSlot(slot); }
    // Currency id to amount, for comparing wallets. A null total gives an empty map, so callers
    // ask contains before at. Were an id listed twice, the later amount would replace the earlier
    // one, not add to it.
    static std::map<std::string, std::int32_t> Totals(const CurrencyRewards& rewards) {
        std::map<std::string, std::int32_t> totals;
        if (const auto all = BagsProfileExtensions::GetTotalCurrencies(&rewards))
            for (const CurrencyValue& value : *all) totals[value.id] = value.value;
        return totals;
    }

    // Number of OnBagsChanged events since WatchChanges; gtest builds a new fixture for each test,
    // so it starts at 0.
    int changes = 0;
};

// Follows slot 0 from 1,800 s left to its claim. Slot 1 is tried before and after: refused while
// slot 0 unlocks, accepted once that bag is gone.
TEST_F(BagsTest, ABagCountsDownBecomesClaimableAndIsClaimedForItsRewards) {
    ReachMenu();
    WatchChanges();
    // Empty slots are listed as well, as entries without a bagModel, so the size is the number of
    // slots and not of bags.
    auto slots = Bags()->GetBagSlots();
    ASSERT_EQ(slots.size(), 4u);
    // Both entries are kept for the whole test: the checks after the ticks read the new time and
    // price through these same pointers.
    const std::shared_ptr<BagData> first = slots[0];
    const std::shared_ptr<BagData> second = slots[1];
    EXPECT_FALSE(slots[2]->bagModel);
    EXPECT_FALSE(slots[3]->bagModel);
    ASSERT_TRUE(first->bagModel && second->bagModel);
    EXPECT_TRUE(first->IsUnlocking());
    EXPECT_EQ(first->unlockCost->value, 3) << "half the time left of 6 gems";
    EXPECT_EQ(second->unlockCost->value, 18) << "not started: the whole price";
    EXPECT_EQ(Bags()->UnlockingBagCount(), 1);

    // One bag unlocks at a time.
    EXPECT_FALSE(Await(Bags()->StartBagUnlockAsync(*second->bagModel)));
    EXPECT_FALSE(StandinPlayer().game().bagsProfile.bags.at(1).isUnlocking);
    EXPECT_EQ(AllSimplePopups().size(), 1u) << "the refusal's popup";

    const std::size_t refreshes = Hits("/game/refresh-bags");
    // Stops one second short of the end. The price is rounded up: 1 / 3,600 of 6 gems is far below
    // one gem, yet 1 is shown. It reaches 0 only when no time is left.
    Tick(1799);
    EXPECT_TRUE(first->IsUnlocking());
    EXPECT_EQ(first->unlockCost->value, 1);
    Tick(1);
    // The countdown ends locally, while the refresh is a request that takes a while to go out, so
    // both are waited for.
    ASSERT_TRUE(RunUntil([&] { return first->CanClaim() && Hits("/game/refresh-bags") == refreshes + 1; }));
    // More ticks after the end would reveal a refresh that is sent again for as long as the bag
    // stays claimable.
    for (int i = 0; i < 5; ++i) Tick(1);
    EXPECT_EQ(Hits("/game/refresh-bags"), refreshes + 1) << "one refresh for the countdown's end";
    EXPECT_EQ(changes, 0) << "the end shows in the countdown's own event; the bags are the same";
    EXPECT_EQ(first->unlockCost->value, 0);

    // Taken before the claim, because the bag may itself grant gold; the later check adds the
    // granted gold to this amount.
    const std::int32_t goldBefore = CachedAmount("Currency_Gold");
    const std::shared_ptr<CurrencyRewards> rewards = Await(Bags()->ClaimBagAsync(*first->bagModel));
    ASSERT_TRUE(rewards);
    ASSERT_FALSE(rewards->currencyRewards.empty());
    EXPECT_FALSE(Slot(0)->bagModel);
    EXPECT_FALSE(StandinPlayer().game().bagsProfile.bags.contains(0));
    EXPECT_EQ(changes, 1);
    ExpectWalletsAgree();
    const auto granted = Totals(*rewards);
    EXPECT_EQ(CachedAmount("Currency_Gold"),
              goldBefore + (granted.contains("Currency_Gold") ? granted.at("Currency_Gold") : 0));

    // The bag refused earlier now starts. Its countdown is the full 10,800 s although more than
    // 1,800 s have passed: time does not run for a bag that has not started.
    EXPECT_TRUE(Await(Bags()->StartBagUnlockAsync(*second->bagModel)));
    EXPECT_TRUE(Slot(1)->IsUnlocking());
    EXPECT_EQ(Slot(1)->timer->SecondsRemaining(), 10800);
    EXPECT_EQ(Bags()->UnlockingBagCount(), 1);
}

// Claims the one free bag, tries again with none left, then lets 5,400 s pass in two steps until
// the refresh brings the next one.
TEST_F(BagsTest, TheFreeBagQueueEmptiesAndRefillsWhenItsCountdownEnds) {
    ReachMenu();
    WatchChanges();
    // CanClaimFreeBag writes the number of waiting free bags here, also when it returns false, as
    // the 0 after the claim shows.
    std::int32_t count = 0;
    EXPECT_TRUE(Bags()->CanClaimFreeBag(count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(Await(Bags()->ClaimFreeBagAsync()));
    EXPECT_FALSE(Bags()->CanClaimFreeBag(count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(StandinPlayer().game().bagsProfile.freeBags.empty());
    ExpectWalletsAgree();
    EXPECT_EQ(changes, 1);

    const std::size_t claims = Hits("/game/claim-free-bag");
    EXPECT_EQ(Await(Bags()->ClaimFreeBagAsync()), nullptr);
    EXPECT_EQ(Hits("/game/claim-free-bag"), claims) << "no free bag: no request";

    // The slot bag's countdown ends on the way: each end asks once.
    const std::size_t refreshes = Hits("/game/refresh-bags");
    // Claiming has not restarted the countdown to the next free bag. The two ticks below add up to
    // it: 1,800 + 3,600 = 5,400.
    ASSERT_EQ(Bags()->FreeBagTimer()->SecondsRemaining(), 5400);
    // Ends slot 0's countdown only. Its refresh is waited for before the clock moves on, so that
    // it cannot be mistaken for the free bag's refresh.
    Tick(1800);
    ASSERT_TRUE(RunUntil([&] { return Hits("/game/refresh-bags") == refreshes + 1; }));
    Tick(3600);
    ASSERT_TRUE(RunUntil([&] { return Bags()->CanClaimFreeBag(count); }));
    EXPECT_EQ(count, 1);
    // One refresh for the slot bag and one for the free bag, both counted from the value read
    // before the first tick.
    EXPECT_EQ(Hits("/game/refresh-bags"), refreshes + 2);
    EXPECT_EQ(StandinPlayer().game().bagsProfile.freeBags.size(), 1u);
    EXPECT_EQ(Bags()->FreeBagTimer()->SecondsRemaining(), 14400) << "the stand-in's next bag";
}

// Two separate timers reach zero in the same tick, and the hit count must still rise by one only.
TEST_F(BagsTest, CountdownsEndingInOneTickShareOneRefresh) {
    // Makes the wait for the next free bag equal to the 1,800 s that slot 0 has left.
    EditFixture([](nlohmann::json& game) { game["bagp"]["snfb"] = 1800; });
    ReachMenu();
    const std::size_t refreshes = Hits("/game/refresh-bags");
    Tick(1800);
    ASSERT_TRUE(RunUntil([&] { return Slot(0)->CanClaim(); }));
    // Gives a second request, if one were queued, time to go out before the count is read.
    for (int i = 0; i < 3; ++i) Tick(1);
    EXPECT_EQ(Hits("/game/refresh-bags"), refreshes + 1);
}

// A failed refresh leaves the server's data as it was while the local countdown is over. If that
// state alone triggered a request, each tick would send another one and show another popup.
TEST_F(BagsTest, AFailedRefreshNeitherLoopsNorRepeatsItsPopup) {
    ReachMenu();
    // Set after the menu is reached, so that the boot itself is not disturbed. The fault stays in
    // place during the ten ticks, where a repeated request would fail again.
    SetFault("/game/refresh-bags", ResultCodeFault(3001, 500, 0));
    const std::size_t refreshes = Hits("/game/refresh-bags");
    Tick(1800);
    // Waits for the popup as well as the request, because the error is shown only after the failed
    // reply has been handled.
    ASSERT_TRUE(
        RunUntil([&] { return Hits("/game/refresh-bags") == refreshes + 1 && !AllSimplePopups().empty(); }));
    for (int i = 0; i < 10; ++i) Tick(1);
    EXPECT_EQ(Hits("/game/refresh-bags"), refreshes + 1);
    EXPECT_EQ(AllSimplePopups().size(), 1u);
    EXPECT_TRUE(Slot(0)->CanClaim()) << "the countdown has ended here all the same";
}

// Both calls are made before anything is awaited, so the second one meets the first still under
// way.
TEST_F(BagsTest, ADoubleTapSendsOneRequestAndShowsNoError) {
    ReachMenu();
    engine::Task<std::shared_ptr<CurrencyRewards>> first = Bags()->ClaimFreeBagAsync();
    engine::Task<std::shared_ptr<CurrencyRewards>> second = Bags()->ClaimFreeBagAsync();
    // Checked before the first call is awaited: the second task is finished already, which means
    // that it did not wait for a reply.
    ASSERT_TRUE(second.IsCompleted()) << "refused here, at once";
    EXPECT_EQ(second.Result(), nullptr);
    EXPECT_TRUE(Await(first));
    EXPECT_EQ(Hits("/game/claim-free-bag"), 1u);
    // Has to come before the call below, whose refusal by the server brings a popup of its own.
    EXPECT_TRUE(AllSimplePopups().empty());

    // The mark goes with the call: the next call of another bag goes out.
    EXPECT_FALSE(Await(Bags()->StartBagUnlockAsync(*Slot(1)->bagModel)));
    EXPECT_EQ(Hits("/game/start-bag-unlock"), 1u);
}

// Skipping with an ad: the name-change step done, an ad available, the bag not skipped yet and skips left.
struct SkipCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in its table.
    std::string name;
    // Runs after the test's common edits and can therefore override them.
    std::function<void(nlohmann::json& game)> fixture;
    bool adAvailable;
    bool expected;
};

// gtest finds this overload through the argument's namespace and prints the case by name; without
// it a failure would show the struct as raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

// BagsTest is a gtest Test already, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class SkipWithAdTest : public BagsTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipWithAdTest, IsOfferedOnlyWhenEveryConditionHolds) {
    const SkipCase& c = GetParam();
    // Starts from a bag that may be skipped: not skipped before, 3,600 s left and two of three
    // skips used. The case then spoils at most one of these conditions, so the order of the edits
    // matters.
    EditFixture([&](nlohmann::json& game) {
        game["bagp"]["b"]["0"]["hstwd"] = false;
        game["bagp"]["b"]["0"]["su"] = 3600;
        game["bagp"]["sbtaw"] = 2;
        c.fixture(game);
    });
    ReachMenu();
    // Ad availability lives in the client's ads object and not in the profile, so it is set after
    // boot, just before CanSkipWithAd is asked.
    Ads()->rewardedAdAvailable = c.adAvailable;
    EXPECT_EQ(Slot(0)->CanSkipWithAd(), c.expected);
}

// The first case is the control: it shows that the common start allows a skip, so each false
// result below comes from the one condition its case changes.
const SkipCase kSkipCases[] = {
    {"Allowed", [](nlohmann::json&) {}, true, true},
    {"NameChangeStepNotDone",
     [](nlohmann::json& game) {
         nlohmann::json& steps = game["fp"]["cs"];
         // std::remove only moves the kept steps to the front; erase then cuts off the rest. If 21
         // is not in the list, nothing changes.
         steps.erase(std::remove(steps.begin(), steps.end(), 21), steps.end());
     },
     true, false},
    {"NoAdAvailable", [](nlohmann::json&) {}, false, false},
    {"SkippedAlready", [](nlohmann::json& game) { game["bagp"]["b"]["0"]["hstwd"] = true; }, true, false},
    {"NoSkipsLeft", [](nlohmann::json& game) { game["bagp"]["sbtaw"] = 3; }, true, false},
};

INSTANTIATE_TEST_SUITE_P(Conditions, SkipWithAdTest, ::testing::ValuesIn(kSkipCases),
                         [](const auto& info) { return info.param.name; });

// Two limits meet here: a bag can be skipped once, and all bags share one count. The count starts
// at 2 of 3, so a single skip uses up both.
TEST_F(BagsTest, AnAdSkipTakesHalfAnHourOffOncePerBagAndUpToTheAllowedCount) {
    EditFixture([](nlohmann::json& game) {
        game["bagp"]["b"]["0"]["hstwd"] = false;
        game["bagp"]["b"]["0"]["su"] = 3600;
        game["bagp"]["sbtaw"] = 2;
    });
    ReachMenu();
    const std::shared_ptr<BagData> first = Slot(0);
    ASSERT_TRUE(first->CanSkipWithAd());
    // This bag has not started unlocking, yet a skip is offered for it. That makes the later
    // refusal a result of the shared count alone.
    ASSERT_TRUE(Slot(1)->CanSkipWithAd());
    EXPECT_TRUE(Await(Bags()->SkipBagTimerWithAdAsync(*first->bagModel)));
    // 3,600 - 1,800 = 1,800 s left, and the price follows: 1,800 / 3,600 of 6 gems is 3.
    EXPECT_EQ(first->timer->SecondsRemaining(), 1800);
    EXPECT_EQ(first->unlockCost->value, 3);
    EXPECT_TRUE(first->bagModel->hasSkippedTimeWithAd);
    EXPECT_EQ(StandinPlayer().game().bagsProfile.skipBagTimerAdsWatchedCount, 3);
    EXPECT_FALSE(first->CanSkipWithAd()) << "once per bag";
    EXPECT_FALSE(Slot(1)->CanSkipWithAd()) << "no skips left";

    // Calls the manager although CanSkipWithAd is false, to see that a refused request leaves the
    // time as it was.
    EXPECT_FALSE(Await(Bags()->SkipBagTimerWithAdAsync(*first->bagModel)))
        << "the stand-in refuses a second skip";
    EXPECT_EQ(first->timer->SecondsRemaining(), 1800);
}

// The price of finishing an unlock now, against what the stand-in charges for it.
struct PriceCase {
    std::string name;
    // The expected price is secondsLeft / unlockTime * configuredCost, rounded up.
    std::int64_t secondsLeft;
    // With 0 there is nothing to divide by, and the whole configured cost is the price.
    std::int64_t unlockTime;
    std::int32_t configuredCost;
    std::int32_t expected;
};

void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class PriceTest : public BagsTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceTest, TheShownPriceIsWhatTheStandinCharges) {
    const PriceCase& c = GetParam();
    // Edits the settings of the bag type, while the fixture edit below sets the time left of the
    // one bag in slot 0.
    EditConfig([&](nlohmann::json& config) {
        config["bagc"]["us"]["Bundle_Career_Common_Bag"]["ut"] = c.unlockTime;
        config["bagc"]["us"]["Bundle_Career_Common_Bag"]["uc"] = {{"id", "Currency_Gems"},
                                                                  {"v", c.configuredCost}};
    });
    EditFixture([&](nlohmann::json& game) { game["bagp"]["b"]["0"]["su"] = c.secondsLeft; });
    ReachMenu();
    const std::shared_ptr<BagData> bag = Slot(0);
    ASSERT_TRUE(bag->unlockCost);
    EXPECT_EQ(bag->unlockCost->value, c.expected);
    EXPECT_EQ(bag->unlockCost->id, "Currency_Gems");

    const std::int32_t before = StandinAmount("Currency_Gems");
    const std::shared_ptr<CurrencyRewards> rewards =
        Await(Bags()->UnlockBagWithCurrencyAsync(*bag->bagModel));
    ASSERT_TRUE(rewards);
    const auto granted = Totals(*rewards);
    // The opened bag can hold gems itself, which would hide part of the charge in the balance.
    const std::int32_t gemsGranted = granted.contains("Currency_Gems") ? granted.at("Currency_Gems") : 0;
    // Solves for the charge. With 85 gems before, a price of 15 and 5 gems won, the balance is 75,
    // and 85 + 5 - 75 = 15.
    EXPECT_EQ(before + gemsGranted - StandinAmount("Currency_Gems"), c.expected);
    ExpectWalletsAgree();
}

// Covers an exact fraction, rounding up (1 / 3,600 of 30 gives 1), a free finish at zero seconds,
// and an unlock time of zero.
const PriceCase kPriceCases[] = {
    {"HalfTheTimeLeft", 1800, 3600, 30, 15},
    {"OneSecondLeft", 1, 3600, 30, 1},
    {"NoTimeLeft", 0, 3600, 30, 0},
    {"NoUnlockTime", 1800, 0, 30, 30},
};

INSTANTIATE_TEST_SUITE_P(Prices, PriceTest, ::testing::ValuesIn(kPriceCases),
                         [](const auto& info) { return info.param.name; });

// Not enough currency for a bag: the buy panel of the bag's currency with the bag's whole price; the price is
// forgotten with the call, so a later refusal of another request does not offer it again.
struct ShortfallCase {
    std::string name;
    std::string currency;
    // The prices the coins panel is expected to be opened with, one entry per opening; gemCalls is
    // the same for the gems panel. An empty list means that the panel stays shut.
    std::vector<int> coinCalls;
    std::vector<int> gemCalls;
};

void PrintTo(const ShortfallCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortfallTest : public BagsTest, public ::testing::WithParamInterface<ShortfallCase> {};

// Two refusals in a row: first the bag, which must pass its price to the right panel, then a
// tournament fee, which must not inherit that price.
TEST_P(ShortfallTest, OpensTheBuyPanelWithTheBagsPriceOnlyForThatCall) {
    const ShortfallCase& c = GetParam();
    EditConfig([&](nlohmann::json& config) {
        config["bagc"]["us"]["Bundle_Career_Common_Bag"]["uc"] = {{"id", c.currency}, {"v", 500}};
    });
    // Both balances are below the 250 asked for, so the purchase fails in either currency.
    EditFixture([](nlohmann::json& game) {
        game["i"]["c_d"]["Currency_Gold"]["v"] = 100;
        game["i"]["c_d"]["Currency_Gems"]["v"] = 10;
    });
    ReachMenu();
    EconomyPanels* panels = MakePanels();
    const std::shared_ptr<BagData> bag = Slot(0);
    // Half of the 500 set above, as 1,800 of 3,600 s are left. This is the number the panel has to
    // receive.
    ASSERT_EQ(bag->unlockCost->value, 250);
    // Names the bag before the unlock is sent; the error handling takes the panel's price from it.
    // The call clears it again, also when it fails.
    Bags()->SetBagBeingBought(bag);
    EXPECT_EQ(Await(Bags()->UnlockBagWithCurrencyAsync(*bag->bagModel)), nullptr);
    EXPECT_EQ(panels->coins->calls, c.coinCalls);
    EXPECT_EQ(panels->gems->calls, c.gemCalls);
    EXPECT_EQ(Bags()->BagBeingBought(), nullptr);
    EXPECT_TRUE(StandinPlayer().game().bagsProfile.bags.contains(0));

    // A tournament join refused for its fee later: no bag purchase under way, so no bag price.
    SetFault("/server/register-user-on-tournament", ResultCodeFault(5103, 409));
    AzureOnlineManager* online = AzureOnlineManager::instance();
    engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> joining =
        online->SDK()->JoinTournamentAsync("t-1");
    ASSERT_TRUE(RunUntil([&] { return joining.IsCompleted(); }));
    // The SDK call returns the bare response, so the test passes it to the default error handler
    // by hand. RunUntil comes first because the handler needs a finished task.
    EXPECT_EQ(online->DefaultErrorHandler().GetPayloadWithErrorHandling(joining), nullptr);
    std::vector<int> gemCalls = c.gemCalls;
    // The later refusal opens the gems panel with 0, meaning no price. For the gold case the list
    // goes from empty to {0}, for gems from {250} to {250, 0}.
    gemCalls.push_back(0);
    EXPECT_EQ(panels->coins->calls, c.coinCalls);
    EXPECT_EQ(panels->gems->calls, gemCalls);
}

const ShortfallCase kShortfallCases[] = {
    {"Gold", "Currency_Gold", {250}, {}},
    {"Gems", "Currency_Gems", {}, {250}},
};

INSTANTIATE_TEST_SUITE_P(Currencies, ShortfallTest, ::testing::ValuesIn(kShortfallCases),
                         [](const auto& info) { return info.param.name; });

// ---- The mirror itself, on a client without a backend ----

class BagsMirrorTest : public ::testing::Test {
protected:
    // The order counts: clock, config and first profile are in place before the manager is built,
    // and the counter is registered last, so the bags found at construction are not counted as a
    // change.
    void SetUp() override {
        engine::WallClock::Set(std::make_shared<engine::ManualWallClock>());
        sdk = AzureSdk::Create();
        auto config = std::make_shared<Online::Server::Models::PublicGameConfig>();
        config->bagsConfig = std::make_shared<Online::Server::Models::BagsConfig>();
        // Four slots for two bags, in slots 0 and 2, which leaves a gap in the middle and one at
        // the end.
        config->bagsConfig->defaultBagMaxCount = 4;
        Online::Server::Models::BagUnlockSettings settings;
        settings.bundleId = "Common";
        settings.unlockTimeInSeconds = 3600;
        settings.unlockCost = std::make_shared<CurrencyValue>(CurrencyValue{"Currency_Gems", 6});
        config->bagsConfig->unlockSettings["Common"] = settings;
        sdk->SetGameConfigCache(config);
        Publish({{0, Bag("a", true, 1800)}, {2, Bag("b", false, 3600)}}, 1);
        manager = std::make_shared<BagsManager>(sdk, AsyncResponseHandler());
        manager->OnBagsChanged.Register(EmptyVoidDelegate::Callback::Keyed(&changes, [this] { ++changes; }));
    }
    // Undoes SetUp in reverse. The manager can be null already, since one test drops it early.
    void TearDown() override {
        if (manager) manager->Finalize();
        manager.reset();
        sdk.reset();
        engine::WallClock::Set(nullptr);
    }

    static BagModel Bag(const std::string& guid, bool unlocking, std::int64_t seconds) {
        BagModel bag;
        bag.guid = guid;
        bag.bundleId = "Common";
        bag.isUnlocking = unlocking;
        bag.secondsToUnlock = seconds;
        return bag;
    }
    // A new cached profile with these bags and free bags, raising the profile event.
    void Publish(const std::vector<std::pair<std::int32_t, BagModel>>& bags, int freeBags) {
        // Builds the profile from nothing each time, so a bag that is not passed in is gone from
        // it; an empty list clears the slots.
        auto profile = std::make_shared<Online::Server::Models::UserProfile>();
        profile->gameProfile = std::make_shared<Online::Server::Models::GameProfile>();
        for (const auto& [slot, bag] : bags) profile->gameProfile->bagsProfile.bags[slot] = bag;
        // The free bags share one guid, so profiles with different numbers of them differ in count
        // alone.
        for (int i = 0; i < freeBags; ++i)
            profile->gameProfile->bagsProfile.freeBags.push_back(Bag("free", false, 0));
        profile->gameProfile->bagsProfile.secondsToNextFreeBag = 600;
        sdk->SetUserProfile(profile);
    }

    engine::testing::Harness harness;
    std::shared_ptr<AzureSdk> sdk;
    std::shared_ptr<BagsManager> manager;
    int changes = 0;
};

// The slot list comes from the configured count and is then filled from the profile. A bag that is
// not unlocking has no timer, hence the null for "b".
TEST_F(BagsMirrorTest, SlotsCoverEveryConfiguredSlot) {
    const auto slots = manager->GetBagSlots();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots.at(0)->bagModel->guid, "a");
    EXPECT_FALSE(slots.at(1)->bagModel);
    EXPECT_EQ(slots.at(1)->slot, 1);
    EXPECT_EQ(slots.at(2)->bagModel->guid, "b");
    EXPECT_FALSE(slots.at(3)->bagModel);
    EXPECT_EQ(manager->GetBagTimer("a")->SecondsRemaining(), 1800);
    EXPECT_EQ(manager->GetBagTimer("b"), nullptr);
}

// Each step builds on the state the one before left, so the counts run on: 0, 1, 2, 3. Several
// changes in one profile make one event.
TEST_F(BagsMirrorTest, OnlyRealChangesAreAnnounced) {
    Publish({{0, Bag("a", true, 1800)}, {2, Bag("b", false, 3600)}}, 1);
    EXPECT_EQ(changes, 0) << "the same bags and states";
    Publish({{0, Bag("a", true, 1800)}, {2, Bag("b", false, 3600)}}, 2);
    EXPECT_EQ(changes, 1) << "one more free bag";
    // Two things change at once: "a" has no time left and "b" starts. No clock moves in this test,
    // so the claimable state has to come from the profile itself.
    Publish({{0, Bag("a", true, 0)}, {2, Bag("b", true, 3600)}}, 2);
    EXPECT_EQ(changes, 2) << "a bag started unlocking";
    EXPECT_TRUE(manager->GetBagFromSlot(0)->CanClaim()) << "shown claimable without waiting for a tick";
    EXPECT_TRUE(manager->GetBagFromSlot(2)->IsUnlocking());

    // Taken before the bag disappears, because the manager could not be asked for it afterwards. A
    // timer still held elsewhere must be stopped, not left running.
    const std::shared_ptr<Online::Timer> timer = manager->GetBagTimer("a");
    Publish({}, 2);
    EXPECT_EQ(changes, 3) << "every bag gone, one event";
    EXPECT_TRUE(manager->GetAllBags().empty());
    EXPECT_EQ(timer->state, Online::Timer::State::Stopped);
}

TEST_F(BagsMirrorTest, AManagerThatIsGoneHearsNoMoreProfiles) {
    // Dropped without Finalize, so destroying the manager has to be enough to end its listening to
    // the SDK.
    manager.reset();
    Publish({{1, Bag("c", true, 60)}}, 0);
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace economy_test

namespace economy_test {
namespace {

// The whole life of a bag won in a match: it lands in a free slot, starts unlocking, an ad takes time off,
// gems finish it and it opens; the stand-in and the client agree on bags and wallet at every step.
class BagJourneyTest : public BagsTest {
protected:
    // Slot by slot: the bag's id and whether it unlocks.
    static std::map<std::int32_t, std::pair<std::string, bool>> SlotsOf(
        const Online::Server::Models::BagsProfile& bags) {
        // Leaves the seconds out on purpose of the comparison: only slot, guid and the unlocking
        // flag have to match.
        std::map<std::int32_t, std::pair<std::string, bool>> slots;
        for (const auto& [slot, bag] : bags.bags) slots[slot] = {bag.guid, bag.isUnlocking};
        return slots;
    }
    void ExpectBothSidesAgree() {
        EXPECT_EQ(SlotsOf(StandinPlayer().game().bagsProfile), SlotsOf(CachedGame().bagsProfile));
        std::map<std::int32_t, std::pair<std::string, bool>> mirrored;
        for (const auto& bag : Bags()->GetAllBags())
            mirrored[bag->slot] = {bag->bagModel->guid, bag->bagModel->isUnlocking};
        EXPECT_EQ(mirrored, SlotsOf(CachedGame().bagsProfile));
        ExpectWalletsAgree();
    }
};

TEST_F(BagJourneyTest, ABagIsWonUnlockedSpedUpAndOpened) {
    // No bag is unlocking at the start; otherwise the won bag could not be started, as only one
    // unlocks at a time.
    EditFixture([](nlohmann::json& game) {
        game["bagp"]["b"]["0"]["iu"] = false;
        game["bagp"]["b"]["0"]["hstwd"] = false;
    });
    ReachMenu();
    WatchChanges();
    const std::shared_ptr<FreeKicksGameModeData> match = FoundMatch();
    Play(*match, "GGGMM", "GMMMM");
    MatchMetaLinks::Current().OnLeagueGameFinishedAsync(match);
    // The call above is not awaited, so the bag's arrival is the signal. Slots 0 and 1 are taken,
    // which makes slot 2 the first free one.
    ASSERT_TRUE(RunUntil([&] { return Slot(2)->bagModel != nullptr; }));
    EXPECT_EQ(changes, 1);
    ExpectBothSidesAgree();

    const std::shared_ptr<BagData> won = Slot(2);
    ASSERT_TRUE(won->unlockSettings);
    // Read from the settings, as the test does not fix which kind of bag is won. It must exceed
    // the 1,800 s an ad takes off, or no time would be left after the skip.
    const std::int64_t unlockTime = won->unlockSettings->unlockTimeInSeconds;
    ASSERT_GT(unlockTime, 1800);
    EXPECT_TRUE(Await(Bags()->StartBagUnlockAsync(*won->bagModel)));
    EXPECT_TRUE(won->IsUnlocking());
    EXPECT_EQ(won->timer->SecondsRemaining(), unlockTime);
    ExpectBothSidesAgree();

    ASSERT_TRUE(won->CanSkipWithAd());
    EXPECT_TRUE(Await(Bags()->SkipBagTimerWithAdAsync(*won->bagModel)));
    EXPECT_EQ(won->timer->SecondsRemaining(), unlockTime - 1800);
    Tick(600);
    ExpectBothSidesAgree();

    const std::int32_t price = won->unlockCost->value;
    // 2,400 s are gone: 1,800 by the ad and 600 by the tick. A bag of 3,600 s and 6 gems would
    // cost 1,200 / 3,600 * 6 = 2. Since ceil turns a tiny excess into one more gem, the float type
    // and the order of the operations matter.
    EXPECT_EQ(price, static_cast<std::int32_t>(
                         std::ceil(static_cast<float>(unlockTime - 2400) / static_cast<float>(unlockTime) *
                                   static_cast<float>(won->unlockSettings->unlockCost->value))));
    const std::int32_t gems = StandinAmount(won->unlockCost->id);
    const std::shared_ptr<CurrencyRewards> rewards =
        Await(Bags()->UnlockBagWithCurrencyAsync(*won->bagModel));
    ASSERT_TRUE(rewards);
    const auto granted = Totals(*rewards);
    const std::string currency = won->unlockCost->id;
    // The bag may pay out in the currency it was bought with, so the granted amount is added
    // before the balances are compared.
    EXPECT_EQ(gems - price + (granted.contains(currency) ? granted.at(currency) : 0),
              StandinAmount(currency));
    EXPECT_FALSE(Slot(2)->bagModel);
    ExpectBothSidesAgree();
}

}  // namespace
}  // namespace economy_test
