/*
 * Walks through the character menu in a real window, from the loadout to the character carousel,
 * back, and on to the ball list and an item's popup, checking drawn pixels at most of these stops.
 * Panels are opened by calling their handlers directly, not with the mouse. At each stop the test
 * waits for the panel's state or its items, runs some more frames, then takes and keeps a picture.
 * Bar lengths are measured by colour and texts by their white pixels. The steps depend on each
 * other, since each one starts from the panel the last one left open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Image.h"
#include "menus/character/CharacterMenuCharacterUIPanel.h"
#include "menus/character/CharacterMenuMainScreenUIPanel.h"
#include "menus/gear/CharacterMenuGearItemUI.h"
#include "menus/gear/CharacterMenuGearPopupUIPanel.h"
#include "menus/gear/CharacterMenuGearUIPanel.h"
#include "menus/home/MainMenuUIContainer.h"

namespace {

using window_test::CountWhite;
using window_test::PixelAt;
using window_test::Rgb;
using window_test::ScreenRect;
using window_test::ToRgb;

class WindowCharacterMenuTest : public window_test::WindowGameTest {
protected:
    // Columns of the rectangle holding the colour on its middle row: how far a bar is filled.
    static int FilledColumns(const engine::Picture& frame, engine::GameObject* go, engine::Color colour) {
        const engine::Rect r = ScreenRect(go);
        const Rgb want = ToRgb(colour);
        // One row through the middle stands for the whole bar. Each matching column is counted
        // wherever it lies, so the result is a number of columns and not the position of the
        // fill's end.
        const int y = static_cast<int>((r.yMin() + r.yMax()) / 2.0f);
        int count = 0;
        for (int x = static_cast<int>(std::ceil(r.xMin())); x < static_cast<int>(r.xMax()); ++x)
            if (window_test::Near(PixelAt(frame, x, y), want, 8)) ++count;
        return count;
    }
};

TEST_F(WindowCharacterMenuTest, TheLoadoutBarsAndTheCharacterCardsAreDrawn) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled());
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    ASSERT_NE(menu, nullptr);
    menu->ShowPanel(UIPanel::CharacterMenu_Main);
    auto* main = menu->GetPanel<CharacterMenuMainScreenUIPanel>(UIPanel::CharacterMenu_Main);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::CharacterMenu_Main); }));
    for (int i = 0; i < 40; ++i) Frame();
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "character-menu.png");

    // Each bar is filled in proportion to its value out of 100.
    for (CharacterMenuMainScreenStatsRow* row :
         {main->stats.Get()->power.Get(), main->stats.Get()->accuracy.Get(),
          main->stats.Get()->curve.Get()}) {
        engine::Slider* slider = row->progress.Get();
        // The fill must remain the slider's first child; its image supplies the colour that is
        // counted.
        engine::GameObject* fill = slider->gameObject()->transform()->GetChild(0)->gameObject();
        const int width = static_cast<int>(ScreenRect(slider->gameObject()).width);
        const int filled =
            FilledColumns(frame, slider->gameObject(), fill->GetComponent<engine::Image>()->color());
        // A value of 65 on a bar 200 pixels wide should fill 130 columns, and the tolerance of 4 +
        // 6 accepts counts from 120 to 140. Values over 100 are expected to fill the bar and no
        // more.
        const float expected =
            std::min(1.0f, static_cast<float>(row->value) / 100.0f) * static_cast<float>(width);
        EXPECT_NEAR(filled, expected, 4.0f + 0.03f * static_cast<float>(width)) << row->gameObject()->name();
        EXPECT_GT(CountWhite(frame, row->currentValue.Get()->gameObject()), 20);
    }

    main->characterTile.Get()->OnClick();
    auto* characters = menu->GetPanel<CharacterMenuCharacterUIPanel>(UIPanel::CharacterMenu_Character);
    // The items have to be loaded before the first one is taken below, as front() on an empty list
    // is undefined.
    ASSERT_TRUE(FramesUntil([&] { return characters->characterCarousel.Get()->ItemsLoaded; }));
    for (int i = 0; i < 40; ++i) Frame();
    frame = front->ReadFrame();
    Keep(frame, "character-panel.png");
    auto* card = characters->characterCarousel.Get()->items.front().Get();
    EXPECT_GT(CountWhite(frame, card->characterName.Get()->gameObject()), 60) << "the name's glyphs";

    // Back to the loadout, the ball list and the popup of the equipped ball.
    characters->OnCloseButtonClick();
    // The loadout's ball tile is used only after the character panel has closed.
    ASSERT_TRUE(FramesUntil([&] { return !menu->IsOpen(UIPanel::CharacterMenu_Character); }));
    main->ballTile.Get()->OnClick();
    auto* list = menu->GetPanel<CharacterMenuGearUIPanel>(UIPanel::CharacterMenu_Gear);
    // The list's entries appear some frames after the click, and GetChild(0) below needs at least
    // one of them.
    ASSERT_TRUE(FramesUntil([&] { return list->gridContainer.Get()->childCount() > 0; }));
    for (int i = 0; i < 20; ++i) Frame();
    Keep(front->ReadFrame(), "gear-list.png");
    list->gridContainer.Get()->GetChild(0)->gameObject()->GetComponent<CharacterMenuGearItemUI>()->OnClick();
    auto* popup = menu->GetPanel<CharacterMenuGearPopupUIPanel>(UIPanel::CharacterMenu_Gear_Popup);
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::CharacterMenu_Gear_Popup); }));
    for (int i = 0; i < 40; ++i) Frame();
    frame = front->ReadFrame();
    Keep(frame, "gear-popup.png");
    EXPECT_GT(CountWhite(frame, popup->nameLabel.Get()->gameObject()), 60) << "the item's name";
    EXPECT_GT(CountWhite(frame, popup->stats.Get()->power.Get()->currentValue.Get()->gameObject()), 20);
}

}  // namespace
