/*
 * Opens the shop of the launched game and checks three pictures in turn: the shop itself, the
 * confirmation of a gold pack and the offer for missing gems. Each stage waits for its state, runs
 * 40 more frames, keeps the picture and counts pixels of an expected colour inside one object's
 * rectangle. The confirmation is closed and given 30 frames before the offer opens, so that it
 * doesn't cover it. The gold pack is looked up among the loaded tabs, so loading has to finish
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Image.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/shop/ConfirmCoinPurchaseUIPanel.h"
#include "menus/shop/MainMenuNotEnoughGemsBuyUIPanel.h"
#include "menus/shop/ShopUIBaseItem.h"
#include "menus/shop/ShopUIPanel.h"
#include "menus/shop/ShopUIPanelTab.h"

namespace {

using window_test::CountPixels;
using window_test::Light;
using window_test::Rgb;
using window_test::ToRgb;

class WindowShopTest : public window_test::WindowGameTest {};

TEST_F(WindowShopTest, TheShopAndTheCoinConfirmationAreDrawn) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled());
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    ASSERT_NE(menu, nullptr);
    menu->ShowPanel(UIPanel::ShopMenu);
    auto* shop = menu->GetPanel<ShopUIPanel>(UIPanel::ShopMenu);
    // An empty tab list counts as not ready even when the loading flag is down, because front() is
    // called on it below.
    ASSERT_TRUE(FramesUntil([&] { return !shop->tabs.empty() && !shop->shopLoading; }));
    for (int i = 0; i < 40; ++i) Frame();
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "shop.png");

    // The first tab on screen: its title's glyphs, and its tiles' price rows.
    ShopUIPanelTab* daily = shop->tabs.front().Get();
    EXPECT_GT(CountPixels(frame, daily->title.Get()->gameObject(), Light), 60)
        << "the section title's glyphs";
    ShopUIBaseItem* tile = daily->items.front().Get();
    ASSERT_NE(tile, nullptr);
    // Paid in gold: the gold icon is drawn in its own colour beside the price.
    engine::GameObject* coins = tile->cost.Get()->coinsCostContainer.Get();
    // The first tile has to be one priced in gold; with any other price this row would be inactive
    // and the count below would measure something else.
    ASSERT_TRUE(coins->activeInHierarchy());
    // Gold is high red, fairly high green and low blue: (255, 200, 40) counts, while white fails
    // on its blue of 255.
    EXPECT_GT(CountPixels(frame, coins, [](Rgb p) { return p.r >= 180 && p.g >= 120 && p.b <= 110; }), 20)
        << "the gold icon";

    // The gold pack's confirmation.
    ShopUIBaseItem* gold = nullptr;
    // The search doesn't stop at a match, so with a repeated id the last tile would win. Without a
    // match the pointer stays null and the test ends at the assertion.
    for (const auto& tab : shop->tabs)
        for (const auto& t : tab.Get()->items)
            if (t.Get()->myItem->id == "ShopItem_Gold_1000") gold = t.Get();
    ASSERT_NE(gold, nullptr);
    // The handler is called directly, so the tile needn't be scrolled into view as a pointer click
    // would require.
    gold->OnClick();
    auto* popup = menu->GetPanel<ConfirmCoinPurchaseUIPanel>(UIPanel::ConfirmCoinPurchasePopup);
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::ConfirmCoinPurchasePopup); }));
    for (int i = 0; i < 40; ++i) Frame();
    frame = front->ReadFrame();
    Keep(frame, "shop-confirm-gold.png");
    EXPECT_GT(CountPixels(frame, popup->coinsAmountLabel.Get()->gameObject(),
                          [](Rgb p) { return p.r >= 200 && p.g >= 150 && p.b <= 100; }),
              100)
        << "the amount in gold";
    popup->OnCloseButtonClick();
    for (int i = 0; i < 30; ++i) Frame();

    // The missing-gems offer: three tiles side by side, each with its price row drawn.
    auto* gems = menu->GetPanel<MainMenuNotEnoughGemsBuyUIPanel>(UIPanel::NotEnoughGemsBuyPopup);
    // Nothing here calls ShowPanel: BareInit itself has to bring the popup up, or the wait below
    // runs out of frames.
    gems->BareInit(551);
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::NotEnoughGemsBuyPopup); }));
    for (int i = 0; i < 40; ++i) Frame();
    frame = front->ReadFrame();
    Keep(frame, "shop-gems-offer.png");
    // The list holds addresses, so the panel's own members are read and not copies of them.
    for (const auto* tile : {&gems->item1, &gems->item2, &gems->item3}) {
        engine::GameObject* buy = tile->Get()->buyButton.Get()->gameObject();
        // Green must beat red, which rules out white and grey, where the two are equal: (70, 180,
        // 60) counts, (200, 200, 200) doesn't.
        EXPECT_GT(CountPixels(frame, buy, [](Rgb p) { return p.g >= 60 && p.g > p.r; }), 500)
            << "a buy button";
    }
    gems->Close();
    for (int i = 0; i < 30; ++i) Frame();
}

}  // namespace
