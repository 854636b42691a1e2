/*
 * Takes the launched game through the options screen, the name popup and the inbox in one run, and
 * checks that their parts really reach the screen. Each stage waits for a state, lets more frames
 * pass, reads the picture, keeps it as a PNG and counts matching pixels inside an object's
 * rectangle. The stages share one `frame` variable, so checks on a picture must come before the
 * next read.
 */
#include <gtest/gtest.h>

#include <string>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/inbox/InboxItemUI.h"
#include "menus/inbox/InboxMenu2UIPanel.h"
#include "menus/options/ChangeNamePopup.h"
#include "menus/options/OptionsUIPanel.h"

namespace {

using window_test::CountWhite;

class WindowShellTest : public window_test::WindowGameTest {
protected:
    MainMenuUIContainer* AtHome() {
        Launch(true);
        // An ASSERT inside Launch returns only from Launch, so its failure has to be looked for
        // here. The order matters too: AtMenuSettled steps frames through the window and harness,
        // which a failed launch may not have created.
        if (HasFatalFailure() || !AtMenuSettled()) return nullptr;
        MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
        // Whatever the start-of-menu checks opened goes first.
        menu->ClosePanel(UIPanel::DivisionStandings);
        // 30 frames are one second on the harness clock.
        Frames(30);
        return menu;
    }
};

TEST_F(WindowShellTest, TheOptionsScreenTheChangeNameErrorAndTheInbox) {
    MainMenuUIContainer* menu = AtHome();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ClickOn(window_test::Child("MenuUI", "Panels/TopBar/Container/LeftButtons/OptionsButton")));
    // ClickOn returns as soon as SDL has seen the button released, without stepping the game, so
    // the panel can only open during these frames.
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::OptionsMenu); }));
    Frames(40);
    auto* options = menu->GetPanel<OptionsUIPanel>(UIPanel::OptionsMenu);
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "options.png");
    engine::GameObject* title = window_test::Child("MenuUI", "Panels/OptionsMenu/Container/Title");
    EXPECT_GT(CountWhite(frame, title), 40) << "the title's glyphs";
    // Each switch shows the look of its preference, in that look's colour.
    for (AnimatedToggle* toggle :
         {options->soundToggle.Get(), options->musicToggle.Get(), options->metricToggle.Get()}) {
        // The expected colour is read from the visible look's own Image, so a recoloured switch
        // needs no change here.
        engine::CanvasGroup* shown = toggle->myValue ? toggle->onContainer.Get() : toggle->offContainer.Get();
        const engine::Color colour = shown->GetComponent<engine::Image>()->color();
        EXPECT_GT(window_test::CountColour(frame, shown->gameObject(), colour), 2000)
            << toggle->gameObject()->name();
    }
    // Sound and metric are also compared with the stored preference; the music switch is checked
    // only for its look.
    EXPECT_EQ(options->soundToggle.Get()->myValue,
              PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::SoundOnKey));
    EXPECT_EQ(options->metricToggle.Get()->myValue,
              PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::MetricSystemKey));

    options->OpenChangeNamePopup();
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::ChangeNamePopup); }));
    auto* popup = menu->GetPanel<ChangeNamePopup>(UIPanel::ChangeNamePopup);
    // No button is pressed after this: the text alone must bring up the error counted below.
    popup->inputField.Get()->SetText("ab");
    Frames(40);
    frame = front->ReadFrame();
    Keep(frame, "change-name-error.png");
    // Strong red with limited green, blue ignored: (255, 80, 80) counts, while white fails on its
    // green of 255.
    const int errorGlyphs =
        window_test::CountPixels(frame, popup->errorLabel.Get()->gameObject(),
                                 [](window_test::Rgb p) { return p.r >= 180 && p.g < 160; });
    EXPECT_GT(errorGlyphs, 40) << "the error's glyphs";
    popup->OnCloseButtonClick();
    Frames(30);

    menu->ShowPanel(UIPanel::InboxMenu2);
    auto* inbox = menu->GetPanel<InboxMenu2UIPanel>(UIPanel::InboxMenu2);
    // Each frame first waits for the worker jobs, so this wait is measured in game frames, at most
    // 600, and not in real time.
    ASSERT_TRUE(FramesUntil([&] { return !inbox->IsLoading(); }));
    Frames(40);
    frame = front->ReadFrame();
    Keep(frame, "inbox.png");
    int cards = 0;
    for (engine::Transform* child : inbox->itemsContainer.Get()->children()) {
        auto* card = child->gameObject()->GetComponent<InboxItemUI>();
        // Children without the card component are passed over and don't count towards the total.
        if (!card) continue;
        ++cards;
        // Only the first card's title is measured; cards further down need only exist, as they may
        // lie outside the picture.
        if (cards == 1) {
            EXPECT_GT(CountWhite(frame, card->title.Get()->gameObject()), 40) << "a card's title";
        }
    }
    EXPECT_GE(cards, 2);
}

}  // namespace
