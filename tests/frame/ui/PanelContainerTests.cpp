/*
 * Opens, closes, reopens and destroys test panels through a container and checks what comes out:
 * the log lines the panels write, the list of active panels, and the input blocker's state. Tests
 * add panels, call the container and then advance frames by hand, so a check made before the first
 * step sees only what happened inside the call. TakeLog hands over the lines gathered so far and
 * empties the log, which is why many tests call it just before the action they examine. Event
 * order and slide start positions are table driven, while the other behaviour has one plain test
 * per rule.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIPanelAnimation.h"

using namespace uitest;
using Strings = std::vector<std::string>;
using AnimationType = UIPanelAnimation::AnimationType;

namespace {

class PanelContainerTest : public UiWorld {};

// Adds no data on purpose: the tests compare pointers, so two instances differ by identity alone.
class MarkedOptions : public UIPanelOptions {};

// What one open (or close) writes into the log inside the call and once the animation is over.
struct OrderCase {
    // Becomes part of the generated test name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    bool animated;
    // Passed to both ShowPanel and ClosePanel. It is separate from animated, which decides at
    // AddPanel whether the panel has an animation at all, so a panel can have one and still skip
    // it.
    bool skipAnimation;
    Strings openDuringCall;
    Strings openAfterFrames;
    Strings closeDuringCall;
    Strings closeAfterFrames;
};

class EventOrderTest : public UiWorld, public ::testing::WithParamInterface<OrderCase> {};

// Each row runs a full open and close and takes four snapshots of the log. The snapshots are
// compared as whole lists, so a missing, repeated or reordered event fails, and so does one that
// arrives in the wrong phase.
TEST_P(EventOrderTest, OpenAndCloseRaiseHooksAndEventsInOrder) {
    const OrderCase& c = GetParam();
    LoggingPanel* panel = AddPanel({.id = UIPanel::ShopMenu, .animated = c.animated});
    engine::GameObject* root = panel->container.Get();
    ASSERT_FALSE(root->activeSelf()) << "a new panel starts hidden";
    // Drops whatever adding the panel wrote, so the first comparison begins with the show call.
    TakeLog();
    engine::LogCapture log;  // the run's own log, which names each panel as it opens and closes

    container->ShowPanel(UIPanel::ShopMenu, nullptr, c.skipAnimation);
    EXPECT_EQ(TakeLog(), c.openDuringCall);
    EXPECT_TRUE(log.Contains("Panel opened: ShopMenu (3)")) << log.Text();
    // Has to be checked before the close, because the same capture lives to the end of the test
    // and later holds the closing line as well.
    EXPECT_FALSE(log.Contains("Panel closed")) << log.Text();
    EXPECT_TRUE(container->IsOpen(UIPanel::ShopMenu)) << "listed as open during the in-animation";
    // Half a second outlasts the animation. In the rows where everything happens inside the call,
    // it shows that nothing more arrives later.
    StepSeconds(0.5f);
    EXPECT_EQ(TakeLog(), c.openAfterFrames);
    // Being open and having an active root are separate facts: in the skipped row the panel is
    // listed as open while its root is still off.
    EXPECT_EQ(root->activeSelf(), !c.skipAnimation) << "skipping the animation leaves the root as it was";

    container->ClosePanel(UIPanel::ShopMenu, c.skipAnimation);
    EXPECT_EQ(TakeLog(), c.closeDuringCall);
    EXPECT_TRUE(log.Contains("Panel closed: ShopMenu (3)")) << log.Text();
    EXPECT_FALSE(container->IsOpen(UIPanel::ShopMenu)) << "not open from the moment the close starts";
    StepSeconds(0.5f);
    EXPECT_EQ(TakeLog(), c.closeAfterFrames);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(blocker->IsBlocked());
    // The count belongs to this one panel, so it catches a block that was taken and not given back
    // during either half of the cycle.
    EXPECT_EQ(blocker->GetBlockCount(panel), 0);
}

// The shop panel's id as it appears after the colon in a log line. The table below and many later
// tests build their expected lines from it.
const std::string S = Id(UIPanel::ShopMenu);

// The first two rows hold the same events in a different order. With an animation, AfterShow and
// AfterClose come inside the call and the finishing events follow in later frames. Without one,
// the finishing events run inside the call too, so AfterShow and AfterClose move to the end. The
// skipped row has no Init, InFinished, Cleanup, Reset or OutFinished: only the opened and closed
// notifications and the After hooks remain.
INSTANTIATE_TEST_SUITE_P(
    Panels, EventOrderTest,
    ::testing::Values(OrderCase{"Animated",
                                true,
                                false,
                                {"Init:" + S, "AfterShow:" + S},
                                {"InFinished:" + S, "ContainerOpened:" + S, "GlobalOpened:" + S},
                                {"Cleanup:" + S, "AfterClose:" + S},
                                {"Reset:" + S, "OutFinished:" + S, "GlobalClosed:" + S,
                                 "AfterCloseAnimation:" + S, "OnPanelClosed:" + S}},
                      OrderCase{"WithoutAnimation",
                                false,
                                false,
                                {"Init:" + S, "InFinished:" + S, "ContainerOpened:" + S, "GlobalOpened:" + S,
                                 "AfterShow:" + S},
                                {},
                                {"Cleanup:" + S, "Reset:" + S, "OutFinished:" + S, "GlobalClosed:" + S,
                                 "AfterCloseAnimation:" + S, "OnPanelClosed:" + S, "AfterClose:" + S},
                                {}},
                      OrderCase{"Skipped",
                                true,
                                true,
                                {"ContainerOpened:" + S, "GlobalOpened:" + S, "AfterShow:" + S},
                                {},
                                {"GlobalClosed:" + S, "AfterCloseAnimation:" + S, "OnPanelClosed:" + S,
                                 "AfterClose:" + S},
                                {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Blocking works in two stages: ShowPanel raises the panel's count at once, and a later point in
// the frame turns the counts into the actual state. Code that asks IsBlocked right after ShowPanel
// therefore still gets the old answer.
TEST_F(PanelContainerTest, InputIsBlockedForEachPanelWhileItAnimates) {
    LoggingPanel* panel = AddPanel({.id = UIPanel::ShopMenu});
    container->ShowPanel(UIPanel::ShopMenu);
    EXPECT_EQ(blocker->GetBlockCount(panel), 1);
    EXPECT_FALSE(blocker->IsBlocked()) << "the state changes only in the late phase";
    Step();
    EXPECT_TRUE(blocker->IsBlocked());
    // The blocked state shows in two objects that must switch together: the blocker layer goes on
    // while the raycaster goes off, and the release reverses both.
    EXPECT_TRUE(blockerLayer->activeSelf());
    EXPECT_FALSE(raycaster->enabled());
    StepSeconds(0.3f);
    EXPECT_EQ(blocker->GetBlockCount(panel), 0);
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_FALSE(blockerLayer->activeSelf());
    EXPECT_TRUE(raycaster->enabled());
}

TEST_F(PanelContainerTest, ShowingAnOpenPanelAgainDoesNothingNotEvenInit) {
    LoggingPanel* panel = AddPanel({.id = UIPanel::ShopMenu});
    auto first = std::make_shared<MarkedOptions>();
    container->ShowPanel(UIPanel::ShopMenu, first);
    // Lets the first open finish, so the second call meets a panel at rest and its log is not
    // mixed with late events of the first.
    StepSeconds(0.3f);
    TakeLog();
    container->ShowPanel(UIPanel::ShopMenu, std::make_shared<MarkedOptions>());
    EXPECT_TRUE(TakeLog().empty());
    // The second options object is dropped rather than stored, so a caller cannot use ShowPanel to
    // hand new options to a panel that is already open.
    EXPECT_EQ(panel->lastOptions, first);
    EXPECT_EQ(container->GetActivePanels(), std::vector<UIPanel>{UIPanel::ShopMenu});
}

// No panel was added here, so the id is a valid enum value with nothing behind it. Both calls must
// return without logging an event or listing the id as active.
TEST_F(PanelContainerTest, UnknownIdsAreIgnored) {
    container->ShowPanel(UIPanel::CareerMenu);
    container->ClosePanel(UIPanel::CareerMenu, false);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(container->GetActivePanels().empty());
}

TEST_F(PanelContainerTest, OptionsReachInitAndTheGlobalEvent) {
    // Without an animation the opened event is raised inside ShowPanel, which is what allows the
    // listener to be removed directly after that call.
    AddPanel({.id = UIPanel::ShopMenu, .animated = false});
    auto options = std::make_shared<MarkedOptions>();
    UIPanelOptions* heard = nullptr;
    int key = 0;
    auto listener = GenericVoidDelegate<BaseUIPanel*, UIPanelOptions*>::Callback::Keyed(
        &key, [&heard](BaseUIPanel*, UIPanelOptions* o) { heard = o; });
    GlobalCallbacks::OnPanelOpened.Register(listener);
    container->ShowPanel(UIPanel::ShopMenu, options);
    // The lambda writes to a local variable through a reference, and the delegate is shared beyond
    // this test. Leaving the listener registered would let a later open write to a dead stack
    // slot.
    GlobalCallbacks::OnPanelOpened.Unregister(listener);
    // The event carries a raw pointer while the panel keeps a shared one. Both must refer to the
    // object the caller passed in, not to a copy.
    EXPECT_EQ(heard, options.get());
    auto* panel = static_cast<LoggingPanel*>(container->GetPanel(UIPanel::ShopMenu));
    EXPECT_EQ(panel->lastOptions, options);
}

// Two failures are kept apart: an id without a panel gives null, while an existing panel of
// another type throws. Callers must test for null but may treat the exception as a programming
// error.
TEST_F(PanelContainerTest, GetPanelOfTheWrongTypeIsACastError) {
    AddPanel({.id = UIPanel::ShopMenu});
    EXPECT_NE(container->GetPanel<LoggingPanel>(UIPanel::ShopMenu), nullptr);
    EXPECT_EQ(container->GetPanel<LoggingPanel>(UIPanel::CareerMenu), nullptr);
    struct OtherPanel : BaseUIPanel {};
    EXPECT_THROW(container->GetPanel<OtherPanel>(UIPanel::ShopMenu), std::bad_cast);
}

TEST_F(PanelContainerTest, CloseTopPanelWaitsWhileInputIsBlocked) {
    AddPanel({.id = UIPanel::ShopMenu});
    container->ShowPanel(UIPanel::ShopMenu);
    Step();  // the late phase of this frame applies the block
    TakeLog();
    // The panel is still animating in and blocks input, so the request must not reach it.
    container->CloseTopPanel();
    EXPECT_TRUE(TakeLog().empty());
    StepSeconds(0.3f);
    TakeLog();
    container->CloseTopPanel();
    // The log holds Escape and no Cleanup, so CloseTopPanel passes the request to the panel and
    // does not itself start the close.
    EXPECT_EQ(TakeLog(), Strings{"Escape:" + S});
}

TEST_F(PanelContainerTest, ClosingDeliversAboveClosedToTheNearestMainScreenPanelBelow) {
    AddPanel({.id = UIPanel::TopBar, .animated = false});
    // Placed directly under the popup, so a search that merely took the next panel down would stop
    // here instead of going on to the top bar.
    AddPanel({.id = UIPanel::BottomBar, .animated = false, .mainScreen = false});
    AddPanel({.id = UIPanel::ChangeNamePopup, .animated = false});
    for (UIPanel id : {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::ChangeNamePopup})
        container->ShowPanel(id);
    TakeLog();
    container->ClosePanel(UIPanel::ChangeNamePopup, true);
    Strings closing = TakeLog();
    ASSERT_FALSE(closing.empty());
    // Being first in the log matters: the panel below is told before the closing panel raises its
    // own events.
    EXPECT_EQ(closing.front(), "AboveClosed(" + Id(UIPanel::ChangeNamePopup) + "):" + Id(UIPanel::TopBar))
        << "the bottom bar is not a main-screen panel and is skipped";
}

TEST_F(PanelContainerTest, CloseAllClosesBottomFirstEachWithItsOwnAnimation) {
    LoggingPanel* a = AddPanel({.id = UIPanel::TopBar});
    LoggingPanel* b = AddPanel({.id = UIPanel::ShopMenu});
    container->ShowPanel(UIPanel::TopBar);
    container->ShowPanel(UIPanel::ShopMenu);
    StepSeconds(0.3f);
    TakeLog();
    // The panels leave the active list inside the call, but move to the out-animating list until
    // their animations end. Code that needs to know whether something is still visible has to look
    // at both.
    container->CloseAll();
    EXPECT_TRUE(container->GetActivePanels().empty());
    EXPECT_EQ(container->GetOutAnimatingPanels(), (std::vector<BaseUIPanel*>{a, b}));
    Strings cleanups;
    // A match at position zero keeps only lines that start with the prefix, so other events logged
    // between the two cleanups do not disturb the order check.
    for (const std::string& line : TakeLog())
        if (line.rfind("Cleanup:", 0) == 0) cleanups.push_back(line);
    EXPECT_EQ(cleanups, (Strings{"Cleanup:" + Id(UIPanel::TopBar), "Cleanup:" + S}));
    StepSeconds(0.3f);
    Strings closed;
    for (const std::string& line : TakeLog())
        if (line.rfind("GlobalClosed:", 0) == 0) closed.push_back(line);
    EXPECT_EQ(closed, (Strings{"GlobalClosed:" + Id(UIPanel::TopBar), "GlobalClosed:" + S}));
    EXPECT_TRUE(container->GetOutAnimatingPanels().empty());
}

TEST_F(PanelContainerTest, CloseAllExceptKeepsTheGivenPanels) {
    for (UIPanel id : {UIPanel::TopBar, UIPanel::ShopMenu, UIPanel::BottomBar}) {
        AddPanel({.id = id, .animated = false});
        container->ShowPanel(id);
    }
    // The panels were opened as top bar, shop, bottom bar. Removing the middle one must leave the
    // other two in their opening order.
    container->CloseAllExcept({UIPanel::TopBar, UIPanel::BottomBar});
    EXPECT_EQ(container->GetActivePanels(), (std::vector<UIPanel>{UIPanel::TopBar, UIPanel::BottomBar}));
    container->CloseAllExcept(UIPanel::BottomBar);
    EXPECT_EQ(container->GetActivePanels(), std::vector<UIPanel>{UIPanel::BottomBar});
}

TEST_F(PanelContainerTest, PanelHelpersCloseAllButThemselvesAndReturnTheStack) {
    LoggingPanel* shop = nullptr;
    for (UIPanel id : {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::ShopMenu}) {
        LoggingPanel* p = AddPanel({.id = id, .animated = false});
        if (id == UIPanel::ShopMenu) shop = p;
        container->ShowPanel(id);
    }
    // The returned stack lists the panels that were open besides the caller, including the top bar
    // that was kept. Here three are open, the bottom bar closes, and the stack still names both
    // bars.
    std::vector<UIPanel> stack = shop->CloseAllPanelsExceptMeAnd({UIPanel::TopBar});
    EXPECT_EQ(stack, (std::vector<UIPanel>{UIPanel::TopBar, UIPanel::BottomBar}));
    EXPECT_EQ(container->GetActivePanels(), (std::vector<UIPanel>{UIPanel::TopBar, UIPanel::ShopMenu}));
    shop->ReopenStack(&stack);
    // The top bar comes first in the stack and is already open, yet it uses up the first turn, so
    // the bottom bar needs one more frame. It lands above the shop, so the old order is not
    // restored.
    Step();
    EXPECT_EQ(container->GetActivePanels(),
              (std::vector<UIPanel>{UIPanel::TopBar, UIPanel::ShopMenu, UIPanel::BottomBar}));
}

TEST_F(PanelContainerTest, ReopenPanelStackShowsOnePanelPerFrame) {
    for (UIPanel id : {UIPanel::TopBar, UIPanel::ShopMenu, UIPanel::BottomBar}) AddPanel({.id = id});
    container->ShowPanel(UIPanel::ShopMenu);
    // The first entry is handled inside the call, so the top bar is open before any frame passes.
    // The shop entry takes the next frame without effect, and the bottom bar follows in the one
    // after.
    container->ReopenPanelStack(std::vector<UIPanel>{UIPanel::TopBar, UIPanel::ShopMenu, UIPanel::BottomBar});
    EXPECT_EQ(container->GetActivePanels(), (std::vector<UIPanel>{UIPanel::ShopMenu, UIPanel::TopBar}));
    Step();
    EXPECT_EQ(container->GetActivePanels(), (std::vector<UIPanel>{UIPanel::ShopMenu, UIPanel::TopBar}))
        << "the open panel is skipped and takes its frame";
    Step();
    EXPECT_EQ(container->GetActivePanels(),
              (std::vector<UIPanel>{UIPanel::ShopMenu, UIPanel::TopBar, UIPanel::BottomBar}));
    container->ReopenPanelStack(std::nullopt);  // ends at once
}

TEST_F(PanelContainerTest, QueriesAboutTheBars) {
    for (UIPanel id : {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::ShopMenu})
        AddPanel({.id = id, .animated = false});
    container->ShowPanel(UIPanel::TopBar);
    container->ShowPanel(UIPanel::BottomBar);
    // With both bars open and nothing else, the two queries give opposite answers. Opening the
    // shop flips both.
    EXPECT_FALSE(container->IsAnyOpenExceptTopBottom());
    EXPECT_TRUE(container->NoMenusThatNeedBottomBarAreOpened());
    container->ShowPanel(UIPanel::ShopMenu);
    EXPECT_TRUE(container->IsAnyOpenExceptTopBottom());
    EXPECT_FALSE(container->NoMenusThatNeedBottomBarAreOpened());
    EXPECT_TRUE(BaseUIContainer::IsBottomBarPanel(UIPanel::LeaguesMenuCarousel));
    EXPECT_FALSE(BaseUIContainer::IsBottomBarPanel(UIPanel::MissionMenu));
    EXPECT_TRUE(BaseUIContainer::IsFullScreenShownBehindTopBar(UIPanel::AllDivisions));
    EXPECT_FALSE(BaseUIContainer::IsFullScreenShownBehindTopBar(UIPanel::CharacterMenu_Main));
}

// Where a slide starts: from the canvas edge, or from the overridden distance.
struct SlideCase {
    const char* name;
    AnimationType type;
    bool overrideDistance;
    // Expected anchored position at the very start. The sign comes from the slide type and the
    // size from the canvas or the override: LeftRight begins at -1080 on a canvas 1080 wide, or at
    // -300 when the distance is overridden.
    float expectedX;
    float expectedY;
};

class SlideTest : public UiWorld, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, InAnimationStartsAtTheAwayPosition) {
    const SlideCase& c = GetParam();
    LoggingPanel* panel = AddPanel({.id = UIPanel::ShopMenu, .type = c.type});
    UIPanelAnimation* animation = panel->animations.front().Get();
    animation->settings.overrideOffScreenPositon = c.overrideDistance;
    // Set in every row, even where the override is off, so those rows also prove that the distance
    // is ignored without the flag.
    animation->settings.offScreenPositon = 300.0f;
    Step();  // the container takes the canvas size in its late phase
    // The table is written for this canvas size, so with any other size the position checks below
    // would mean nothing.
    ASSERT_EQ(container->CanvasWidth(), 1080);
    ASSERT_EQ(container->CanvasHeight(), 1920);
    auto* rect = animation->targetRT.Get();
    container->ShowPanel(UIPanel::ShopMenu);
    // A tiny step lets the animation place the part while it has barely moved, and the tolerance
    // of 2 units absorbs that movement. A frame of normal length would carry it too far from the
    // start to check.
    harness.Step(0.0001f);
    EXPECT_NEAR(rect->anchoredPosition().x, c.expectedX, 2.0f);
    EXPECT_NEAR(rect->anchoredPosition().y, c.expectedY, 2.0f);
    StepSeconds(0.3f);
    EXPECT_NEAR(rect->anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SlideTest,
    ::testing::Values(SlideCase{"LeftRight", AnimationType::LeftRight, false, -1080.0f, 0.0f},
                      SlideCase{"LeftRightOverridden", AnimationType::LeftRight, true, -300.0f, 0.0f},
                      SlideCase{"RightLeft", AnimationType::RightLeft, false, 1080.0f, 0.0f},
                      SlideCase{"BottomTop", AnimationType::BottomTop, false, 0.0f, -1920.0f},
                      SlideCase{"TopBottom", AnimationType::TopBottom, true, 0.0f, 300.0f}),
    [](const ::testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

TEST_F(PanelContainerTest, OutAnimationSwitchesThePartOffAndPutsItBack) {
    LoggingPanel* panel = AddPanel({.id = UIPanel::ShopMenu, .type = AnimationType::LeftRight});
    container->ShowPanel(UIPanel::ShopMenu);
    StepSeconds(0.3f);
    container->ClosePanel(UIPanel::ShopMenu);
    Step();
    auto* rect = panel->animations.front()->targetRT.Get();
    // A LeftRight panel came in from negative x and leaves to the same side, so one frame into the
    // close x is already below zero.
    EXPECT_LT(rect->anchoredPosition().x, 0.0f) << "sliding out";
    StepSeconds(0.3f);
    EXPECT_FALSE(rect->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0.0f) << "back at rest for the next open";
}

TEST_F(PanelContainerTest, FadeWithoutGroupScalesAndFadeWithGroupFades) {
    LoggingPanel* plain = AddPanel({.id = UIPanel::ShopMenu, .type = AnimationType::Fade});
    LoggingPanel* grouped = nullptr;
    {
        BuildScope scope;
        grouped = AddPanel({.id = UIPanel::CareerMenu, .type = AnimationType::Fade});
        // Added in the same build scope as the panel, so the group is in place before the
        // animation's type is read below.
        grouped->container->AddComponent<engine::CanvasGroup>();
    }
    // Both panels asked for Fade. Without a CanvasGroup there is no alpha to change, so the
    // animation reports Symmetrical and works on scale instead.
    EXPECT_EQ(plain->animations.front()->animationType(), AnimationType::Symmetrical);
    EXPECT_EQ(grouped->animations.front()->animationType(), AnimationType::Fade);
    container->ShowPanel(UIPanel::ShopMenu);
    container->ShowPanel(UIPanel::CareerMenu);
    Step();
    EXPECT_LT(plain->container->transform()->localScale().x, 1.0f);
    auto* group = grouped->container->GetComponent<engine::CanvasGroup>();
    EXPECT_LT(group->alpha(), 1.0f);
    // Shows that the two effects do not mix: the fading panel keeps full scale while its alpha is
    // still below one.
    EXPECT_FLOAT_EQ(grouped->container->transform()->localScale().x, 1.0f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(plain->container->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

// A reopen while the close animation runs must not end with an open panel whose root the finished close
// switches off, nor lose the close's events and input block.
TEST_F(PanelContainerTest, ShowDuringCloseAnimationFinishesTheCloseFirst) {
    LoggingPanel* panel = AddPanel({.id = UIPanel::ShopMenu});
    container->ShowPanel(UIPanel::ShopMenu);
    StepSeconds(0.3f);
    container->ClosePanel(UIPanel::ShopMenu);
    Step();
    TakeLog();
    container->ShowPanel(UIPanel::ShopMenu);
    Strings during = TakeLog();
    // Guards the indexing below. The finishing events of the interrupted close run inside
    // ShowPanel, ahead of anything from the new open, so they are the first entries.
    ASSERT_GE(during.size(), 3u);
    EXPECT_EQ(during[0], "Reset:" + S);
    EXPECT_EQ(during[2], "GlobalClosed:" + S);
    // Longer than either animation, so an old close that was still running would have switched the
    // root off by now.
    StepSeconds(0.5f);
    EXPECT_TRUE(container->IsOpen(UIPanel::ShopMenu));
    EXPECT_TRUE(panel->container->activeSelf());
    EXPECT_EQ(blocker->GetBlockCount(panel), 0);
    EXPECT_TRUE(container->GetOutAnimatingPanels().empty());
}

TEST_F(PanelContainerTest, CloseDuringInAnimationRaisesOpenedBeforeClosed) {
    LoggingPanel* panel = AddPanel({.id = UIPanel::ShopMenu});
    container->ShowPanel(UIPanel::ShopMenu);
    Step();
    container->ClosePanel(UIPanel::ShopMenu);
    StepSeconds(0.5f);
    Strings events;
    // Keeps just the global events. Closing halfway through the opening must still give listeners
    // an opened event before the closed one, so code that pairs them stays balanced.
    for (const std::string& line : TakeLog())
        if (line.rfind("Global", 0) == 0) events.push_back(line);
    EXPECT_EQ(events, (Strings{"GlobalOpened:" + S, "GlobalClosed:" + S}));
    EXPECT_FALSE(panel->container->activeSelf());
    EXPECT_EQ(blocker->GetBlockCount(panel), 0);
    EXPECT_FALSE(blocker->IsBlocked());
}

TEST_F(PanelContainerTest, APanelDestroyedWhileAnimatingLeavesNoInputBlock) {
    LoggingPanel* panel = AddPanel({.id = UIPanel::ShopMenu});
    container->ShowPanel(UIPanel::ShopMenu);
    Step();
    // Without a block in force at this point, the final checks would pass without testing any
    // release.
    ASSERT_TRUE(blocker->IsBlocked());
    // The panel goes away without ClosePanel, so the block has to be released by another route
    // than a finished close. The pointer is dead afterwards, which is why the checks use the
    // blocker's total instead of this panel's count.
    engine::Destroy(panel->gameObject());
    StepSeconds(0.5f);
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_EQ(blocker->BlockingSourceCount(), 0);
    EXPECT_TRUE(container->GetActivePanels().empty());
}

}  // namespace
