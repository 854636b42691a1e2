/*
 * Launches the game on a fixed date, opens the events screen by clicking, goes on to the battle
 * pass from its row there, and checks pixels at both stops. Each click is followed by a wait for
 * the panel's own state, since its objects are filled in over later frames. Frames are read anew
 * after each move, and game state is asserted before the pixels that depend on it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/text/DateTime.h"
#include "engine/text/WallClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "menus/battlepass/BattlePassMenu.h"
#include "menus/battlepass/BattlePassNotification.h"
#include "menus/events/EventMenu.h"
#include "menus/home/MainMenuUIContainer.h"
#include "support/OpenPopups.h"

namespace {

using window_test::CountColour;
using window_test::CountWhite;
using State = BattlePassTrackReward::BattlePassRewardState;

class WindowBattlePassTest : public window_test::WindowGameTest {};

// The returning player's goals pass runs through February 2025.
TEST_F(WindowBattlePassTest, ThePassOpensFromItsRowInsideTheEventsScreen) {
    // The clock is set before the launch, so the game already starts up on a day inside the pass's
    // month.
    engine::WallClock::Set(std::make_shared<engine::ManualWallClock>(
        engine::DateTime(2025, 2, 26, 12, 0, 0, engine::DateTimeKind::Utc)));
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled());
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    ASSERT_NE(menu, nullptr);
    // The starter offer greets the returning player.
    for (MainMenuTriggeredBundlePopup* offer : test_support::OpenPopups<MainMenuTriggeredBundlePopup>())
        offer->DisableObject();
    Frames(20);
    ASSERT_TRUE(ClickOn(window_test::Child("MenuUI", "Panels/BottomBar/Container/EventsEntry/TouchArea")));
    auto* events = menu->GetPanel<EventMenu>(UIPanel::EventMenu);
    ASSERT_NE(events, nullptr);
    // Both conditions are needed: front() on an empty list is undefined, and the first button is
    // taken just below.
    ASSERT_TRUE(
        FramesUntil([&] { return events->registeredForCallbacks && !events->battleButtons.empty(); }));
    Frames(40);
    EventSubMenuButton* row = events->battleButtons.front().Get();
    ASSERT_NE(row, nullptr);
    auto* badge = row->GetComponent<BattlePassNotification>();
    ASSERT_NE(badge, nullptr);
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "events-pass-row.png");
    EXPECT_GT(CountWhite(frame, badge->nRewards->gameObject()), 10) << "the number of rewards waiting";

    ASSERT_TRUE(ClickOn(row->gameObject()));
    // The submenu is held through a more general type. The cast gives null if it is some other
    // kind of menu, which the next line catches.
    auto* pass = dynamic_cast<BattlePassMenu*>(events->battlePassSubMenu.Get());
    ASSERT_NE(pass, nullptr);
    // Being open is not enough, as the details are dereferenced below and may still be null at
    // that point.
    ASSERT_TRUE(FramesUntil([&] { return pass->isOpen && pass->currentDetails.Get() != nullptr; }));
    // The scroll to the player's row (three frames' wait, then about a second).
    Frames(60);
    frame = front->ReadFrame();
    Keep(frame, "battle-pass.png");
    BattlePassDetailsBehaviour* details = pass->currentDetails.Get();
    EXPECT_GT(CountColour(frame, details->progressBar->gameObject(), details->progressBar->color()), 500)
        << "the progress fill";
    // The rewards are keyed by experience points. find() is used because operator[] would insert
    // an empty entry for a missing key and hide the failure.
    auto found = details->rewardDictionaryByXp.find(250);
    ASSERT_NE(found, details->rewardDictionaryByXp.end());
    BattlePassTrackReward* claim = found->second->freeTrack.Get();
    ASSERT_EQ(claim->state, State::Unlocked_Enough_CanClaim);
    // The green CLAIM caption's glyphs.
    EXPECT_GT(window_test::CountPixels(frame, claim->EnoughToClaimContainers[0].Get(),
                                       [](window_test::Rgb p) { return p.g >= 120 && p.g > p.r + 60; }),
              20);
}

}  // namespace
