/*
 * Launches the game to its main menu and checks from the pixels of real frames that the bag row
 * and the end screen of a reward reveal are drawn. Each part first waits for the game to reach a
 * state, then runs some more frames, reads a picture and counts matching pixels for an object. The
 * thresholds are lower bounds, so they show that something was drawn without fixing its exact
 * look.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Image.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "menus/bags/BagRewardsPopupUIPanel.h"
#include "menus/bags/MainMenuBagsUIPanel.h"
#include "menus/home/MainMenuUIContainer.h"

namespace {

using window_test::CountColour;
using window_test::Rgb;
using window_test::ToRgb;

class WindowBagTest : public window_test::WindowGameTest {
protected:
    // Blue is not tested, because white has much of it and amber little; red and green alone let
    // both through.
    static int CountGlyphs(const engine::Picture& frame, engine::GameObject* go) {
        // White or the timer's amber.
        return window_test::CountPixels(frame, go, [](Rgb p) { return p.r >= 200 && p.g >= 120; });
    }
};

TEST_F(WindowBagTest, TheBagRowAndTheRevealsEndScreenAreDrawn) {
    Launch(true);
    // A failed ASSERT inside Launch leaves only Launch, so the test has to stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled());
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    ASSERT_NE(menu, nullptr);
    auto* row = menu->GetPanel<MainMenuBagsUIPanel>(UIPanel::MainMenuBagsPanel);
    // The order matters: a null row ends the condition before its members are used.
    ASSERT_TRUE(row && row->FreeBagCell() && row->bagSlotsList.size() == 4);
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::MainMenuBagsPanel); }));
    for (int i = 0; i < 30; ++i) Frame();
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "bag-row.png");

    // The free bag can be claimed: its claim look in the claim colour; the unlocking bag shows its time.
    engine::GameObject* claim = row->FreeBagCell()->claimOneContainer.Get();
    ASSERT_TRUE(claim->activeInHierarchy());
    // The expected colour is read from the image itself, so a new colour in the design does not
    // break the test.
    EXPECT_GT(CountColour(frame, claim, claim->GetComponent<engine::Image>()->color()), 2000);
    MainMenuBag* unlocking = row->bagSlotsList[0].Get();
    ASSERT_TRUE(unlocking->unlockingTimer.Get()->gameObject()->activeInHierarchy());
    EXPECT_GT(CountGlyphs(frame, unlocking->unlockingTimer.Get()->gameObject()), 30) << "the timer's glyphs";

    // A reveal without a 3D bag goes straight to its end screen: one card per value.
    auto options = std::make_shared<BagRewardsPopupOptions>();
    options->multipleRewards = std::make_shared<Online::Server::Models::CurrencyRewards>();
    Online::Server::Models::CurrencyRewardItem item;
    item.bundleId = "Bundle_DailyChallenge_Tier1";
    // Three currencies in a single reward item: the three cards expected below are counted by
    // value, not by item.
    item.currencyValues = {{"Currency_Gold", 120}, {"Currency_Gems", 15}, {"Currency_Shard_Male_Human", 4}};
    options->multipleRewards->currencyRewards.push_back(item);
    IRewardsReveal::ShowRewards(options);
    auto* reveal = menu->GetPanel<BagRewardsPopupUIPanel>(UIPanel::BagRewardsPopup);
    ASSERT_TRUE(FramesUntil([&] { return reveal->state == BagRewardsPopupUIPanel::State::EndScreen; }));
    for (int i = 0; i < 10; ++i) Frame();
    // A picture shows one moment only, so it is read again now that the reveal has replaced the
    // bag row on screen.
    frame = front->ReadFrame();
    Keep(frame, "reveal-end.png");
    engine::Transform* grid = reveal->allRewardsContainer.Get();
    ASSERT_EQ(grid->childCount(), 3);
    for (int i = 0; i < grid->childCount(); ++i) {
        engine::GameObject* slot = grid->GetChild(i)->gameObject();
        auto* card = slot->GetComponentInChildren<engine::Image>();
        ASSERT_NE(card, nullptr);
        EXPECT_GT(CountColour(frame, card->gameObject(), card->color()), 3000) << "card " << i;
    }
}

}  // namespace
