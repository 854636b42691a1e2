/*
 * Goes from the main menu to a single daily challenge with real clicks, checking the list's pixels
 * on the way and the opened challenge's data at the end. The menu is prepared first: panels and
 * offers that may be open are closed and the player's rating is changed. Each click is followed by
 * a wait for the next screen's own sign of readiness, because the objects used after it are filled
 * in over several frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "menus/dailychallenges/DailyChallengeSingleUIPanel.h"
#include "menus/dailychallenges/DailyChallengesMenu.h"
#include "menus/events/EventMenu.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/progress/DailyChallengesManager.h"
#include "online/AzureSdk.h"
#include "online/session/AzureOnlineManager.h"
#include "support/OpenPopups.h"

namespace {

using window_test::CountColour;
using window_test::CountWhite;

class WindowDailyChallengesTest : public window_test::WindowGameTest {};

// The returning player with the daily-challenge rating reaches the list through real clicks: the events
// entry, the daily row, then a challenge's row opens its own screen.
TEST_F(WindowDailyChallengesTest, TheListAndTheChallengeOpenFromTheirRows) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled());
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    ASSERT_NE(menu, nullptr);
    menu->ClosePanel(UIPanel::DivisionStandings);
    // Open offers are dismissed along with the standings panel, so that neither lies over the
    // button clicked below.
    for (MainMenuTriggeredBundlePopup* offer : test_support::OpenPopups<MainMenuTriggeredBundlePopup>())
        offer->DisableObject();
    // The fixture's player is below the daily-challenge rating.
    AzureOnlineManager::instance()->SDK()->userProfileCache()->gameProfile->arenaProfile.maxCareerPoints =
        100;
    // Gives the menu time to take in the closed popups and the new rating before the first click.
    Frames(30);

    ASSERT_TRUE(ClickOn(window_test::Child("MenuUI", "Panels/BottomBar/Container/EventsEntry/TouchArea")));
    auto* events = menu->GetPanel<EventMenu>(UIPanel::EventMenu);
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return events->registeredForCallbacks; }));
    Frames(40);
    ASSERT_TRUE(ClickOn(events->dailyChallengesButton->gameObject()));
    // The submenu is held under a more general type; the cast gives null if it is not the daily
    // list, which the next line catches.
    auto* list = dynamic_cast<DailyChallengesMenu*>(events->dailyChallengesSubMenu.Get());
    ASSERT_NE(list, nullptr);
    // The list may be open before it has rows. Without the second condition the row loop could
    // pass without checking anything, and front() further down would have no element.
    ASSERT_TRUE(FramesUntil([&] { return list->isOpen && !list->challengeButtons.empty(); }));
    // The pointer leaves the list, so no row is drawn in its hover tint.
    Xdotool("mousemove --sync --window " + std::to_string(front->window().nativeWindowId()) + " 2 2");
    Frames(40);
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "daily-challenges-list.png");
    for (const auto& row : list->challengeButtons) {
        // Adds the challenge's id to any failure message from this pass, which tells the rows
        // apart.
        SCOPED_TRACE(*row->ChallengeId);
        // The expected colour is read from the row itself, so a row drawn in another tint has too
        // few matching pixels.
        EXPECT_GT(CountColour(frame, row->gameObject(), row->eventBack->color()), 2000) << "the row";
        EXPECT_GT(CountWhite(frame, row->eventName->gameObject()), 40) << "the title's glyphs";
    }

    EventSubMenuButton* first = list->challengeButtons.front().Get();
    ASSERT_TRUE(ClickOn(first->gameObject()));
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::DailyChallengeSingle); }));
    Frames(60);
    frame = front->ReadFrame();
    Keep(frame, "daily-challenge-single.png");
    auto* single = menu->GetPanel<DailyChallengeSingleUIPanel>(UIPanel::DailyChallengeSingle);
    ASSERT_NE(single, nullptr);
    // Checked before the next line follows the pointer.
    ASSERT_NE(DailyChallengesManager::instance()->CurrentChallenge, nullptr);
    // Compares the manager's current challenge with the id of the clicked row, so opening the
    // screen for a different challenge fails.
    EXPECT_EQ(DailyChallengesManager::instance()->CurrentChallenge->model->id, *first->ChallengeId);
    EXPECT_EQ(single->gearSelector->portraitContainer->childCount(), 1) << "one portrait tile";
}

}  // namespace
