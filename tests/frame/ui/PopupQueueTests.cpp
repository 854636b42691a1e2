/*
 * Feeds panels and popups into a queue and checks when each one appears. ShowPopups starts a walk
 * through one placement and shows the first item that can be shown; after that, each finished
 * close brings up the next, until a close finds nothing waiting and the walk ends. Items that
 * cannot be shown are dropped, while an item whose panel is already open stays in line. The tests
 * follow this through the waiting count, the active placement and the container's open panels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/SimplePopupBehaviour.h"

using namespace uitest;
using Placement = PopupQueueManager::Placement;

namespace {

class QueueTest : public UiWorld {
protected:
    QueueTest() {
        queue = AddQueue();
        // These are the only panels the fixture adds, so a test can use another id to stand for a
        // panel the scene lacks.
        for (UIPanel id : {UIPanel::LeagueRewardPopup, UIPanel::BagRewardsPopup, UIPanel::ChangeNamePopup})
            AddPanel({.id = id});
    }

    void OpenAndSettle(UIPanel id) {
        container->ShowPanel(id);
        StepSeconds(0.3f);
    }
    void CloseAndSettle(UIPanel id) {
        container->ClosePanel(id);
        // Long enough for the close to finish, which is what moves the queue on. The next panel
        // may open within this time and still be animating in on return.
        StepSeconds(0.3f);
    }

    PopupQueueManager* queue = nullptr;
};

// A distinct options type, so a test can tell that its own object reached the panel with its type
// intact.
class Tagged : public UIPanelOptions {
public:
    explicit Tagged(int t) : tag(t) {}
    int tag;
};

// The count goes 2, 1, 0 as items are taken, not as they close. The walk therefore stays active at
// count 0 while the last panel is showing, and ends on that panel's close.
TEST_F(QueueTest, WalksTheQueueOneItemPerClose) {
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::LeagueRewardPopup, std::make_shared<Tagged>(1));
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::BagRewardsPopup, nullptr);
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 2);
    queue->ShowPopups(Placement::MainMenu);
    EXPECT_TRUE(container->IsOpen(UIPanel::LeagueRewardPopup));
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 1);
    StepSeconds(0.3f);
    auto* league = static_cast<LoggingPanel*>(container->GetPanel(UIPanel::LeagueRewardPopup));
    ASSERT_NE(UIPanelOptions::OptionsAs<Tagged>(league->lastOptions), nullptr);

    CloseAndSettle(UIPanel::LeagueRewardPopup);
    EXPECT_TRUE(container->IsOpen(UIPanel::BagRewardsPopup));
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 0) << "counted out from the moment it was taken";
    EXPECT_TRUE(queue->ActivePlacement().has_value());

    CloseAndSettle(UIPanel::BagRewardsPopup);
    EXPECT_FALSE(queue->ActivePlacement().has_value())
        << "the close that finds the queue empty ends the walk";
    // The walk is over, so this item has to stay hidden even when an unrelated panel closes.
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    OpenAndSettle(UIPanel::ChangeNamePopup);
    CloseAndSettle(UIPanel::ChangeNamePopup);
    EXPECT_FALSE(container->IsOpen(UIPanel::LeagueRewardPopup)) << "idle: enqueueing shows nothing by itself";
}

TEST_F(QueueTest, AnyCloseShowsTheNextItemWhileActive) {
    OpenAndSettle(UIPanel::ChangeNamePopup);
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::BagRewardsPopup, nullptr);
    // Shows the reward popup at once, although another panel is open, and leaves one item waiting.
    queue->ShowPopups(Placement::MainMenu);
    StepSeconds(0.3f);
    // The reward popup is still open here, so the second item appears beside it: the queue counts
    // closes and does not track which panel it showed.
    CloseAndSettle(UIPanel::ChangeNamePopup);
    EXPECT_TRUE(container->IsOpen(UIPanel::BagRewardsPopup))
        << "the close of a panel the queue never showed counts";
}

TEST_F(QueueTest, ShowPopupsOnAnEmptyPlacementLeavesTheQueueIdle) {
    // Called before anything is queued. The request is not remembered, so the item added next is
    // not shown by a later close and stays counted.
    queue->ShowPopups(Placement::MainMenu);
    EXPECT_FALSE(queue->ActivePlacement().has_value());
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    OpenAndSettle(UIPanel::ChangeNamePopup);
    CloseAndSettle(UIPanel::ChangeNamePopup);
    EXPECT_FALSE(container->IsOpen(UIPanel::LeagueRewardPopup));
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 1);
}

TEST_F(QueueTest, EnqueueIfNotPresentLooksAtWaitingPanelItemsOnly) {
    queue->EnqueuePopupIfNotPresent(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    queue->EnqueuePopupIfNotPresent(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 1);
    queue->ShowPopups(Placement::MainMenu);
    // The first item was taken when it was shown, so nothing waiting matches and the count goes
    // from 0 to 1, although that very panel is open.
    queue->EnqueuePopupIfNotPresent(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 1) << "an item already shown does not count";
}

TEST_F(QueueTest, PopupItemsShowThroughShowAfterInitializeAndTheirCloseMovesOn) {
    PopupFactory* factory = AddFactory();
    auto* popup = factory->GetSimplePopup("League", "Rewards", nullptr);
    queue->EnqueuePopup(Placement::MainMenu, popup);
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::BagRewardsPopup, nullptr);
    queue->ShowPopups(Placement::MainMenu);
    EXPECT_EQ(popup->state(), BasePopup::State::Showing);
    StepSeconds(1.0f);
    // The click only begins the hide animation. The queue moves on when the popup has finished
    // hiding, just as it waits for a panel's close to finish.
    popup->okAction->onClick.Invoke();
    EXPECT_FALSE(container->IsOpen(UIPanel::BagRewardsPopup)) << "after the hide animation, not before";
    StepSeconds(0.5f);
    EXPECT_TRUE(container->IsOpen(UIPanel::BagRewardsPopup));
}

// An item whose panel this scene does not have must not stop the queue or take the next item's turn.
TEST_F(QueueTest, AnItemThatCannotShowIsDroppedWithALogLineAndTheNextShows) {
    engine::LogCapture logged;
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::BattlePassMenu, nullptr);
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    queue->ShowPopups(Placement::MainMenu);
    EXPECT_TRUE(container->IsOpen(UIPanel::LeagueRewardPopup));
    // One ShowPopups call used up both items: the first was dropped and the second shown, with no
    // close needed in between.
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 0);
    EXPECT_TRUE(logged.Contains("dropped queued panel " + Id(UIPanel::BattlePassMenu)));
}

TEST_F(QueueTest, AGonePopupIsDroppedAndTheNextShows) {
    PopupFactory* factory = AddFactory();
    auto* popup = factory->GetSimplePopup("Gone", "", nullptr);
    queue->EnqueuePopup(Placement::MainMenu, popup);
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    // Removed at once rather than at the end of a frame, so the queue already holds an item whose
    // popup no longer exists when it starts.
    engine::DestroyImmediate(popup->gameObject());
    queue->ShowPopups(Placement::MainMenu);
    EXPECT_TRUE(container->IsOpen(UIPanel::LeagueRewardPopup));
    EXPECT_FALSE(container->IsOpen(UIPanel::TopBar));
}

// A panel that is already open waits in its place with its options and shows once that panel closes.
TEST_F(QueueTest, AnItemWhosePanelIsOpenWaitsAndShowsAfterItCloses) {
    OpenAndSettle(UIPanel::LeagueRewardPopup);
    auto second = std::make_shared<Tagged>(2);
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::LeagueRewardPopup, second);
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::BagRewardsPopup, nullptr);
    // The queue holds the open panel's item first and another behind it. The walk passes over the
    // first without removing it and shows the second, which leaves a count of 1.
    queue->ShowPopups(Placement::MainMenu);
    EXPECT_TRUE(container->IsOpen(UIPanel::BagRewardsPopup)) << "the next item shows meanwhile";
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 1);
    StepSeconds(0.3f);

    // Closing the panel frees its own waiting item, so the same panel opens again, now with the
    // options stored in the queue.
    CloseAndSettle(UIPanel::LeagueRewardPopup);
    EXPECT_TRUE(container->IsOpen(UIPanel::LeagueRewardPopup));
    auto* league = static_cast<LoggingPanel*>(container->GetPanel(UIPanel::LeagueRewardPopup));
    EXPECT_EQ(league->lastOptions, second);
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 0);
}

TEST_F(QueueTest, ASoftRebootDropsEveryWaitingItem) {
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    // Starts the walk first, so the reboot has to clear both a waiting item and an active
    // placement.
    queue->ShowPopups(Placement::MainMenu);
    queue->EnqueuePopup(Placement::MainMenu, UIPanel::BagRewardsPopup, nullptr);
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(queue->GetQueueCount(Placement::MainMenu), 0);
    EXPECT_FALSE(queue->ActivePlacement().has_value());
}

}  // namespace
