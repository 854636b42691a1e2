/*
 * Opens the league carousel and then the career ladder with real clicks on the bottom bar, and
 * checks how each is drawn. After each click the test waits for the panel to report that it is
 * ready, runs a fixed number of frames for its movement, and takes a picture. The carousel is
 * closed before the second click. Frame counts matter most on the ladder, where the rating box is
 * visible only for a while.
 */
#include <gtest/gtest.h>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/career/CareerUIPanel.h"
#include "menus/career/LeaguesMenuCarousel.h"
#include "menus/home/MainMenuUIContainer.h"

namespace {

using window_test::CountColour;
using window_test::CountWhite;

class WindowCompetitionTest : public window_test::WindowGameTest {};

TEST_F(WindowCompetitionTest, TheCarouselAndTheLadderOpenFromTheirButtons) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FramesUntil([&] { return launcher->reachedMenu() && launcher->framesAtMenu() >= 60; }));
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    ASSERT_NE(menu, nullptr);

    ASSERT_TRUE(ClickOn(window_test::Child("MenuUI", "Panels/BottomBar/Container/HomeEntry/TouchArea")));
    auto* carousel = menu->GetPanel<LeaguesMenuCarousel>(UIPanel::LeaguesMenuCarousel);
    ASSERT_NE(carousel, nullptr);
    // Being open is not enough: the cards are read below, so the carousel's initialisation must
    // have ended too.
    ASSERT_TRUE(FramesUntil(
        [&] { return menu->IsOpen(UIPanel::LeaguesMenuCarousel) && !carousel->IsInitRunning(); }));
    Frames(40);
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "league-carousel.png");
    // Two cards are the least that give a centred one and another to compare it with.
    ASSERT_GE(carousel->instantiatedCarouselItems.size(), 2u);
    LeagueCarouselItem* centred =
        carousel->instantiatedCarouselItems[static_cast<std::size_t>(carousel->mostAdvancedElement)].Get();
    ASSERT_NE(centred, nullptr);
    // The centred card's frame in its league colour, and the glyphs of its fee.
    EXPECT_GT(CountColour(frame, centred->gameObject(), centred->GetComponent<engine::Image>()->color()),
              2000);
    EXPECT_GT(CountWhite(frame, centred->playTextRef->gameObject()), 40) << "the fee's glyphs";
    // A neighbour drawn smaller.
    const std::size_t neighbour = carousel->mostAdvancedElement == 0 ? 1 : 0;
    EXPECT_LT(carousel->instantiatedCarouselItems[neighbour]->transform()->localScale().x, 0.95f);

    carousel->OnCloseButtonClick();
    Frames(40);
    ASSERT_TRUE(ClickOn(window_test::Child("MenuUI", "Panels/BottomBar/Container/CareerEntry/TouchArea")));
    auto* ladder = menu->GetPanel<CareerUIPanel>(UIPanel::CareerMenu);
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ladder->updateArenaPanels; }));
    // The opening scroll (0.25 s wait, 1 s) and the rating box's pop, before it shrinks away.
    Frames(75);
    frame = front->ReadFrame();
    Keep(frame, "career-ladder.png");
    CareerUIPanelArenaRewards* current = nullptr;
    // Empty entries are skipped. There is no early exit, so if several sections matched, the last
    // would be used.
    for (const auto& section : ladder->arenaPanels)
        if (section && section->ContainsCurrentProgress()) current = section.Get();
    ASSERT_NE(current, nullptr);
    engine::GameObject* box = current->ratingBox->gameObject();
    EXPECT_GT(CountColour(frame, box, box->GetComponent<engine::Image>()->color()), 1000) << "the rating box";
    // The box sits in the middle band of the window.
    auto* rect = engine::RectTransform::Ensure(box);
    // The layout is brought up to date first, so that the corners read next are current.
    rect->ForceUpdateRectTransforms();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean height is the box's centre. In a
    // frame 960 high it must fall between 288 and 672.
    const float middle = (corners[0].y + corners[2].y) / 2.0f;
    const float height = static_cast<float>(frame.height);
    EXPECT_GT(middle, height * 0.3f);
    EXPECT_LT(middle, height * 0.7f);
}

}  // namespace
