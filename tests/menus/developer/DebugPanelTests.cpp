#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RichText.h"
#include "frame/performance/PerfProfileManager.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/widgets/SimpleFPSCounter.h"
#include "match/shot/GameplayCheats.h"
#include "menus/developer/DebugUIPPanelGeneralTab.h"
#include "menus/developer/DebugUIPanel.h"
#include "menus/developer/DebugUIPanelArenaTab.h"
#include "menus/developer/DebugUIPanelBagsTab.h"
#include "menus/developer/DebugUIPanelCharactersTab.h"
#include "menus/developer/DebugUIPanelFTUETab.h"
#include "menus/developer/DebugUIPanelGearTab.h"
#include "menus/developer/DebugUIPanelLeaguesTab.h"
#include "menus/developer/DebugUIPanelRow.h"
#include "menus/developer/DebugUIPanelShopTab.h"
#include "menus/developer/DebugUIPanelUserPropertiesTab.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/economy/PurchaseManager.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "services/TrackingManager.h"
#include "support/EconomyTestSupport.h"

namespace {

using namespace DebugUI;
using Kick = GameplayCheats::KickPower;

// Puts the cheat switches back to their defaults around each test.
struct CheatDefaults {
    // Resetting on entry as well as on exit means a test starts from known values even if
    // something that ran before it, without this guard, changed the switches.
    CheatDefaults() { Reset(); }
    ~CheatDefaults() { Reset(); }
    static void Reset() {
        Kick::useCheatSpeed = false;
        Kick::minSpeed = 65.0f;
        Kick::maxSpeed = 130.0f;
        GameplayCheats::GoalKeeper::SelectedGoalkeeper = 0;
        // With -1 no arena is chosen, and the general tab shows "Default arena".
        GameplayCheats::Arena::SelectedArena = -1;
    }
};

// 72.5 and 73.5 are exact in a float, so they really test the tie rule. Rounding halves up would
// turn 72.5 into 73, and cutting off the fraction would turn 73.5 into 73; only ties to even give
// 72 and 74.
TEST(DebugSpeedText, WholeNumbersWithHalvesToTheEvenNeighbour) {
    const struct {
        float speed;
        const char* shown;
    } kCases[] = {{72.5f, "72"}, {73.5f, "74"}, {65.0f, "65"}, {64.6f, "65"}, {130.4f, "130"}};
    for (const auto& c : kCases) EXPECT_EQ(DebugUIPPanelGeneralTab::SpeedText(c.speed), c.shown) << c.speed;
}

// The panel's tabs in the order of their buttons.
enum Tab { General, Bags, Shop, Currencies, Characters, Gear, Arena, Ftue, Leagues, Properties };

// Runs over the same table that feeds the tab's controls, so a control added there is checked here
// without a new case.
TEST(DebugDummyBoards, EveryControlBuildsItsBoardWithThePlayerAtTheirRank) {
    for (const auto& control : DebugUIPanelLeaguesTab::DummyBoards) {
        SCOPED_TRACE(control.control);
        const auto board =
            DebugUIPanelLeaguesTab::BuildDummyBoard(control.playerRank, control.count, "board-1", "me", "Me");
        ASSERT_EQ(board.entries.size(), static_cast<std::size_t>(control.count));
        ASSERT_NE(board.leaderboardModel, nullptr);
        EXPECT_EQ(board.leaderboardModel->id, "board-1");
        EXPECT_EQ(board.leaderboardModel->endsInSeconds, 1000);
        int players = 0;
        for (std::size_t i = 0; i < board.entries.size(); ++i) {
            const auto& entry = board.entries[i];
            EXPECT_EQ(entry.leaderboardId, "board-1");
            // Scores fall by one per place from the entry count down to 1, so the order has no
            // ties. On a board of 91 the first entry has 91 and the last has 1.
            EXPECT_EQ(entry.score, control.count - static_cast<std::int64_t>(i));
            // Ranks count from 1 and indexes from 0: rank 15 is index 14, which on a board of 91
            // scores 77. The dummies are named by index, so that board has no Dummy14.
            if (static_cast<std::int32_t>(i) + 1 == control.playerRank) {
                ++players;
                EXPECT_EQ(entry.azureId, "me");
                EXPECT_EQ(entry.name, "Me");
            } else {
                EXPECT_EQ(entry.azureId, "Dummy" + std::to_string(i));
                EXPECT_EQ(entry.name, "Dummy" + std::to_string(i));
            }
        }
        // A rank of 0 or one above the count would match no index and leave this at 0.
        EXPECT_EQ(players, 1) << "the player stands on the board once";
    }
}

// The cases show where each text comes from. A triggered item counts down from its save, and only
// when activated with time left. A scheduled item shows its model's seconds unformatted and needs
// no save. The recurrent case expects 100 although its save holds 0, so that number is not read
// from the save. A permanent item has neither an end nor a cap.
TEST(DebugShopRow, EndsAndPurchasesFollowTheItemKind) {
    using namespace Online::Server::Models;
    ShopTriggeredItemModel triggered;
    triggered.purchaseCap = 5;
    ShopScheduledItemModel scheduled;
    scheduled.purchaseCap = 1;
    scheduled.endsInSeconds = 500;
    ShopRecurrentItemModel recurrent;
    recurrent.purchaseCap = 3;
    ShopPermanentItemModel permanent;
    // Leaves activationDate unset when not activated, which is how the "not activated" case
    // differs: it has 90 seconds left, yet shows no end.
    const auto saved = [](std::int64_t endsIn, bool activated, std::int32_t bought) {
        ShopItemSave save;
        save.endsInSeconds = endsIn;
        save.purchaseCount = bought;
        if (activated) save.activationDate = TimerUtility::ConvertToDateTime(1740571200);
        return std::optional<ShopItemSave>(save);
    };
    // The rows hold pointers to the models declared above, so those must stay in scope for as long
    // as the table is used.
    const struct {
        const char* name;
        const BaseShopItemModel* item;
        std::optional<ShopItemSave> save;
        const char* endsIn;
        const char* purchased;
    } kCases[] = {
        {"triggered, activated", &triggered, saved(90, true, 2), "Ends in 01m 30s", "Purchased 2/5"},
        {"triggered, a second left", &triggered, saved(1, true, 0), "Ends in 01s", "Purchased 0/5"},
        {"triggered, run out", &triggered, saved(0, true, 0), "Ends in --", "Purchased 0/5"},
        {"triggered, not activated", &triggered, saved(90, false, 1), "Ends in --", "Purchased 1/5"},
        {"triggered, no save", &triggered, std::nullopt, "Ends in --", "Purchased 0/5"},
        {"scheduled", &scheduled, std::nullopt, "Ends in 500", "Purchased 0/1"},
        {"recurrent", &recurrent, saved(0, false, 3), "Ends in 100", "Purchased 3/3"},
        {"permanent", &permanent, saved(0, false, 4), "Ends in --", "Purchased -/-"},
    };
    for (const auto& c : kCases) {
        // The texts take a pointer, and null stands for an item the player has no save for; the
        // count then reads as 0, as in "Purchased 0/5".
        const ShopItemSave* save = c.save ? &*c.save : nullptr;
        EXPECT_EQ(DebugUIPanelShopTab::ExpiresInText(*c.item, save), c.endsIn) << c.name;
        EXPECT_EQ(DebugUIPanelShopTab::PurchaseCountText(*c.item, save), c.purchased) << c.name;
    }
}

// Without a session owner the item tabs say so and hide their list.
TEST(DebugItemTabs, WithoutAProfileTheErrorShowsAndTheListHides) {
    // Must exist before any game object is created. It brings no signed-in player, which is what
    // sends LoadInfo down its error path.
    engine::testing::Harness harness;
    const struct {
        const char* name;
        // Returns the common base type, so that one loop can run both tabs through the same
        // members.
        std::function<DebugUIPanelListTab*(engine::GameObject*)> add;
    } kCases[] = {
        {"characters", [](engine::GameObject* go) { return go->AddComponent<DebugUIPanelCharactersTab>(); }},
        {"gear", [](engine::GameObject* go) { return go->AddComponent<DebugUIPanelGearTab>(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = engine::GameObject::Create(c.name);
        DebugUIPanelListTab* tab = c.add(go);
        // Only the two members this path touches are wired up by hand; a test that fills rows
        // would need more of the tab's references set.
        tab->rowContainer = engine::GameObject::Create("Rows", go->transform())->transform();
        tab->errorLabel = engine::GameObject::Create("Error", go->transform())->AddComponent<engine::Label>();
        tab->LoadInfo();
        EXPECT_EQ(tab->errorLabel.Get()->text(), "Missing user profile!");
        EXPECT_FALSE(tab->rowContainer.Get()->gameObject()->activeSelf());
    }
}

class DebugGeneralTab : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the harness is already up when
    // the first object is created. The labels are needed because the Change methods write their
    // new text into them.
    DebugGeneralTab() {
        engine::GameObject* go = engine::GameObject::Create("General");
        tab = go->AddComponent<DebugUIPPanelGeneralTab>();
        tab->minSpeedLabel =
            engine::GameObject::Create("Min", go->transform())->AddComponent<engine::Label>();
        tab->maxSpeedLabel =
            engine::GameObject::Create("Max", go->transform())->AddComponent<engine::Label>();
        tab->goalkeeperLabel =
            engine::GameObject::Create("Keeper", go->transform())->AddComponent<engine::Label>();
    }
    engine::testing::Harness harness;
    CheatDefaults defaults;
    DebugUIPPanelGeneralTab* tab = nullptr;
};

// A change that would cross the other limit is dropped whole, not clamped. From 125 a step of 5
// lands on 130 and is kept, while the next step of 1 would give 131 and leaves 130. Lowering the
// maximum to 129 is refused for the same reason, since the minimum is at 130.
TEST_F(DebugGeneralTab, TheMinimumMayReachButNeverPassTheMaximum) {
    Kick::minSpeed = 125.0f;
    tab->ChangeMinSpeed(5.0f);
    EXPECT_FLOAT_EQ(Kick::minSpeed, 130.0f) << "equal is allowed";
    tab->ChangeMinSpeed(1.0f);
    EXPECT_FLOAT_EQ(Kick::minSpeed, 130.0f) << "above is refused";
    tab->ChangeMaxSpeed(-1.0f);
    EXPECT_FLOAT_EQ(Kick::maxSpeed, 130.0f);
    tab->ChangeMaxSpeed(2.5f);
    // The maximum is now 132.5, and the tie goes to the even neighbour, so the label says 132 and
    // not 133.
    EXPECT_EQ(tab->maxSpeedLabel->text(), "132");
    EXPECT_EQ(tab->minSpeedLabel->text(), "130");
}

TEST_F(DebugGeneralTab, TheGoalkeeperWrapsToTheFirst) {
    // Index 4 is the last goalkeeper, so a single step has to wrap. Adding one to the list moves
    // this number.
    GameplayCheats::GoalKeeper::SelectedGoalkeeper = 4;
    tab->ChangeGoalKeeper();
    EXPECT_EQ(tab->goalkeeperLabel->text(), "Generic Goalkeeper");
    tab->ChangeGoalKeeper();
    EXPECT_EQ(tab->goalkeeperLabel->text(), "Gladiator");
}

// The shipped menu against the stand-in with the developer setting on.
class DebugPanelTest : public economy_test::EconomyE2E {
protected:
    void SetUp() override {
        economy_test::EconomyE2E::SetUp();
        // Set before any test body reaches the menu; without it the menu hands out no debug panel
        // and Panel() returns null.
        DebugUIPanel::developerPanelEnabled = true;
    }
    void TearDown() override {
        // The flag is static, so leaving it on would carry the debug panel over into later tests
        // of the same process.
        DebugUIPanel::developerPanelEnabled = false;
        economy_test::EconomyE2E::TearDown();
    }
    // Returns void because ASSERT_TRUE needs that; a failed wait leaves this helper and is
    // recorded as a failure of the test.
    void ReachTheMenu() {
        ReachMenu();
        // The null check comes first because the menu does not exist until its scene is up.
        // Starting panels must be gone too, or they could still be on screen when a test opens its
        // own.
        ASSERT_TRUE(RunUntil([] { return Menu() && !Menu()->IsShowingStartingPanels(); }, 600));
        Frames(30);
    }
    static MainMenuUIContainer* Menu() { return MainMenuUIContainer::Menu(); }
    static DebugUIPanel* Panel() { return Menu()->GetPanel<DebugUIPanel>(UIPanel::DebugMenu); }
    // Can be called again while the panel is open, which the looping tests use to move from tab to
    // tab.
    void OpenTab(int index) {
        Menu()->ShowPanel(UIPanel::DebugMenu);
        ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::DebugMenu); }, 300));
        Frames(30);
        DebugUIPanelTabButton* button = Panel()->tabButtons.at(static_cast<std::size_t>(index)).Get();
        // A tab's button is a toggle, so tapping the one already shown would hide it. The first
        // tab is shown when the panel opens, which makes OpenTab(0) the usual case for this check.
        if (!button->isPanelActive) button->OnClick();
        Frames(2);
    }
    // Skips rows already marked for destruction: after a refill the old ones can still be children
    // of the list, and counting them would give too many rows or return a stale one.
    static std::vector<DebugUIPanelRow*> Rows(engine::Transform* list) {
        std::vector<DebugUIPanelRow*> rows;
        for (int i = 0; i < list->childCount(); ++i)
            if (engine::GameObject* go = list->GetChild(i)->gameObject(); !go->IsDestroying())
                rows.push_back(go->GetComponent<DebugUIPanelRow>());
        return rows;
    }
    // Gives null when the tab at that index is not a T, so a wrong order in the Tab enum shows up
    // as a failed cast. T may also be the shared base DebugUIPanelListTab.
    template <class T>
    static T* TabAt(Tab index) {
        return dynamic_cast<T*>(Panel()->tabButtons.at(static_cast<std::size_t>(index)).Get()->panel.Get());
    }
    // The row whose text starts with the prefix.
    static DebugUIPanelRow* RowStarting(engine::Transform* list, const std::string& prefix) {
        // Searching backwards from position 0 can match only at the start of the text. The first
        // row in list order wins, so the prefix must be long enough to tell similar ids apart.
        for (DebugUIPanelRow* row : Rows(list))
            if (row->label.Get()->text().rfind(prefix, 0) == 0) return row;
        return nullptr;
    }
    // Waits for both signs, the tab's own busy state and the spinner count, so a spinner left
    // behind makes this return false even when the tab is done. Callers assert on the result.
    bool CallsEnded(const DebugUIPanelListTab* tab) {
        return RunUntil([&] { return !tab->Busy() && SpinnerRequests() == 0; }, 600);
    }
    // A hidden button does not count, whatever caption it still carries. Returns null when no row
    // offers the caption, which a caller can use as a poll condition.
    static DebugUIPanelRow* RowWith(engine::Transform* list, const std::string& caption) {
        for (DebugUIPanelRow* row : Rows(list))
            if (row->button.Get()->gameObject()->activeSelf() && row->buttonLabel.Get()->text() == caption)
                return row;
        return nullptr;
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the defaults hold for
    // the whole life of the menu.
    CheatDefaults defaults;
};

TEST_F(DebugPanelTest, PanelHundredIsMappedOnlyUnderTheDeveloperSetting) {
    ReachTheMenu();
    EXPECT_NE(Panel(), nullptr);
    // Cleared while the menu is already up: the flag is consulted on each lookup, not just when
    // the menu is built.
    DebugUIPanel::developerPanelEnabled = false;
    EXPECT_EQ(Panel(), nullptr);
    // Asking for the base type rules out a failed cast as the reason for the null above; the panel
    // itself is not handed out.
    EXPECT_EQ(Menu()->GetPanel<BaseUIPanel>(UIPanel::DebugMenu), nullptr);
}

TEST_F(DebugPanelTest, TheFirstTabShowsAndTheArenaWrapsBackToTheDefault) {
    ReachTheMenu();
    OpenTab(0);
    auto* general = dynamic_cast<DebugUIPPanelGeneralTab*>(Panel()->tabButtons.at(0).Get()->panel.Get());
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->container.Get()->activeSelf());
    EXPECT_FALSE(Panel()->tabButtons.at(1).Get()->panel.Get()->container.Get()->activeSelf());
    EXPECT_EQ(general->arenaLabel.Get()->text(), "Default arena");
    // This first step has to leave -1, or the loop below would end at once and prove nothing about
    // wrapping.
    general->ChangeArena();
    EXPECT_NE(general->arenaLabel.Get()->text(), "Default arena");
    // The limit of 100 turns a wrap that never comes into a failed check on the next line instead
    // of an endless loop.
    for (int i = 0; i < 100 && GameplayCheats::Arena::SelectedArena != -1; ++i) general->ChangeArena();
    EXPECT_EQ(GameplayCheats::Arena::SelectedArena, -1);
    EXPECT_EQ(general->arenaLabel.Get()->text(), "Default arena");
    // The shown tab's button hides it again.
    Panel()->tabButtons.at(0).Get()->OnClick();
    EXPECT_FALSE(general->container.Get()->activeSelf());
}

// Covers both states a fixture may be in: a bag that can be started, or bags that are all
// unlocking already.
TEST_F(DebugPanelTest, ABagStartsThenAfterItsTimeAndARefreshItsClaimShowsTheReveal) {
    ReachTheMenu();
    OpenTab(1);
    auto* bags = dynamic_cast<DebugUIPanelBagsTab*>(Panel()->tabButtons.at(1).Get()->panel.Get());
    ASSERT_NE(bags, nullptr);
    DebugUIPanelRow* start = RowWith(bags->rowContainer.Get(), "Start");
    if (start == nullptr) {
        // Every bag of the fixture unlocks already: let them finish first.
        clock->Advance(engine::TimeSpan::FromHours(48.0));
    } else {
        start->button.Get()->onClick.Invoke();
        // The start has to be finished before the clock jumps; otherwise the bag's time would
        // begin after the jump and it would not be ready.
        ASSERT_TRUE(RunUntil([&] { return !bags->Busy(); }, 600));
    }
    clock->Advance(engine::TimeSpan::FromHours(48.0));
    // Moving the clock alone does not change the listed rows; the refresh brings in the new state
    // and with it the "Claim" caption.
    bags->RefreshBags();
    // The row is looked up afresh on each poll and again for the tap, because a refill replaces
    // the rows and makes earlier pointers such as start useless.
    ASSERT_TRUE(RunUntil([&] { return !bags->Busy() && RowWith(bags->rowContainer.Get(), "Claim"); }, 600));
    RowWith(bags->rowContainer.Get(), "Claim")->button.Get()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::BagRewardsPopup); }, 600));
    EXPECT_EQ(SpinnerRequests(), 0);
    ExpectWalletsAgree();
}

TEST_F(DebugPanelTest, TheShopTabListsTheShopAndBuysAnItem) {
    ReachTheMenu();
    OpenTab(2);
    auto* shop = dynamic_cast<DebugUIPanelShopTab*>(Panel()->tabButtons.at(2).Get()->panel.Get());
    ASSERT_NE(shop, nullptr);
    DebugUIPanelRow* free = nullptr;
    // Polls because the shop's rows may not be there yet when the tab opens. The id is searched
    // for anywhere in the text, as it need not stand at the start.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (DebugUIPanelRow* row : Rows(shop->rowContainer.Get()))
                if (row->label.Get()->text().find("ShopItem_Free_Gems") != std::string::npos) free = row;
            return free != nullptr;
        },
        600));
    EXPECT_EQ(free->buttonLabel.Get()->text(), "Free");
    const int gems = StandinAmount("Currency_Gems");
    free->button.Get()->onClick.Invoke();
    ASSERT_TRUE(RunUntil(
        [] {
            // The purchase is over once no item is being bought and no spinner is asked for; the
            // null check covers a manager that is not up.
            const PurchaseManager* purchases = PurchaseManager::instance();
            return purchases && !purchases->CurrentPurchasingItem() && SpinnerRequests() == 0;
        },
        1200));
    Frames(60);
    // Asks only for more gems than before, so the size of the free gift can change in the fixture
    // without breaking this.
    EXPECT_GT(StandinAmount("Currency_Gems"), gems);
    ExpectWalletsAgree();
}

}  // namespace

namespace {

TEST_F(DebugPanelTest, TheGeneralTabShowsTheIdsAndSwitchesTheFrameRate) {
    ReachTheMenu();
    OpenTab(General);
    auto* general = TabAt<DebugUIPPanelGeneralTab>(General);
    ASSERT_NE(general, nullptr);
    Frames(2);
    ASSERT_NE(TrackingManager::instance(), nullptr);
    // Guards the next check: if the id were empty, an empty label would match it and the
    // comparison would prove nothing.
    EXPECT_FALSE(TrackingManager::instance()->userId.empty());
    // The labels read rich text, so ids are shown escaped and have to be compared in that form.
    EXPECT_EQ(general->deviceIdLabel.Get()->text(),
              engine::RichText::Escape(TrackingManager::instance()->userId));
    EXPECT_EQ(general->accountIdLabel.Get()->text(), engine::RichText::Escape(AccountId()));
    EXPECT_EQ(general->gpuLabel.Get()->text(), engine::RichText::Escape(PerfProfileManager::GetGpuName()));
    // The counter belongs to the popup factory and not to the debug panel; the tab only switches
    // it.
    SimpleFPSCounter* counter = PopupFactory::instance()->fpsCounter.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->container.Get()->activeSelf()) << "hidden until switched on";
    general->ToggleFPSCounter();
    EXPECT_TRUE(counter->showFPS);
    EXPECT_TRUE(counter->container.Get()->activeSelf());
    // The counter writes its text while frames run, so right after the toggle the label may still
    // be empty.
    Frames(3);
    EXPECT_FALSE(counter->label.Get()->text().empty());
    general->ToggleFPSCounter();
    EXPECT_FALSE(counter->container.Get()->activeSelf());
}

// Characters and gear: one row per owned item, buttons usable by the item's state, and an upgrade that the
// stand-in performs once however often it is tapped.
TEST_F(DebugPanelTest, ItemTabsListTheProfileAndUpgradeOnce) {
    struct Case {
        const char* name;
        Tab tab;
        const char* upgraded;  // usable at the fixture's levels
        const char* path;
    };
    const Case kCases[] = {{"characters", Characters, "Male_Human", "/game/upgrade-character"},
                           {"gear", Gear, "Ball_Comet", "/game/upgrade-gear"}};
    ReachTheMenu();
    // Enough of everything for any next level.
    EditStandinPlayer([](standin::PlayerData& player) {
        for (auto& [id, value] : player.game().inventoryProfile.currenciesDict) value.value += 100000;
    });
    // Has to come before the first tap, since the request counts below rest on what was recorded
    // from here on.
    ObserveBodies();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        OpenTab(c.tab);
        auto* tab = TabAt<DebugUIPanelListTab>(c.tab);
        ASSERT_NE(tab, nullptr);
        const auto config = AzureOnlineManager::instance()->GameConfig();
        // Read again for each case, because the upgrade in the case before has changed the
        // player's data.
        const auto& game = CachedGame();
        // Unlock is usable only on a locked item, upgrade only on an unlocked one below its top
        // level, so an item at the top has both off. Price plays no part: an upgrade the player
        // cannot pay for still counts as usable.
        std::vector<std::pair<std::string, std::pair<bool, bool>>> expected;  // id, unlock, upgrade
        if (c.tab == Characters) {
            for (const auto& [id, save] : game.charactersProfile.charactersDict) {
                const bool unlocked =
                    CharacterSaveExtensions::IsUnlocked(&save, config.get(), &game.inventoryProfile);
                expected.push_back(
                    {id,
                     {!unlocked, unlocked && !CharacterSaveExtensions::IsAtMaxLevel(&save, config.get())}});
            }
        } else {
            for (const auto& [id, save] : game.gearProfile.gearDict) {
                const bool unlocked =
                    GearSaveExtensions::IsUnlocked(&save, config.get(), &game.inventoryProfile);
                expected.push_back(
                    {id, {!unlocked, unlocked && !GearSaveExtensions::IsAtMaxLevel(&save, config.get())}});
            }
        }
        const std::vector<DebugUIPanelRow*> rows = Rows(tab->rowContainer.Get());
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The two spaces and "Level: " after the id close it off, so a row for a longer id
            // with the same beginning does not match. Rows are compared by index and must follow
            // the order of the profile's dictionary.
            EXPECT_EQ(rows[i]->label.Get()->text().rfind(expected[i].first + "  Level: ", 0), 0u);
            EXPECT_EQ(rows[i]->button.Get()->interactable(), expected[i].second.first) << expected[i].first;
            EXPECT_EQ(rows[i]->secondButton.Get()->interactable(), expected[i].second.second)
                << expected[i].first;
        }
        DebugUIPanelRow* row = RowStarting(tab->rowContainer.Get(), c.upgraded);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->secondButton.Get()->interactable());
        const auto level = [&] {
            const standin::PlayerData player = StandinPlayer();
            return c.tab == Characters ? player.game().charactersProfile.charactersDict.at(c.upgraded).level
                                       : player.game().gearProfile.gearDict.at(c.upgraded).level;
        };
        const int before = level();
        row->secondButton.Get()->onClick.Invoke();
        row->secondButton.Get()->onClick.Invoke();  // refused: the first call runs
        ASSERT_TRUE(CallsEnded(tab));
        EXPECT_EQ(level(), before + 1);
        EXPECT_EQ(Bodies(c.path).size(), 1u);
        // The tab is filled afresh from the reply.
        DebugUIPanelRow* again = RowStarting(tab->rowContainer.Get(), c.upgraded);
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->label.Get()->text().find("Level: " + std::to_string(before + 1)), std::string::npos);
        ExpectWalletsAgree();
    }
}

TEST_F(DebugPanelTest, AnUpgradeTheServerRefusesChangesNothingAndLeavesNoSpinner) {
    ReachTheMenu();
    EditStandinPlayer([](standin::PlayerData& player) {
        for (auto& [id, value] : player.game().inventoryProfile.currenciesDict) value.value = 0;
    });
    OpenTab(Characters);
    auto* tab = TabAt<DebugUIPanelCharactersTab>(Characters);
    DebugUIPanelRow* row = RowStarting(tab->rowContainer.Get(), "Male_Human");
    ASSERT_NE(row, nullptr);
    row->secondButton.Get()->onClick.Invoke();
    ASSERT_TRUE(CallsEnded(tab));
    // 3 is the level the fixture gives this character, so the number changes with the fixture.
    EXPECT_EQ(StandinPlayer().game().charactersProfile.charactersDict.at("Male_Human").level, 3);
    EXPECT_FALSE(tab->Busy());
}

TEST_F(DebugPanelTest, EmptyItemListsSayWhatIsMissing) {
    EditFixture([](nlohmann::json& game) {
        // An empty object, not null: the profile exists but owns nothing, which gives a message of
        // its own instead of "Missing user profile!".
        game["cp"]["c_d"] = nlohmann::json::object();
        game["gep"]["g_d"] = nlohmann::json::object();
    });
    ReachTheMenu();
    const struct {
        Tab tab;
        const char* error;
    } kCases[] = {{Characters, "No Characters!"}, {Gear, "No Gear!"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.error);
        OpenTab(c.tab);
        auto* tab = TabAt<DebugUIPanelListTab>(c.tab);
        EXPECT_EQ(tab->errorLabel.Get()->text(), c.error);
        EXPECT_FALSE(tab->rowContainer.Get()->gameObject()->activeSelf());
        EXPECT_TRUE(Rows(tab->rowContainer.Get()).empty());
    }
}

// Claims of the arena tab against the stand-in: only a reached, unclaimed reward goes through; refusals show
// no reveal and leave no spinner.
TEST_F(DebugPanelTest, ArenaClaimsGoThroughExactlyWhenTheRewardCanBeClaimed) {
    // 35 points lie between the rewards at 30 and 60, which gives the table one reward that can be
    // claimed, one claimed before, and two out of reach.
    EditFixture([](nlohmann::json& game) {
        game["ap"]["cp"] = 35;
        game["ap"]["mcp"] = 35;
    });
    ReachTheMenu();
    OpenTab(Arena);
    auto* tab = TabAt<DebugUIPanelArenaTab>(Arena);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->careerIdLabel.Get()->text(), "Career_1");
    EXPECT_EQ(tab->careerPointsLabel.Get()->text(), "35");
    EXPECT_EQ(Rows(tab->rowContainer.Get()).size(), 5u) << "every reward of every step";
    const struct {
        const char* reward;
        bool usable;
        bool claimed;  // by the stand-in after the tap
    } kCases[] = {
        {"Career_1_Reward_10", false, true},    // claimed already
        {"Career_2_Reward_60", false, false},   // not reached
        {"Career_3_Reward_200", false, false},  // not reached
        {"Career_1_Reward_30", true, true},     // reached
    };
    // Collects reveals over the whole loop and is not cleared between cases. The expected count of
    // 1 holds because the one usable case is last; another one would need a running count.
    economy_test::RecordingReveal reveal;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reward);
        DebugUIPanelRow* row = nullptr;
        for (DebugUIPanelRow* each : Rows(tab->rowContainer.Get()))
            if (each->label.Get()->text().find(c.reward) != std::string::npos) row = each;
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->button.Get()->interactable(), c.usable);
        const std::size_t claimedBefore = StandinPlayer().game().arenaProfile.claimedRewards.size();
        row->button.Get()->onClick.Invoke();  // a tap on a refused reward reaches the stand-in too
        ASSERT_TRUE(CallsEnded(tab));
        Frames(5);
        // Copied into a local so that begin and end below come from the same container.
        const std::vector<std::string> claimed = StandinPlayer().game().arenaProfile.claimedRewards;
        EXPECT_EQ(std::find(claimed.begin(), claimed.end(), c.reward) != claimed.end(), c.claimed);
        // Tells an old claim from a new one: Career_1_Reward_10 is in the list before and after
        // its tap, so only the unchanged size shows that the tap granted nothing.
        EXPECT_EQ(claimed.size(), claimedBefore + (c.usable ? 1u : 0u));
        ASSERT_EQ(reveal.shown.size(), c.usable ? 1u : 0u) << "the reveal follows a granted claim only";
        if (c.usable) {
            EXPECT_EQ(reveal.shown[0]->provenience, BundleProvenience::Career);
            EXPECT_TRUE(reveal.shown[0]->multipleRewards);
        }
        // Dismisses the popups a tap may have raised, so the next case does not start behind them.
        // Popups without an OK button are passed over.
        for (SimplePopupBehaviour* popup : AllSimplePopups())
            if (popup->okAction) popup->okAction.Get()->onClick.Invoke();
        Frames(5);
    }
    ExpectWalletsAgree();
    DebugUIPanelRow* claimedRow = RowStarting(tab->rowContainer.Get(), "Career_1  Career_1_Reward_30");
    ASSERT_NE(claimedRow, nullptr);
    EXPECT_FALSE(claimedRow->button.Get()->interactable()) << "the tab was filled again";
}

TEST_F(DebugPanelTest, TheArenaTabOpensTheCareerScreenInItsPlace) {
    ReachTheMenu();
    OpenTab(Arena);
    TabAt<DebugUIPanelArenaTab>(Arena)->OpenMenu();
    ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CareerMenu); }, 300));
    // Waited for separately, since the debug menu may close some frames after the career screen
    // has opened.
    EXPECT_TRUE(RunUntil([] { return !Menu()->IsOpen(UIPanel::DebugMenu); }, 300));
}

// Both tutorial controls reset every step at the stand-in.
TEST_F(DebugPanelTest, TheTutorialResetsClearTheStandinSteps) {
    const struct {
        const char* name;
        Tab tab;
    } kCases[] = {{"general tab", General}, {"tutorial tab", Ftue}};
    ReachTheMenu();
    ObserveBodies();
    // The recorded bodies add up over both cases, so the expected count is 1 after the first reset
    // and 2 after the second.
    std::size_t sent = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Filled again for each case; otherwise the second reset would find the steps already
        // cleared by the first and pass without doing anything.
        EditStandinPlayer([](standin::PlayerData& player) {
            player.game().statisticsProfile.ftueStepsCompleted = {1, 2, 3};
        });
        OpenTab(c.tab);
        if (c.tab == General)
            TabAt<DebugUIPPanelGeneralTab>(General)->ResetFtue();
        else
            TabAt<DebugUIPanelFTUETab>(Ftue)->ResetFtue();
        ++sent;
        ASSERT_TRUE(RunUntil([&] { return Bodies("/game/ftue-reset-steps").size() == sent; }, 600));
        Frames(10);
        EXPECT_TRUE(StandinPlayer().game().statisticsProfile.ftueStepsCompleted.empty());
        EXPECT_TRUE(StandinPlayer().game().ftueProfile.completedSteps.empty());
    }
}

TEST_F(DebugPanelTest, TheLeaguesTabShowsTheGroupAndHandsOverADummyBoard) {
    ReachTheMenu();
    OpenTab(Leagues);
    auto* tab = TabAt<DebugUIPanelLeaguesTab>(Leagues);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->groupIdLabel.Get()->text(), CachedGame().groupProfile.groupId);
    EXPECT_FALSE(tab->groupIdLabel.Get()->text().empty());
    // The player's rank comes first, then the number of entries; swapped, the player would stand
    // at 91 on a board of 15.
    tab->LoadDummyData(15, 91, std::string("League_5"));
    // A copy, because the label is overwritten by the second board and the two texts are compared
    // afterwards.
    const std::string shown = tab->boardLabel.Get()->text();
    EXPECT_NE(shown.find("91 entries, you at 15, league League_5"), std::string::npos) << shown;
    // The manager's own updates go on: a second board is handed over as well.
    tab->LoadDummyData(1, 100, std::nullopt);
    EXPECT_NE(tab->boardLabel.Get()->text().find("100 entries, you at 1, league --"), std::string::npos);
    EXPECT_NE(tab->boardLabel.Get()->text(), shown);
    // Lets the game run on with the dummy board in place before checking that the host is still
    // up.
    Frames(60);
    EXPECT_TRUE(Host()->IsInitialized());
}

TEST_F(DebugPanelTest, UserPropertiesShowAsPlainKeyAndValue) {
    ReachTheMenu();
    const auto& cache = AzureOnlineManager::instance()->SDK()->UserPropertiesCache();
    ASSERT_NE(cache, nullptr);
    // Put into the client's cache before the tab opens, since the tab is filled from there. Both
    // key and value hold markup, so a text escaped only in part would fail the comparison.
    cache->userPropertiesDict["<b>Odd</b>"] = Online::Server::Models::PropertyValue(std::string("<i>x</i>"));
    OpenTab(Properties);
    auto* tab = TabAt<DebugUIPanelUserPropertiesTab>(Properties);
    const std::vector<DebugUIPanelRow*> rows = Rows(tab->rowContainer.Get());
    ASSERT_EQ(rows.size(), cache->userPropertiesDict.size());
    // Walks the rows in step with the dictionary, so the tab has to list the properties in the
    // dictionary's own order.
    std::size_t i = 0;
    for (const auto& [key, value] : cache->userPropertiesDict)
        EXPECT_EQ(rows[i++]->label.Get()->text(),
                  engine::RichText::Escape(key + ": " + value.ValueAsString()));
    EXPECT_NE(RowStarting(tab->rowContainer.Get(), engine::RichText::Escape("<b>Odd</b>: ")), nullptr);
}

}  // namespace
