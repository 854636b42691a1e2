/*
 * Feeds touches and mouse input to the event system and checks which object is hit, which handlers
 * run and in what order. Recording components append "name:event" strings through one pointer
 * shared by the file, which the fixture aims at its own vector while a test runs, so the order of
 * events across several objects can be compared in one go. Buttons count their clicks in an int of
 * the test instead. Boxes are placed in canvas coordinates, and Screen turns such a point into the
 * position to inject or raycast.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;

namespace {

// Null except between the fixture's SetUp and TearDown. The recording components test it before
// each write, so an event outside that span is dropped.
std::vector<std::string>* g_events = nullptr;

// Records every UI event it receives as "<object>:<event>".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData& e) override {
        Note("Click");
        // Kept after the event is over, so a test can read the count of the latest click; it is
        // overwritten by the next one.
        lastClickCount = e.clickCount;
    }
    int lastClickCount = 0;

protected:
    void Note(const std::string& what) {
        if (g_events) g_events->push_back(gameObject()->name() + ":" + what);
    }
};

// Has no down handler on purpose: a press has to pass it by when an ancestor handles the down
// event, and falls back to it when no object does.
class ClickOnly : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override {
        if (g_events) g_events->push_back(gameObject()->name() + ":Click");
    }
};

// Handles drags but neither presses nor clicks, so as the parent of a button it leaves the press
// to the button and takes over once the pointer has moved far enough.
class DragRecorder : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const std::string& what) {
        if (g_events) g_events->push_back(gameObject()->name() + ":" + what);
    }
};

// Takes both drags and clicks, like a touch surface that draws on drag and skips on tap.
class Surface : public Behaviour, public IDragHandler, public IPointerClickHandler {
public:
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    int drags = 0;
    int clicks = 0;
};

class Thrower : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // Cleared before the base class tears the scene down, so events raised during that work
        // can't reach the vector of a test that is ending.
        g_events = nullptr;
        UiTest::TearDown();
    }
    // A button on an image; counts its clicks.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                       int* clicks) {
        Image* image = Box(name, parent, position, size);
        auto* button = image->gameObject()->AddComponent<Button>();
        // The lambda holds the raw pointer, so the int must live for as long as the button can be
        // clicked. The tests pass a local variable that outlasts their last tap.
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // Returns the topmost object at a canvas point, or null when nothing is hit. It relies on
    // RaycastAll sorting its hits from front to back.
    GameObject* TopHit(Vector2 canvasLocal) {
        auto hits = EventSystem::current()->RaycastAll(Screen(canvasLocal));
        return hits.empty() ? nullptr : hits.front().gameObject.Get();
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(EventSystemTest, TapClicksTheButtonUnderTheFinger) {
    int clicks = 0;
    MakeButton("Play", root(), {0, 0}, {200, 100}, &clicks);
    input.Tap(Screen({50, 20}));
    EXPECT_EQ(clicks, 1);
    input.Tap(Screen({300, 300}));
    EXPECT_EQ(clicks, 1) << "a tap elsewhere";
    input.Press(Screen({0, 0}));
    // The button reaches 100 to each side of its centre, so a release at x = 300 is well outside
    // it.
    input.Release(Screen({300, 0}));
    EXPECT_EQ(clicks, 1) << "released away from the button";
}

TEST_F(EventSystemTest, DragPastTheThresholdCancelsTheClick) {
    // The drag handler sits on the list and the click handler on the row inside it, as in a
    // scrolling list. One finger therefore has two possible receivers, and the distance moved
    // decides between them.
    auto* list = Box("List", root(), {0, 0}, {600, 600})->gameObject();
    auto* drags = list->AddComponent<DragRecorder>();
    (void)drags;
    int clicks = 0;
    auto* row = MakeButton("Row", list->transform(), {0, 0}, {400, 100}, &clicks)->gameObject();
    row->AddComponent<Recorder>();

    input.Press(Screen({0, 0}));
    input.MoveTo(Screen({0, 9}));
    input.Release(Screen({0, 9}));
    EXPECT_EQ(clicks, 1) << "9 px is under the 10 px threshold";
    // The exit comes last because a lifted finger no longer hovers over anything, even though it
    // was released on the row.
    EXPECT_EQ(events, (std::vector<std::string>{"Row:Enter", "Row:Down", "Row:Up", "Row:Click", "Row:Exit"}));

    events.clear();
    input.Press(Screen({0, 0}));
    input.MoveTo(Screen({0, 11}));
    input.MoveTo(Screen({0, 30}));
    // The row reaches 50 above its centre, so at y = 30 the finger is still on it. The click is
    // lost to the drag, not to leaving the row.
    input.Release(Screen({0, 30}));
    EXPECT_EQ(clicks, 1) << "a drag never clicks";
    // The first move, 11 px, passes the threshold: the list begins its drag, the row gets its up
    // event early, which ends the press without a click, and the first Drag follows in the same
    // move. The second move adds the other Drag.
    EXPECT_EQ(events, (std::vector<std::string>{"Row:Enter", "Row:Down", "List:BeginDrag", "Row:Up",
                                                "List:Drag", "List:Drag", "List:EndDrag", "Row:Exit"}));

    EventSystem::current()->SetPixelDragThreshold(20);
    input.Press(Screen({0, 0}));
    // The same 11 px that began a drag above now stays under the threshold of 20 and counts as a
    // tap.
    input.MoveTo(Screen({0, 11}));
    input.Release(Screen({0, 11}));
    EXPECT_EQ(clicks, 2) << "the threshold is settable";
}

TEST_F(EventSystemTest, AnObjectThatDragsDoesNotAlsoClickAfterADrag) {
    auto* surface = Box("Surface", root(), {0, 0}, {600, 600})->gameObject()->AddComponent<Surface>();
    // The surface reaches 300 from its centre, so the finger is released on the object that took
    // the press. The drag alone must suppress the click.
    input.Drag(Screen({0, 0}), Screen({0, 50}), 5);
    EXPECT_GT(surface->drags, 0);
    EXPECT_EQ(surface->clicks, 0);
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(surface->clicks, 1);
}

TEST_F(EventSystemTest, LaterSiblingsAndChildrenLieOnTop) {
    Image* a = Box("A", root(), {0, 0}, {200, 200});
    Image* b = Box("B", root(), {50, 0}, {200, 200});
    Image* child = Box("AChild", a->transform(), {0, 0}, {20, 20});
    // A covers x from -100 to 100 and B from -50 to 150. At 60 they overlap and the later sibling
    // B wins; at -60 there is only A.
    EXPECT_EQ(TopHit({60, 0}), b->gameObject());
    EXPECT_EQ(TopHit({-60, 0}), a->gameObject());
    // The order becomes B, A, AChild. Before this the child lay under B as well, since a whole
    // subtree is drawn before the next sibling.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(TopHit({0, 0}), child->gameObject()) << "A and its child now lie over B";
    auto hits = EventSystem::current()->RaycastAll(Screen({0, 0}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].gameObject.Get(), a->gameObject());
    EXPECT_EQ(hits[2].gameObject.Get(), b->gameObject());
}

TEST_F(EventSystemTest, CanvasSortingOrderDecidesBetweenCanvases) {
    Image* low = Box("OnFirstCanvas", root(), {0, 0}, {100, 100});
    GameObject* second = GameObject::Create("Popups");
    auto* popupCanvas = second->AddComponent<Canvas>();
    Image* popup = Box("Popup", second->transform(), {0, 0}, {100, 100});
    EXPECT_EQ(TopHit({0, 0}), popup->gameObject()) << "equal orders: hierarchy order";
    // From here the sorting order outranks the hierarchy: 5 lifts the first canvas over the popups
    // until they get 6.
    canvas->SetSortingOrder(5);
    EXPECT_EQ(TopHit({0, 0}), low->gameObject());
    popupCanvas->SetSortingOrder(6);
    EXPECT_EQ(TopHit({0, 0}), popup->gameObject());

    // A nested canvas that overrides sorting lifts its subtree.
    GameObject* nested = GameObject::Create("Nested", root());
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    Image* lifted = Box("Lifted", nested->transform(), {0, 0}, {100, 100});
    // Without the override the nested canvas sorts along with its parent at 5, below the popups at
    // 6. With it, its own order of 10 counts.
    EXPECT_EQ(TopHit({0, 0}), popup->gameObject());
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(10);
    EXPECT_EQ(TopHit({0, 0}), lifted->gameObject());
}

TEST_F(EventSystemTest, WhatDoesNotTakeHitsLetsTheOneBelowHaveThem) {
    int clicks = 0;
    MakeButton("Below", root(), {0, 0}, {200, 200}, &clicks);
    // The cover has the same rectangle as the button and comes later, so it takes the hit unless
    // something excludes it. Each switch below is turned back on before the next is tried, so each
    // check depends on one cause.
    Image* cover = Box("Cover", root(), {0, 0}, {200, 200});

    EXPECT_EQ(TopHit({0, 0}), cover->gameObject());
    cover->SetRaycastTarget(false);
    EXPECT_EQ(TopHit({0, 0})->name(), "Below");
    cover->SetRaycastTarget(true);

    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopHit({0, 0})->name(), "Below");
    group->SetBlocksRaycasts(true);

    cover->SetEnabled(false);
    EXPECT_EQ(TopHit({0, 0})->name(), "Below");
    cover->SetEnabled(true);

    cover->gameObject()->SetActive(false);
    // The last case uses a real tap instead of a raycast, to show that the click also arrives at
    // the button below.
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NonInteractableControlsBlockButDoNotReact) {
    int belowClicks = 0, topClicks = 0;
    MakeButton("Below", root(), {0, 0}, {200, 200}, &belowClicks);
    Button* top = MakeButton("Top", root(), {0, 0}, {200, 200}, &topClicks);
    top->SetInteractable(false);
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(belowClicks, 0) << "the disabled button still covers the one below";

    top->SetInteractable(true);
    auto* group = top->gameObject()->AddComponent<CanvasGroup>();
    // The button's own flag is true again at this point, so the disabled state can come only from
    // the group. Both have to allow interaction.
    group->SetInteractable(false);
    EXPECT_FALSE(top->IsInteractable());
    EXPECT_EQ(top->currentSelectionState(), Selectable::SelectionState::Disabled);
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(topClicks, 0);
    group->SetInteractable(true);
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(topClicks, 1);
}

TEST_F(EventSystemTest, MasksClipTheHitTestOfTheirChildren) {
    Image* background = Box("Background", root(), {0, 0}, {800, 800});
    Image* window = Box("Window", root(), {0, 0}, {200, 200});
    // Hiding the mask's graphic doesn't stop it from clipping its children.
    window->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* content = Box("Content", window->transform(), {0, 0}, {600, 100});

    EXPECT_EQ(TopHit({90, 0}), content->gameObject());
    // The content reaches x = 300 but the window ends at 100, so the hit at 250 falls through to
    // the background, which reaches 400.
    EXPECT_EQ(TopHit({250, 0}), background->gameObject()) << "outside the mask the content is not there";

    Image* view = Box("View", root(), {0, 300}, {200, 100});
    // Taken out of the hit test so that a hit in this area can come only from the row or the
    // background. The view still clips: it ends at x = 100, which leaves 150 outside although the
    // row goes on to 300.
    view->SetRaycastTarget(false);
    view->gameObject()->AddComponent<RectMask2D>();
    Image* row = Box("Row", view->transform(), {0, 0}, {600, 50});
    EXPECT_EQ(TopHit({50, 300}), row->gameObject());
    EXPECT_EQ(TopHit({150, 300}), background->gameObject());
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    GameObject* card = Box("Card", root(), {0, 0}, {300, 300})->gameObject();
    card->AddComponent<Recorder>();
    // Inner is a bare rectangle without an image. The icon is what the pointer hits, and the
    // search for handlers climbs from there through Inner to the card.
    GameObject* inner = MakeRect("Inner", card->transform(), {0, 0}, {200, 200})->gameObject();
    inner->AddComponent<ClickOnly>();
    Box("Icon", inner->transform(), {0, 0}, {50, 50});

    input.Tap(Screen({0, 0}));
    // The press goes to the card, the nearest down handler. The nearest click handler is Inner, which did
    // not take the press, so nobody clicks.
    EXPECT_EQ(events, (std::vector<std::string>{"Card:Enter", "Card:Down", "Card:Up", "Card:Exit"}));

    events.clear();
    // The badge covers 95 to 145 on both axes and is a direct child of the card, so Inner isn't on
    // its path upwards. The card is the nearest handler for both the press and the click, and the
    // click goes through.
    Box("Badge", card->transform(), {120, 120}, {50, 50});
    input.Tap(Screen({120, 120}));
    EXPECT_EQ(events,
              (std::vector<std::string>{"Card:Enter", "Card:Down", "Card:Up", "Card:Click", "Card:Exit"}));
}

TEST_F(EventSystemTest, ClickHandlerTakesThePressWhenNothingHandlesDown) {
    GameObject* tile = Box("Tile", root(), {0, 0}, {300, 300})->gameObject();
    tile->AddComponent<ClickOnly>();
    // The picture takes the hit but has no handlers, so the press climbs to the tile. Without any
    // down handler on the way, the click handler is remembered as the pressed object and matches
    // at release.
    Box("Picture", tile->transform(), {0, 0}, {100, 100});
    input.Tap(Screen({10, 10}));
    EXPECT_EQ(events, (std::vector<std::string>{"Tile:Click"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredBranch) {
    GameObject* panel = Box("Panel", root(), {0, 0}, {600, 300})->gameObject();
    panel->AddComponent<Recorder>();
    Box("Left", panel->transform(), {-150, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();
    Box("Right", panel->transform(), {150, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();

    input.Press(Screen({-150, 0}));
    input.MoveTo(Screen({150, 0}));
    // At y = 140 the finger is above both boxes, which end at 100, but still within the panel,
    // which ends at 150.
    input.MoveTo(Screen({0, 140}));
    input.Release(Screen({0, 140}));
    // Enter runs from the innermost object outwards. The panel is an ancestor of both boxes, so
    // moving between them neither leaves nor re-enters it. Up goes to Left, which took the press,
    // wherever the finger is by then; as the release is over the panel alone, nobody is clicked.
    EXPECT_EQ(events, (std::vector<std::string>{"Left:Enter", "Panel:Enter", "Left:Down", "Left:Exit",
                                                "Right:Enter", "Right:Exit", "Left:Up", "Panel:Exit"}));
}

TEST_F(EventSystemTest, PointerOverUiAndMouseHover) {
    Box("Panel", root(), {0, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();
    EventSystem* es = EventSystem::current();
    Input::InjectTouch(3, TouchPhase::Began, Screen({0, 0}));
    harness.Step();
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_TRUE(es->IsPointerOverGameObject(3));
    // A pointer id that has never been seen counts as being over nothing.
    EXPECT_FALSE(es->IsPointerOverGameObject(4));
    Input::InjectTouch(3, TouchPhase::Ended, Screen({0, 0}));
    harness.Step();
    EXPECT_FALSE(es->IsPointerOverGameObject()) << "a lifted finger is nowhere";

    events.clear();
    // Moving the mouse is enough to hover, with no button pressed. The mouse is looked up under
    // the pointer id -1.
    Input::InjectMouseMove(Screen({0, 0}));
    harness.Step();
    EXPECT_TRUE(es->IsPointerOverGameObject(-1));
    Input::InjectMouseButton(0, true, Screen({0, 0}));
    harness.Step();
    Input::InjectMouseButton(0, false, Screen({0, 0}));
    harness.Step();
    EXPECT_TRUE(es->IsPointerOverGameObject(-1)) << "the mouse keeps hovering after a click";
    Input::InjectMouseMove(Screen({400, 400}));
    harness.Step();
    // Unlike a lifted finger, the mouse gets no exit at button release. It comes only when the
    // pointer moves off the panel.
    EXPECT_EQ(events, (std::vector<std::string>{"Panel:Enter", "Panel:Down", "Panel:Up", "Panel:Click",
                                                "Panel:Exit"}));
}

TEST_F(EventSystemTest, FingersAreIndependentAndDoubleTapsCount) {
    int left = 0, right = 0;
    MakeButton("Left", root(), {-200, 0}, {100, 100}, &left);
    Recorder* rec =
        MakeButton("Right", root(), {200, 0}, {100, 100}, &right)->gameObject()->AddComponent<Recorder>();
    // Both fingers go down in one step and up in another, so each needs its own pressed object for
    // both buttons to count a click.
    Input::InjectTouch(0, TouchPhase::Began, Screen({-200, 0}));
    Input::InjectTouch(1, TouchPhase::Began, Screen({200, 0}));
    harness.Step();
    Input::InjectTouch(0, TouchPhase::Ended, Screen({-200, 0}));
    Input::InjectTouch(1, TouchPhase::Ended, Screen({200, 0}));
    harness.Step();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);

    // The earlier touch on this button was the first click, so this tap makes two. After a pause
    // of one second, longer than the 0.3 s limit, the count starts again at 1.
    input.Tap(Screen({200, 0}), 1);
    EXPECT_EQ(rec->lastClickCount, 2) << "second tap within 0.3 s";
    harness.StepSeconds(1.0);
    input.Tap(Screen({200, 0}), 1);
    EXPECT_EQ(rec->lastClickCount, 1);
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheUiCarriesOn) {
    int clicks = 0;
    Box("Bad", root(), {-200, 0}, {100, 100})->gameObject()->AddComponent<Thrower>();
    MakeButton("Good", root(), {200, 0}, {100, 100}, &clicks);
    // Must exist before the tap, so that it is there to catch the message logged while the handler
    // throws.
    LogCapture log;
    input.Tap(Screen({-200, 0}));
    EXPECT_TRUE(log.Contains("boom"));
    // A separate button shows that the exception didn't leave the event system unable to handle
    // the next tap.
    input.Tap(Screen({200, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AButtonMayDestroyItselfFromItsClick) {
    int after = 0;
    Button* close = MakeButton("Close", root(), {0, 0}, {100, 100}, &after);
    GameObject* go = close->gameObject();
    close->onClick.RemoveAllListeners();
    // The object goes away while its own click event is still calling listeners. The pointer is
    // captured directly, so the lambda doesn't need the button to find it.
    close->onClick.AddListener([go] { DestroyImmediate(go); });
    close->onClick.AddListener([&after] { ++after; });
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(after, 0) << "the rest of the listeners went with the button";
    EXPECT_EQ(TopHit({0, 0}), nullptr);
    // Tapping the empty spot once more checks that the system copes with the former press target
    // being gone.
    input.Tap(Screen({0, 0}));
}

TEST_F(EventSystemTest, SwitchedOffCanvasesAndRaycastersAreNotHit) {
    Box("Thing", root(), {0, 0}, {100, 100});
    ASSERT_NE(TopHit({0, 0}), nullptr);
    auto* raycaster = canvasObject->AddComponent<GraphicRaycaster>();
    raycaster->SetEnabled(false);
    EXPECT_EQ(TopHit({0, 0}), nullptr);
    // Switched back on first, so the next check fails to hit because of the canvas alone.
    raycaster->SetEnabled(true);
    canvas->SetEnabled(false);
    EXPECT_EQ(TopHit({0, 0}), nullptr);
}
