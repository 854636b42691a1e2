/*
 * Exercises the developer panel's cheat controls, its bag and shop tabs, and the setting that
 * makes it reachable. The general tab is tested alone on hand-made labels, where a press changes
 * static cheat values and the text shown for them. The panel tests boot the game to its menu, open
 * a tab and press its buttons; the bag and shop actions take several frames, so those tests wait
 * before looking at the result. Cheat values and the developer setting are static, so the fixtures
 * reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "match/shot/GameplayCheats.h"
#include "menus/shell/DebugUIPPanelGeneralTab.h"
#include "menus/shell/DebugUIPanel.h"
#include "menus/shell/DebugUIPanelBagsTab.h"
#include "menus/shell/DebugUIPanelRow.h"
#include "menus/shell/DebugUIPanelShopTab.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "meta/EconomyTestSupport.h"
#include "meta/economy/PurchaseManager.h"

namespace {

using namespace DebugUI;
using Kick = GameplayCheats::KickPower;

// Puts the cheat switches back to their defaults around each test.
struct CheatDefaults {
    // The values are static and outlive a test. Resetting at both ends keeps out earlier leftovers
    // and cleans up even when an assertion ends the test early.
    CheatDefaults() { Reset(); }
    ~CheatDefaults() { Reset(); }
    static void Reset() {
        Kick::useCheatSpeed = false;
        Kick::minSpeed = 65.0f;
        Kick::maxSpeed = 130.0f;
        GameplayCheats::GoalKeeper::SelectedGoalkeeper = 0;
        // -1 stands for the default arena; the arena test cycles until it comes back.
        GameplayCheats::Arena::SelectedArena = -1;
    }
};

// 72.5 gives 72 and 73.5 gives 74, so a formatter that rounds halves up would fail on the first.
// Other values go to the nearest whole number: 64.6 to 65, 130.4 to 130.
TEST(DebugSpeedText, WholeNumbersWithHalvesToTheEvenNeighbour) {
    const struct {
        float speed;
        const char* shown;
    } kCases[] = {{72.5f, "72"}, {73.5f, "74"}, {65.0f, "65"}, {64.6f, "65"}, {130.4f, "130"}};
    for (const auto& c : kCases) EXPECT_EQ(DebugUIPPanelGeneralTab::SpeedText(c.speed), c.shown) << c.speed;
}

class DebugGeneralTab : public ::testing::Test {
protected:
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
    // Members are built before the constructor body runs, so the engine harness is up when the
    // first GameObject is created.
    engine::testing::Harness harness;
    CheatDefaults defaults;
    DebugUIPPanelGeneralTab* tab = nullptr;
};

TEST_F(DebugGeneralTab, TheMinimumMayReachButNeverPassTheMaximum) {
    // The maximum starts at 130. 125 + 5 reaches it, 131 is refused, and lowering the maximum to
    // 129 is refused from the other side. The last step makes it 132.5, which the label rounds to
    // the even 132.
    Kick::minSpeed = 125.0f;
    tab->ChangeMinSpeed(5.0f);
    EXPECT_FLOAT_EQ(Kick::minSpeed, 130.0f) << "equal is allowed";
    tab->ChangeMinSpeed(1.0f);
    EXPECT_FLOAT_EQ(Kick::minSpeed, 130.0f) << "above is refused";
    tab->ChangeMaxSpeed(-1.0f);
    EXPECT_FLOAT_EQ(Kick::maxSpeed, 130.0f);
    tab->ChangeMaxSpeed(2.5f);
    EXPECT_EQ(tab->maxSpeedLabel->text(), "132");
    EXPECT_EQ(tab->minSpeedLabel->text(), "130");
}

TEST_F(DebugGeneralTab, TheGoalkeeperWrapsToTheFirst) {
    // 4 has to be the last index: one press shows the first keeper and the next press the second.
    // Adding a keeper means raising this number.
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
        DebugUIPanel::developerPanelEnabled = true;
    }
    void TearDown() override {
        DebugUIPanel::developerPanelEnabled = false;
        economy_test::EconomyE2E::TearDown();
    }
    void ReachTheMenu() {
        ReachMenu();
        ASSERT_TRUE(RunUntil([] { return Menu() && !Menu()->IsShowingStartingPanels(); }, 600));
        Frames(30);
    }
    static MainMenuUIContainer* Menu() { return MainMenuUIContainer::Menu(); }
    static DebugUIPanel* Panel() { return Menu()->GetPanel<DebugUIPanel>(UIPanel::DebugMenu); }
    void OpenTab(int index) {
        Menu()->ShowPanel(UIPanel::DebugMenu);
        ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::DebugMenu); }, 300));
        Frames(30);
        DebugUIPanelTabButton* button = Panel()->tabButtons.at(static_cast<std::size_t>(index)).Get();
        // A click on the tab already shown hides it, so click only when it is closed.
        if (!button->isPanelActive) button->OnClick();
        Frames(2);
    }
    // Rows being destroyed can still be children of the list, so they are skipped. The other
    // children have to carry a DebugUIPanelRow, as RowWith reads its fields without a check.
    static std::vector<DebugUIPanelRow*> Rows(engine::Transform* list) {
        std::vector<DebugUIPanelRow*> rows;
        for (int i = 0; i < list->childCount(); ++i)
            if (engine::GameObject* go = list->GetChild(i)->gameObject(); !go->IsDestroying())
                rows.push_back(go->GetComponent<DebugUIPanelRow>());
        return rows;
    }
    // The caption of a hidden button is ignored. Gives the first match, or null when there is
    // none.
    static DebugUIPanelRow* RowWith(engine::Transform* list, const std::string& caption) {
        for (DebugUIPanelRow* row : Rows(list))
            if (row->button.Get()->gameObject()->activeSelf() && row->buttonLabel.Get()->text() == caption)
                return row;
        return nullptr;
    }
    CheatDefaults defaults;
};

TEST_F(DebugPanelTest, PanelHundredIsMappedOnlyUnderTheDeveloperSetting) {
    ReachTheMenu();
    EXPECT_NE(Panel(), nullptr);
    // Turned off after the menu is up: the lookup has to obey the setting at once, not just when
    // the scene is built.
    DebugUIPanel::developerPanelEnabled = false;
    EXPECT_EQ(Panel(), nullptr);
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
    general->ChangeArena();
    EXPECT_NE(general->arenaLabel.Get()->text(), "Default arena");
    // The limit of 100 turns a cycle that never returns to -1 into a failure instead of a hang.
    for (int i = 0; i < 100 && GameplayCheats::Arena::SelectedArena != -1; ++i) general->ChangeArena();
    EXPECT_EQ(GameplayCheats::Arena::SelectedArena, -1);
    EXPECT_EQ(general->arenaLabel.Get()->text(), "Default arena");
    // The shown tab's button hides it again.
    Panel()->tabButtons.at(0).Get()->OnClick();
    EXPECT_FALSE(general->container.Get()->activeSelf());
}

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
        ASSERT_TRUE(RunUntil([&] { return !bags->Busy(); }, 600));
    }
    clock->Advance(engine::TimeSpan::FromHours(48.0));
    // The refresh lets the tab catch up with the moved clock before a Claim row is looked for.
    // Without a Start row the clock has moved 96 hours by now, otherwise 48.
    bags->RefreshBags();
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
            const PurchaseManager* purchases = PurchaseManager::instance();
            return purchases && !purchases->CurrentPurchasingItem() && SpinnerRequests() == 0;
        },
        1200));
    Frames(60);
    EXPECT_GT(StandinAmount("Currency_Gems"), gems);
    ExpectWalletsAgree();
}

}  // namespace
