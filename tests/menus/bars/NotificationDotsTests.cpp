/*
 * Tests a store that maps notification triggers to lists of ids, and the bubbles that draw its
 * counts, colours and labels. Tests fill the store directly, or through profile updates, a profile
 * fetch or saved preferences, and then read the result back. Ready() must run first: it brings up
 * the menu, fetches the manager and begins counting update events. The event counter is set back
 * to 0 just before a step whose events matter, because starting the menu may raise some too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "frame/spine/GlobalCallbacks.h"
#include "menus/bars/NotificationDotUI.h"
#include "menus/bars/NotificationDotsManager.h"
#include "online/ProfileHelpers/ArenaProfileExtensions.h"
#include "standin/PlayerData.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using T = NotificationTrigger;
using Store = std::map<T, NotificationDotsManager::Ids>;

// An entry without an id. It still counts as one entry, so two of them in a list count two, and it
// is saved as null.
const std::optional<std::string> kNoId;

class NotificationDotsTest : public MenuE2E {
protected:
    void Ready() {
        ReachTheMenu();
        Settled();
        dots = NotificationDotsManager::instance();
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_NE(dots, nullptr);
        // Registered after the menu has settled. The callback is keyed by the address of the
        // counter, because two lambdas cannot be compared; the same key finds it again when it is
        // removed.
        GlobalCallbacks::OnNotificationsDotUpdated.Register(
            EmptyVoidDelegate::Callback::Keyed(&events, [this] { ++events; }));
    }
    void TearDown() override {
        // The callback writes to this fixture, so it has to leave the static event before the
        // fixture is destroyed. A new lambda will do, since the key decides which entry goes.
        GlobalCallbacks::OnNotificationsDotUpdated.Unregister(
            EmptyVoidDelegate::Callback::Keyed(&events, [this] { ++events; }));
        MenuE2E::TearDown();
    }
    NotificationDotUI* Bubble(T triggers, bool showCount, const std::string& id = "") {
        GameObject* go = GameObject::Create("TestDot", Find("Panels")->transform());
        auto* dot = go->AddComponent<NotificationDotUI>();
        dot->triggers = triggers;
        dot->showCount = showCount;
        dot->triggerId = id;
        GameObject* bubble = GameObject::Create("Bubble", go->transform());
        // The bubble is a child of the object with the component, so hiding it does not disable
        // the component that must show it again.
        dot->bubbleContainer = bubble;
        // Each pointer refers to one of the three colour fields, and the loop gives each its own
        // object. Sharing one object would make the colour checks meaningless.
        for (auto* slot : {&dot->greenContainer, &dot->yellowContainer, &dot->redContainer})
            *slot = GameObject::Create("Look", bubble->transform());
        dot->countText = GameObject::Create("Count", bubble->transform())->AddComponent<engine::Label>();
        // Called last, after the triggers and all references are set, and directly, so the bubble
        // reflects the store without waiting for an event or a frame.
        dot->LoadDots();
        return dot;
    }

    // Null until Ready() has run.
    NotificationDotsManager* dots = nullptr;
    int events = 0;
};

// ---- Counting and colours ----

struct CountCase {
    std::string name;
    Store store;
    // Triggers are combined with a bitwise or; only lists whose trigger is in the mask count.
    T mask;
    std::string id;
    // Asks for a number, but the label can still be an exclamation mark, as the case with missions
    // to claim shows.
    bool showCount;
    int count;
    // Expected from the manager and again from the bubble, where exactly the container of this
    // colour must be active.
    DotColor color;
    std::string label;  // empty: the bubble is hidden
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class CountTest : public NotificationDotsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, CountColourAndLabel) {
    const CountCase& c = GetParam();
    Ready();
    // Replaces the whole store, so entries that appeared while the menu was starting cannot add to
    // the count.
    dots->triggerIds = c.store;
    // Passed by reference and filled in by the call. Green is also what the empty store is
    // expected to give.
    DotColor color = DotColor::Green;
    EXPECT_EQ(dots->GetTriggerCount(c.mask, c.id, color), c.count);
    EXPECT_EQ(color, c.color);
    NotificationDotUI* bubble = Bubble(c.mask, c.showCount, c.id);
    EXPECT_EQ(bubble->bubbleContainer.Get()->activeSelf(), !c.label.empty());
    // A hidden bubble has no label or colour worth checking, so the case ends here.
    if (c.label.empty()) return;
    EXPECT_EQ(bubble->countText.Get()->text(), c.label);
    EXPECT_EQ(bubble->redContainer.Get()->activeSelf(), c.color == DotColor::Red);
    EXPECT_EQ(bubble->yellowContainer.Get()->activeSelf(), c.color == DotColor::Yellow);
    EXPECT_EQ(bubble->greenContainer.Get()->activeSelf(), c.color == DotColor::Green);
}

// In the first case 1 new character and 2 upgrades make 3, and the mix comes out yellow. For the
// id "a", two of the three lists hold it, which gives 2. Career rewards and missions are both red
// with a count of 2, yet the rewards show "2" and the missions "!", although both ask for a
// number.
INSTANTIATE_TEST_SUITE_P(
    Stores, CountTest,
    ::testing::Values(
        CountCase{"BothTriggersOfTheMaskCount",
                  {{T::NewCharacter, {"a"}}, {T::CharacterUpgrade, {"b", "c"}}},
                  T::NewCharacter | T::CharacterUpgrade,
                  "",
                  true,
                  3,
                  DotColor::Yellow,
                  "3"},
        CountCase{"ATriggerOutsideTheMaskIsIgnored",
                  {{T::NewCharacter, {"a"}}, {T::CharacterUpgrade, {"b", "c"}}},
                  T::NewCharacter,
                  "",
                  true,
                  1,
                  DotColor::Yellow,
                  "1"},
        CountCase{"AnIdCountsOncePerListHoldingIt",
                  {{T::NewCharacter, {"a"}}, {T::CharacterUpgrade, {"a", "c"}}, {T::NewShoe, {"c"}}},
                  T::NewCharacter | T::CharacterUpgrade | T::NewShoe,
                  "a",
                  false,
                  2,
                  DotColor::Yellow,
                  "!"},
        CountCase{"TwoLevelRisesCountTwo",
                  {{T::NewCareerLevel, {kNoId, kNoId}}},
                  T::NewCareerLevel,
                  "",
                  false,
                  2,
                  DotColor::Red,
                  "!"},
        CountCase{"CareerRewardsShowTheirNumberInRed",
                  {{T::NewCareerReward, {"r1", "r2"}}},
                  T::NewCareerReward,
                  "",
                  true,
                  2,
                  DotColor::Red,
                  "2"},
        CountCase{"MissionsToClaimShowAnExclamationMark",
                  {{T::MissionToClaim, {kNoId, kNoId}}},
                  T::MissionToClaim,
                  "",
                  true,
                  2,
                  DotColor::Red,
                  "!"},
        CountCase{
            "UpgradesAreGreen", {{T::ShoeUpgrade, {"s"}}}, T::ShoeUpgrade, "", true, 1, DotColor::Green, "1"},
        CountCase{"NothingHidesTheBubble", {}, T::NewCharacter, "", true, 0, DotColor::Green, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(NotificationDotsTest, ClearingSparesTheAutomaticTriggersAndAnUnknownIdChangesNothing) {
    Ready();
    dots->triggerIds = {{T::NewCharacter, {"a", "b"}}, {T::CharacterUpgrade, {"a"}}};
    events = 0;
    dots->ClearTrigger(T::NewCharacter, "zz");
    // An id that is not in the list changes nothing, so the widgets are not told to redraw.
    EXPECT_EQ(events, 0);
    dots->ClearTrigger(T::NewCharacter, "a");
    // Only the given id leaves the list; "b" stays behind.
    EXPECT_EQ(dots->triggerIds.at(T::NewCharacter), (NotificationDotsManager::Ids{"b"}));
    dots->ClearTrigger(T::CharacterUpgrade | T::NewCharacter, "");
    // Once its entries are cleared the key itself is gone, not just its list emptied.
    EXPECT_FALSE(dots->triggerIds.contains(T::NewCharacter));
    EXPECT_TRUE(dots->triggerIds.contains(T::CharacterUpgrade)) << "the manager clears it itself";
    // One event for each of the two calls that changed something, even though the second named two
    // triggers.
    EXPECT_EQ(events, 2);
}

TEST_F(NotificationDotsTest, BelowTheTournamentRatingTheTournamentBubblesGoAndTheWidgetsHearOfIt) {
    Ready();
    // The test only makes sense for a player below the rating for tournaments, so the fixture is
    // checked first and a player with more points fails here with a clear cause.
    ASSERT_LT(AzureOnlineManager::instance()->GameProfile()->arenaProfile.maxCareerPoints, 40);
    dots->triggerIds = {{T::TournamentAvailable, {kNoId}}, {T::NewShoe, {"s"}}};
    events = 0;
    dots->OnTournamentEventStateUpdated();
    EXPECT_FALSE(dots->triggerIds.contains(T::TournamentAvailable));
    EXPECT_TRUE(dots->triggerIds.contains(T::NewShoe));
    // One event for the dropped trigger. The shoe entry is left alone, so the update removes the
    // tournament bubble without clearing the rest.
    EXPECT_EQ(events, 1);
    dots->OnTournamentEventStateUpdated();
    EXPECT_EQ(events, 1) << "nothing dropped, nothing said";
}

TEST_F(NotificationDotsTest, TwoCareerLevelRisesCountTwoAndReachedRewardsAreClaimable) {
    Ready();
    const auto config = AzureOnlineManager::instance()->GameConfig();
    // The pointers lead into the configuration's dictionary; the local config is held for the
    // whole test while they are in use.
    std::vector<const Online::Server::Models::CareerMilestoneDefinition*> steps;
    for (const auto& [key, step] : config->arenasConfig->careerMilestonesDefinitionsDict)
        steps.push_back(&step);
    // Sorted by career order, so that the next element is the next rise. The dictionary's own
    // order need not match it.
    std::sort(steps.begin(), steps.end(), [](auto* a, auto* b) { return a->order < b->order; });
    // A reference into the cached profile: the points set below are changed in place, with no
    // fetch in between.
    auto& arena = CachedGame().arenaProfile;
    const auto now = std::find_if(steps.begin(), steps.end(), [&](auto* s) {
        return s->careerId == ArenaProfileExtensions::GetCurrentCareerId(&arena, config.get());
    });
    ASSERT_NE(now, steps.end());
    // The current step plus the two above it must exist, as the loop reads now + 1 and now + 2.
    // With fewer it would run past the end.
    ASSERT_GE(steps.end() - now, 3) << "two steps above the fixture's";
    dots->triggerIds.clear();
    events = 0;
    for (int rise = 1; rise <= 2; ++rise) {
        // Sets the points to exactly the minimum of the next step, the lowest value that reaches
        // it. The best rating moves along with the current one.
        arena.careerPoints = arena.maxCareerPoints = (*(now + rise))->minPoints;
        // Reported after each rise on its own. That leaves two separate entries, which is why the
        // count below is 2.
        dots->OnProfileUpdated();
    }
    DotColor color = DotColor::Green;
    EXPECT_EQ(dots->GetTriggerCount(T::NewCareerLevel, "", color), 2);
    EXPECT_GE(events, 2);
    // Every reward up to the new points and not claimed counts, once.
    int claimable = 0;
    for (auto* step : steps)
        for (const auto& reward : step->rewardsList)
            claimable += ArenaProfileExtensions::CanClaim(&arena, &reward) ? 1 : 0;
    // Counted with the points as they stand after the second rise, so rewards passed on the way
    // are included as long as they can still be claimed.
    EXPECT_EQ(dots->GetTriggerCount(T::NewCareerReward, "", color), claimable);
    // Updating again with the same points must not list a reward a second time.
    dots->OnProfileUpdated();
    EXPECT_EQ(dots->GetTriggerCount(T::NewCareerReward, "", color), claimable) << "no second entry";
}

// ---- The profile feed against the stand-in: shards granted there, the profile fetched again ----

struct ShardsCase {
    const char* name;
    // The amounts replace what the player holds and are not added to it: 20 for a ball with 3
    // shards means 20, not 23. Currencies left out keep the fixture's amount.
    std::map<std::string, int> held;  // currencies set at the stand-in
    // Compared as a whole, so a trigger too many fails just like a missing one.
    Store expected;                   // the gear and character triggers afterwards
};

// Lets GoogleTest print the case by name in its messages.
std::ostream& operator<<(std::ostream& out, const ShardsCase& c) {
    return out << c.name;
}

class ProfileFeedTest : public NotificationDotsTest, public ::testing::WithParamInterface<ShardsCase> {
protected:
    // Leaves out all other triggers, such as those for missions or careers, which may be present
    // for their own reasons. A key with an empty list is copied too, so an empty result means that
    // none of the six keys exists.
    Store GearAndCharacterTriggers() const {
        Store found;
        for (T t : {T::NewShoe, T::NewFootball, T::NewCharacter, T::ShoeUpgrade, T::FootbalUpgrade,
                    T::CharacterUpgrade})
            if (dots->triggerIds.contains(t)) found[t] = dots->triggerIds.at(t);
        return found;
    }
    void HoldAtTheStandin(const std::map<std::string, int>& held) {
        EditStandinPlayer([&](standin::PlayerData& player) {
            for (const auto& [currency, amount] : held)
                player.game().inventoryProfile.currenciesDict[currency] = {currency, amount};
        });
        // The fetch finishes over several frames, so frames are run until it is done. It is this
        // new profile that makes the manager look at the changed amounts.
        const auto fetch = AzureOnlineManager::instance()->SDK()->GetProfile();
        ASSERT_TRUE(RunUntil([&] { return fetch.IsCompleted(); }));
        // Tells a failed fetch apart from a manager that did not react.
        ASSERT_TRUE(fetch.Result().IsValidReponse());
    }
};

// Worked through with the fixture's 1250 gold: 10 shards and 100 gold for Female_Human are
// covered, so both bubbles rise. With 5 shards, or with 99 gold, only the new-character bubble
// does. Ball_Comet goes from 3 to 20 shards, enough even at the rare price of 20 shards and 200
// gold, but a ball that already had shards is not new.
TEST_P(ProfileFeedTest, NewShardsAndAffordableUpgradesRaiseTheirBubbles) {
    const ShardsCase& c = GetParam();
    Ready();
    ASSERT_TRUE(GearAndCharacterTriggers().empty()) << "nothing new or affordable in the fixture";
    events = 0;
    HoldAtTheStandin(c.held);
    EXPECT_EQ(GearAndCharacterTriggers(), c.expected);
    EXPECT_GE(events, 1);
}

// The returning fixture: Female_Human at level 1 without shards, Ball_Comet at level 1 with 3 shards,
// 1250 gold; a common level 2 costs 10 shards and 100 gold, a rare one 20 and 200. Shoe_Striker has no save.
INSTANTIATE_TEST_SUITE_P(
    Feed, ProfileFeedTest,
    ::testing::Values(
        ShardsCase{"NewCharacterShardsAffordAnUpgrade",
                   {{"Currency_Shard_Female_Human", 10}},
                   {{T::NewCharacter, {"Female_Human"}}, {T::CharacterUpgrade, {"Female_Human"}}}},
        ShardsCase{"NewCharacterShardsTooFewToUpgrade",
                   {{"Currency_Shard_Female_Human", 5}},
                   {{T::NewCharacter, {"Female_Human"}}}},
        ShardsCase{"NewCharacterShardsWithoutTheGold",
                   {{"Currency_Shard_Female_Human", 10}, {"Currency_Gold", 99}},
                   {{T::NewCharacter, {"Female_Human"}}}},
        ShardsCase{"MoreShardsOfAHeldBallAffordItsUpgradeButAreNotNew",
                   {{"Currency_Shard_Ball_Comet", 20}},
                   {{T::FootbalUpgrade, {"Ball_Comet"}}}},
        ShardsCase{"ShardsOfGearWithoutASaveRaiseNothing", {{"Currency_Shard_Shoe_Striker", 10}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs as a plain test on a parameterised fixture, so GetParam() must not be called here.
TEST_F(ProfileFeedTest, AnUpgradeBubbleGoesWhenItIsNoLongerAffordableAndANewOneStaysUntilCleared) {
    Ready();
    HoldAtTheStandin({{"Currency_Shard_Female_Human", 10}});
    ASSERT_TRUE(dots->triggerIds.contains(T::CharacterUpgrade));
    // Changes only the gold; the 10 shards from the step before are still held. 50 is less than
    // the 100 that the upgrade costs.
    HoldAtTheStandin({{"Currency_Gold", 50}});
    // The key stays with an empty list here, unlike after ClearTrigger, so code that asks only
    // whether the key exists would still see the trigger.
    EXPECT_EQ(dots->triggerIds.at(T::CharacterUpgrade), NotificationDotsManager::Ids{})
        << "the manager takes its own upgrade bubbles back";
    DotColor color = DotColor::Green;
    // Only the new-character entry is left to count. It turns the colour yellow and also names the
    // character to show first.
    EXPECT_EQ(dots->GetTriggerCount(T::NewCharacter | T::CharacterUpgrade, "Female_Human", color), 1);
    EXPECT_EQ(color, DotColor::Yellow);
    EXPECT_EQ(dots->GetFirstNewUnlockedCharacter(), "Female_Human");
}

TEST_F(NotificationDotsTest, TheHomeScreensBubblesFollowTheStore) {
    Ready();
    GameObject* dot = Find("Panels/BottomBar/Container/CareerEntry/Dot");
    ASSERT_NE(dot, nullptr);
    dots->triggerIds.clear();
    // Writing to the store does not redraw anything by itself; the widgets look again when this
    // event is raised.
    dots->RaiseChangedEvent();
    EXPECT_FALSE(dot->transform()->Find("Bubble")->gameObject()->activeSelf());
    dots->AddDot(T::NewCareerReward, "r1");
    dots->RaiseChangedEvent();
    EXPECT_TRUE(dot->transform()->Find("Bubble")->gameObject()->activeSelf());
    // A single reward would show its number on a bubble for that trigger alone. This one covers
    // two triggers, and then red gives the exclamation mark.
    EXPECT_EQ(dot->GetComponent<NotificationDotUI>()->countText.Get()->text(), "!")
        << "red, over two triggers";
}

TEST_F(NotificationDotsTest, TheStoreIsKeptAClearedStoreStaysClearAndACorruptOneIsDiscarded) {
    Ready();
    dots->triggerIds = {{T::NewCharacter, {"Char_1"}}, {T::NewCareerLevel, {kNoId}}};
    dots->Save();
    // Triggers are saved by name and not by number, with the missing id written as null.
    EXPECT_EQ(engine::Preferences::GetString(NotificationDotsManager::PreferenceKey),
              R"({"NewCareerLevel":[null],"NewCharacter":["Char_1"]})");
    // Empties only the memory, not the saved text, so whatever Load() brings back must come from
    // the preferences.
    dots->triggerIds.clear();
    dots->Load();
    EXPECT_EQ(dots->triggerIds.size(), 2u);
    EXPECT_EQ(dots->GetFirstNewUnlockedCharacter(), "Char_1");

    // No Save() follows, so the clearing has to write the store itself; otherwise the next Load()
    // would bring both entries back.
    dots->ClearTrigger(T::NewCharacter | T::NewCareerLevel, "");
    dots->Load();
    EXPECT_TRUE(dots->triggerIds.empty()) << "the cleared bubbles do not come back";

    // The unknown name comes first and its list holds a number instead of a text. It is skipped
    // without losing the shoe entry after it.
    engine::Preferences::SetString(NotificationDotsManager::PreferenceKey, R"({"Nope":[1],"NewShoe":["s"]})");
    dots->Load();
    EXPECT_EQ(dots->triggerIds.size(), 1u) << "unknown names are skipped";
    // Text that cannot be parsed also empties what was in memory, so the shoe entry from the load
    // before does not survive. The bad text is removed from the preferences too.
    engine::Preferences::SetString(NotificationDotsManager::PreferenceKey, "not json");
    dots->Load();
    EXPECT_TRUE(dots->triggerIds.empty());
    EXPECT_EQ(engine::Preferences::GetString(NotificationDotsManager::PreferenceKey), "");
}

TEST_F(NotificationDotsTest, AFreeDailyChallengePlayHoldsOneEntryAndOneEvent) {
    // Has to come before Ready(), so that the menu starts with the changed points.
    EditFixture([](nlohmann::json& game) { game["ap"]["mcp"] = 60; });
    Ready();
    // Adds up the list lengths rather than the keys, so a second entry under the same trigger is
    // noticed.
    const auto held = [&] {
        int entries = 0;
        for (T t : {T::DailyChallengeAccuracy, T::DailyChallengeCurve, T::DailyChallengePower})
            if (dots->triggerIds.contains(t)) entries += static_cast<int>(dots->triggerIds.at(t).size());
        return entries;
    };
    // The entries may take some frames to appear, so the test waits for the first before it notes
    // how many there are.
    ASSERT_TRUE(RunUntil([&] { return held() > 0; }));
    const int entries = held();
    events = 0;
    Settled(10);
    EXPECT_EQ(held(), entries) << "one entry per challenge type, frame after frame";
    EXPECT_EQ(events, 0) << "no event while nothing changes";
    dots->triggerIds.clear();
    // One run puts all the entries back and raises a single event for them together, not one per
    // challenge.
    Run();
    EXPECT_EQ(held(), entries);
    EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace menu_test
