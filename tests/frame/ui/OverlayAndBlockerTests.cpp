/*
 * Checks the dimming overlay behind panels and the input blocker that panels and popups share. The
 * overlay tests open and close panels through the container and follow the overlay's fade, its
 * list of active panels, its bottom buttons and what a tap on it closes. One of them adds a popup
 * queue, which opens a new panel while the overlay is still walking its list. The blocker tests
 * count blocks per source and check that the blocking layer and the raycaster follow the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/UIContainerOverlay.h"
#include "frame/ui/UIInputBlocker.h"

using namespace uitest;

namespace {

// Adds two views of the dim image to the shared UI world: whether its object is on, and how opaque
// it is right now. Both are needed because the object stays on during a fade.
class OverlayTest : public UiWorld {
protected:
    bool DimShown(UIContainerOverlay* overlay) { return overlay->popupOverlay->gameObject()->activeSelf(); }
    float DimAlpha(UIContainerOverlay* overlay) { return overlay->popupOverlay->color().a; }
};

TEST_F(OverlayTest, SetUpHidesTheDimAndRemembersItsAlpha) {
    UIContainerOverlay* overlay = AddOverlay();
    EXPECT_FALSE(DimShown(overlay));
    EXPECT_FLOAT_EQ(DimAlpha(overlay), 0.0f);
    // The configured alpha is stored before the image is made transparent; the fade-in later needs
    // it as its target.
    EXPECT_FLOAT_EQ(overlay->popupOverlayAlpha, 0.7f);
    EXPECT_EQ(overlay->uiContainer.Get(), container);
    EXPECT_FALSE(overlay->popupOverlayBottomCloseButton->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->popupOverlayBottomBackBar->gameObject()->activeSelf());
}

// The result depends on the order of siblings, so the order of the Add calls here is part of the
// test. A panel before the first overlay has none, and one after both gets the second, the nearer
// one.
TEST_F(OverlayTest, LookupFindsTheNearestOverlayPlacedBeforeThePanelsBranch) {
    LoggingPanel* before = AddPanel({.id = UIPanel::TopBar});
    UIContainerOverlay* first = AddOverlay();
    LoggingPanel* afterFirst = AddPanel({.id = UIPanel::ShopMenu});
    engine::GameObject* group = engine::GameObject::Create("Group", panelsRoot->transform());
    // This panel is not a sibling of the overlay. Its group is, so the search has to start from
    // the branch under the panels root that holds the panel.
    LoggingPanel* nested = AddPanel({.id = UIPanel::CareerMenu, .parent = group->transform()});
    UIContainerOverlay* second = AddOverlay();
    LoggingPanel* afterSecond = AddPanel({.id = UIPanel::ChangeNamePopup});
    // A panel that hangs outside the panels root gets no overlay, even though it was added after
    // both.
    LoggingPanel* outside = AddPanel({.id = UIPanel::MissionMenu, .parent = ui->transform()});

    EXPECT_EQ(container->GetOverlayForPanel(before), nullptr);
    EXPECT_EQ(container->GetOverlayForPanel(afterFirst), first);
    EXPECT_EQ(container->GetOverlayForPanel(nested), first);
    EXPECT_EQ(container->GetOverlayForPanel(afterSecond), second);
    EXPECT_EQ(container->GetOverlayForPanel(outside), nullptr);
}

TEST_F(OverlayTest, OpeningAPanelThatAsksForItFadesTheOverlayIn) {
    UIContainerOverlay* overlay = AddOverlay();
    AddPanel({.id = UIPanel::ShopMenu, .overlay = false});
    AddPanel({.id = UIPanel::ChangeNamePopup, .overlay = true});
    container->ShowPanel(UIPanel::ShopMenu);
    EXPECT_FALSE(DimShown(overlay)) << "only panels that ask for the overlay show it";
    container->ShowPanel(UIPanel::ChangeNamePopup);
    EXPECT_TRUE(DimShown(overlay));
    // After 0.1 s the fade must be strictly between its ends, which proves that the alpha is
    // animated and not set in one go. At 0.3 s it has reached the stored 0.7.
    StepSeconds(0.1f);
    EXPECT_GT(DimAlpha(overlay), 0.0f);
    EXPECT_LT(DimAlpha(overlay), 0.7f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(DimAlpha(overlay), 0.7f);
}

TEST_F(OverlayTest, PanelWithoutAnimationRaisesItsEventsBeforeTheOverlayShows) {
    UIContainerOverlay* overlay = AddOverlay();
    AddPanel({.id = UIPanel::ChangeNamePopup, .animated = false, .overlay = true});
    // Starts as true so that the test also fails if the listener is never called.
    bool shownAtEvent = true;
    container->OnPanelOpened.AddListener([&](UIPanel, BaseUIPanel*) { shownAtEvent = DimShown(overlay); });
    container->ShowPanel(UIPanel::ChangeNamePopup);
    EXPECT_FALSE(shownAtEvent);
    EXPECT_TRUE(DimShown(overlay));
}

// The overlay does not count its panels when one closes: the fade-out starts although the shop
// menu still uses it. The list keeps both entries, because only a tap empties it.
TEST_F(OverlayTest, ClosingOnePanelFadesTheOverlayOutThoughAnotherIsOpen) {
    UIContainerOverlay* overlay = AddOverlay();
    AddPanel({.id = UIPanel::ShopMenu, .overlay = true});
    AddPanel({.id = UIPanel::ChangeNamePopup, .overlay = true});
    container->ShowPanel(UIPanel::ShopMenu);
    container->ShowPanel(UIPanel::ChangeNamePopup);
    StepSeconds(0.3f);
    container->ClosePanel(UIPanel::ChangeNamePopup);
    StepSeconds(0.2f);
    EXPECT_TRUE(container->IsOpen(UIPanel::ShopMenu));
    EXPECT_FALSE(DimShown(overlay));
    EXPECT_EQ(overlay->GetActivePanels().size(), 2u) << "the hide leaves the list alone";
}

TEST_F(OverlayTest, TapClosesOnlyThePanelsThatAllowItAndEmptiesTheList) {
    UIContainerOverlay* overlay = AddOverlay();
    AddPanel({.id = UIPanel::ShopMenu, .overlay = true, .closeOnOverlayClick = true});
    AddPanel({.id = UIPanel::ChangeNamePopup, .overlay = true, .closeOnOverlayClick = false});
    container->ShowPanel(UIPanel::ShopMenu);
    container->ShowPanel(UIPanel::ChangeNamePopup);
    StepSeconds(0.3f);
    // One tap walks the whole list. The panel that forbids closing stays open but loses its entry
    // as well, so a later tap no longer finds it.
    overlay->popupOverlayButton->onClick.Invoke();
    EXPECT_FALSE(container->IsOpen(UIPanel::ShopMenu));
    EXPECT_TRUE(container->IsOpen(UIPanel::ChangeNamePopup));
    EXPECT_TRUE(overlay->GetActivePanels().empty());
    // Waits for the closing animation, so that the second tap meets a settled state.
    StepSeconds(0.3f);
    overlay->OnOverlayClick();
    EXPECT_TRUE(container->IsOpen(UIPanel::ChangeNamePopup)) << "nothing listed until a panel shows again";
}

TEST_F(OverlayTest, BottomButtonsAreClickHandlersToo) {
    UIContainerOverlay* overlay = AddOverlay();
    LoggingPanel* panel = AddPanel({.id = UIPanel::ChangeNamePopup, .overlay = true});
    // The options are set before the panel is shown, since showing it is when the overlay picks
    // its bottom button.
    panel->overlayOptions.showOverlayBottomCloseButton = true;
    container->ShowPanel(UIPanel::ChangeNamePopup);
    StepSeconds(0.3f);
    overlay->popupOverlayBottomCloseButton->onClick.Invoke();
    EXPECT_FALSE(container->IsOpen(UIPanel::ChangeNamePopup));
}

// One row of the bottom button test: the panel's two options, then which of the two buttons is
// expected. At most one of them is on in each row.
struct BottomCase {
    const char* name;
    bool showBottom;
    BaseUIPanel::BottomCloseButtonStyle style;
    bool roundShown;
    bool barShown;
};

// Combines the overlay fixture with a parameter, so each row runs in a fresh UI world.
class BottomButtonTest : public OverlayTest, public ::testing::WithParamInterface<BottomCase> {};

TEST_P(BottomButtonTest, StyleChoosesWhichBottomButtonShows) {
    const BottomCase& c = GetParam();
    UIContainerOverlay* overlay = AddOverlay();
    LoggingPanel* panel = AddPanel({.id = UIPanel::ChangeNamePopup, .overlay = true});
    panel->overlayOptions.showOverlayBottomCloseButton = c.showBottom;
    panel->overlayOptions.bottomCloseButtonStyle = c.style;
    container->ShowPanel(UIPanel::ChangeNamePopup);
    // Checked without stepping a frame: the buttons switch together with the show call and do not
    // wait for the fade. The same holds for the close below, which turns both off.
    EXPECT_EQ(overlay->popupOverlayBottomCloseButton->gameObject()->activeSelf(), c.roundShown);
    EXPECT_EQ(overlay->popupOverlayBottomBackBar->gameObject()->activeSelf(), c.barShown);
    container->ClosePanel(UIPanel::ChangeNamePopup);
    EXPECT_FALSE(overlay->popupOverlayBottomCloseButton->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->popupOverlayBottomBackBar->gameObject()->activeSelf());
}

// The rows with a button asked for differ just in style. The third keeps the back bar style but
// asks for no button, which shows that the flag wins over the style. The last argument names each
// test after its row; googletest needs these names to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Overlay, BottomButtonTest,
    ::testing::Values(BottomCase{"RoundX", true, BaseUIPanel::BottomCloseButtonStyle::RoundX, true, false},
                      BottomCase{"BackBar", true, BaseUIPanel::BottomCloseButtonStyle::BackBar, false, true},
                      BottomCase{"NoneAsked", false, BaseUIPanel::BottomCloseButtonStyle::BackBar, false,
                                 false}),
    [](const ::testing::TestParamInfo<BottomCase>& info) { return std::string(info.param.name); });

// A tap closes the queue's panel; the queue shows its next panel with the same overlay during the walk.
// The walk still finishes and the newcomer stays listed, so the next tap closes it too.
TEST_F(OverlayTest, PanelShownByTheQueueDuringTheWalkStaysListed) {
    PopupQueueManager* queue = AddQueue();
    UIContainerOverlay* overlay = AddOverlay();
    AddPanel({.id = UIPanel::LeagueRewardPopup, .overlay = true});
    AddPanel({.id = UIPanel::ChangeNamePopup, .overlay = true});
    // Both panels wait in the same placement. Showing it opens the first one, and the second
    // follows when the first closes.
    queue->EnqueuePopup(PopupQueueManager::Placement::MainMenu, UIPanel::LeagueRewardPopup, nullptr);
    queue->EnqueuePopup(PopupQueueManager::Placement::MainMenu, UIPanel::ChangeNamePopup, nullptr);
    queue->ShowPopups(PopupQueueManager::Placement::MainMenu);
    StepSeconds(0.3f);
    ASSERT_TRUE(container->IsOpen(UIPanel::LeagueRewardPopup));

    // This call closes the reward panel, which makes the queue open the next panel and add it to
    // the list being walked. Emptying the whole list afterwards would lose that entry, so the size
    // of 1 below is the point of the test.
    overlay->OnOverlayClick();
    EXPECT_FALSE(container->IsOpen(UIPanel::LeagueRewardPopup));
    EXPECT_TRUE(container->IsOpen(UIPanel::ChangeNamePopup));
    ASSERT_EQ(overlay->GetActivePanels().size(), 1u);
    EXPECT_EQ(overlay->GetActivePanels().front()->myPanelType, UIPanel::ChangeNamePopup);
    // The new panel gets time to finish its opening before the next tap.
    StepSeconds(0.3f);
    overlay->OnOverlayClick();
    EXPECT_FALSE(container->IsOpen(UIPanel::ChangeNamePopup));
}

// --- input blocker

class BlockerTest : public UiWorld {
protected:
    // Makes a distinct component to act as a block source. A RectTransform on its own object will
    // do, because the blocker tells sources apart by component and nothing else about them matters
    // here.
    engine::Component* Source(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::RectTransform>();
    }
};

// One row of the counting test: a series of calls on two sources, then whether input ends up
// blocked and how many blocks the first source still holds.
struct BlockCase {
    const char* name;
    std::function<void(UIInputBlocker&, engine::Component* a, engine::Component* b)> act;
    bool blocked;
    int countA;
};

class BlockCountTest : public BlockerTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockCountTest, CountsPerSource) {
    const BlockCase& c = GetParam();
    engine::Component* a = Source("a");
    engine::Component* b = Source("b");
    c.act(*blocker, a, b);
    // A frame passes before the checks, so they see the state after the blocker has had its
    // update.
    Step();
    EXPECT_EQ(blocker->IsBlocked(), c.blocked);
    EXPECT_EQ(blocker->GetBlockCount(a), c.countA);
    // Layer and raycaster are opposites: while input is blocked the layer is on and the raycaster
    // is off. Checking both catches a change that switches just one of them.
    EXPECT_EQ(blockerLayer->activeSelf(), c.blocked);
    EXPECT_EQ(raycaster->enabled(), !c.blocked);
}

// Blocks are counted for each source, and input is free when no source has any left. Two blocks
// and one unblock leave 2 - 1 = 1, so input stays blocked; a second unblock brings it to 0.
INSTANTIATE_TEST_SUITE_P(Blocker, BlockCountTest,
                         ::testing::Values(BlockCase{"TwiceThenOnce",
                                                     [](UIInputBlocker& u, auto* a, auto*) {
                                                         u.BlockInput(a);
                                                         u.BlockInput(a);
                                                         u.UnblockInput(a);
                                                     },
                                                     true, 1},
                                           BlockCase{"TwiceThenTwice",
                                                     [](UIInputBlocker& u, auto* a, auto*) {
                                                         u.BlockInput(a);
                                                         u.BlockInput(a);
                                                         u.UnblockInput(a);
                                                         u.UnblockInput(a);
                                                     },
                                                     false, 0},
                                           BlockCase{"OtherSourceCannotUnblock",
                                                     [](UIInputBlocker& u, auto* a, auto* b) {
                                                         // The second source has no block of its own, so its
                                                         // calls must not lower the count of the first.
                                                         u.BlockInput(a);
                                                         u.UnblockInput(b);
                                                         u.UnblockInput(b);
                                                     },
                                                     true, 1},
                                           BlockCase{"TwoSourcesOneLeft",
                                                     [](UIInputBlocker& u, auto* a, auto* b) {
                                                         u.BlockInput(a);
                                                         u.BlockInput(b);
                                                         // The first source is back to 0, yet input stays
                                                         // blocked because the second still holds 1. This is
                                                         // the row where the expected count and the blocked
                                                         // state differ.
                                                         u.UnblockInput(a);
                                                     },
                                                     true, 0},
                                           BlockCase{"UnblockWithoutBlockIsIgnored",
                                                     [](UIInputBlocker& u, auto* a, auto*) {
                                                         // The early unblock must leave the count at 0. If it
                                                         // went to -1, the following block would bring it
                                                         // back to 0 and input would stay free.
                                                         u.UnblockInput(a);
                                                         u.BlockInput(a);
                                                     },
                                                     true, 1}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) {
                             return std::string(info.param.name);
                         });

// The two calls cancel out before the next frame, so that frame must leave the layer off and the
// raycaster on.
TEST_F(BlockerTest, BlockAndUnblockWithinOneFrameNeverBlocks) {
    engine::Component* a = Source("a");
    blocker->BlockInput(a);
    blocker->UnblockInput(a);
    Step();
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_FALSE(blockerLayer->activeSelf());
    EXPECT_TRUE(raycaster->enabled());
}

TEST_F(BlockerTest, ASourceThatIsDestroyedHoldsNoBlock) {
    engine::Component* a = Source("a");
    blocker->BlockInput(a);
    Step();
    ASSERT_TRUE(blocker->IsBlocked());
    // The source goes away without unblocking. If its entry stayed, nobody could release it any
    // more and input would be blocked for good.
    engine::Destroy(a->gameObject());
    Step(2);
    EXPECT_FALSE(blocker->IsBlocked());
    // Reads the total and not the count of the source, since the pointer must not be used after
    // its object was destroyed.
    EXPECT_EQ(blocker->BlockingSourceCount(), 0);
}

}  // namespace
