/*
 * Checks which screens are open, and which bottom-bar entry is highlighted, after taps, direct
 * calls to show or close a panel, intents and Escape. Most of it is a table: each case acts from
 * the home screen, the menu settles, and one shared body compares the open panels and every
 * entry's highlight before an optional extra check. That table and the Escape tests run on plain
 * panels that count their openings and back actions. The later fixtures switch to the shipped
 * screens and tap the real controls by path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/ui/EventMenuOptions.h"
#include "frame/ui/ShopUIPanelOptions.h"
#include "menus/common/DisableIfLevelTooLow.h"
#include "menus/home/MainMenuCameraController.h"
#include "menus/home/MainMenuHomeButton.h"
#include "menus/shop/ShopUIPanel.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using Panels = std::vector<UIPanel>;
// The shared test body walks this whole list, so naming one selected entry in a case also asserts
// that the other four are not selected.
const std::vector<std::string> kEntries{"ShopEntry", "CharacterEntry", "HomeEntry", "EventsEntry",
                                        "CareerEntry"};
// The set of panels every case must start from. It is compared sorted, so its order here carries
// no meaning.
const Panels kHome{UIPanel::TopBar, UIPanel::BottomBar, UIPanel::MainMenuBagsPanel, UIPanel::BelowTopBar};

// One row of the table. `act` starts on the settled home screen and need not settle after its last
// step, because the test body does that. `check` is for what the open set and the highlight can't
// show, and may be left empty.
struct NavigationCase {
    std::string name;
    std::function<void(MenuE2E&)> act;
    Panels open;           // as a set
    std::string selected;  // the highlighted entry, empty for none
    std::function<void(MenuE2E&)> check;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigationTest : public MenuE2E, public ::testing::WithParamInterface<NavigationCase> {};

// From the home screen of the menu whose screens are plain panels.
TEST_P(NavigationTest, LeavesTheseScreensOpenAndThisEntryHighlighted) {
    const NavigationCase& c = GetParam();
    ReachTheMenu();
    // A wrong starting screen stops the test here, so a failure further down can be put down to
    // the action.
    ASSERT_EQ(Sorted(Open()), Sorted(kHome));
    c.act(*this);
    Settled();
    EXPECT_EQ(Sorted(Open()), Sorted(c.open));
    for (const std::string& name : kEntries) {
        BottomBarButton* entry = Entry(name);
        ASSERT_NE(entry, nullptr) << name;
        const bool selected = name == c.selected;
        EXPECT_EQ(entry->isSelected, selected) << name;
        // The flag and the picture are checked separately: a selected entry has its highlight at y
        // 0, the others have it parked at the off-screen position.
        EXPECT_FLOAT_EQ(entry->selectedHighlightContainer->anchoredPosition().y,
                        selected ? 0.0f : BottomBarButton::offScreenPosition)
            << name;
    }
    // A case written with {} holds an empty std::function, which tests false. Calling it would
    // throw std::bad_function_call.
    if (c.check) c.check(*this);
}

// Show, Close and Tap each settle the menu, so the next step of a case starts with no panel still
// moving. A case that needs the moment in between calls the fixture directly instead.
void Show(MenuE2E& t, UIPanel id) {
    MenuE2E::Menu()->ShowPanel(id);
    t.Settled();
}
void Close(MenuE2E& t, UIPanel id) {
    MenuE2E::Menu()->ClosePanel(id);
    t.Settled();
}
void Tap(MenuE2E& t, const std::string& entry) {
    t.TapEntry(entry);
    t.Settled();
}

const NavigationCase kCases[] = {
    {"TheShopEntryOpensTheShopFromItsButton",
     [](MenuE2E& t) { Tap(t, "ShopEntry"); },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::ShopMenu},
     "ShopEntry",
     [](MenuE2E&) {
         // The plain panel keeps the options it was last opened with. They are checked for null
         // first, as the expectation after it reads through the pointer.
         const auto options =
             UIPanelOptions::OptionsAs<ShopUIPanelOptions>(MenuE2E::Panel(UIPanel::ShopMenu)->lastOptions);
         ASSERT_NE(options, nullptr);
         EXPECT_EQ(options->openLocation, ShopUIPanelOptions::OpenLocation::BottomBarButton);
     }},
    {"TheCharacterEntryOpensTheCharacterMenuAndItsCameraView",
     [](MenuE2E& t) { Tap(t, "CharacterEntry"); },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::CharacterMenu_Main},
     "CharacterEntry",
     [](MenuE2E&) {
         // The panel set can't show the camera, so the view is read from the controller: opening
         // the character menu must also have moved it to Customize.
         EXPECT_EQ(MainMenuCameraController::instance()->currentCameraView,
                   MainMenuCameraController::CameraView::Customize);
     }},
    {"TheEventsEntryOpensTheEventsScreen",
     [](MenuE2E& t) { Tap(t, "EventsEntry"); },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::EventMenu},
     "EventsEntry",
     {}},
    {"TheCareerEntryOpensTheLadder",
     [](MenuE2E& t) { Tap(t, "CareerEntry"); },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::CareerMenu},
     "CareerEntry",
     {}},
    {"TheHomeEntryAtHomeIsThePlayButton",
     [](MenuE2E& t) { Tap(t, "HomeEntry"); },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::LeaguesMenuCarousel},
     "",
     {}},
    {"TheHomeEntryInTheShopGoesHome",
     [](MenuE2E& t) {
         // The home entry has two meanings. On the home screen a tap opens the league carousel, as
         // in the case before; with the shop open, the same tap leads home, so the shop has to be
         // opened first.
         Tap(t, "ShopEntry");
         Tap(t, "HomeEntry");
     },
     kHome, "HomeEntry",
     [](MenuE2E&) {
         auto* home =
             MenuE2E::Find("Panels/BottomBar/Container/HomeEntry")->GetComponent<MainMenuHomeButton>();
         // Back at home the button has to be a play button again, both in what its next tap does
         // and in which of its two containers is visible.
         EXPECT_TRUE(home->shouldOpenGame);
         EXPECT_TRUE(home->playContainer->activeSelf());
         EXPECT_FALSE(home->mainContainer->activeSelf());
     }},
    {"ASelectedEntryIgnoresTheTap",
     [](MenuE2E& t) {
         // The open set would look the same if the second tap had opened the shop afresh. The
         // count of inits tells the two apart: it must still be 1.
         Tap(t, "ShopEntry");
         Tap(t, "ShopEntry");
     },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::ShopMenu},
     "ShopEntry",
     [](MenuE2E&) { EXPECT_EQ(MenuE2E::Panel(UIPanel::ShopMenu)->inits, 1); }},
    {"TheLeagueCarouselLeavesTheHighlightAsItWas",
     [](MenuE2E& t) {
         // The carousel opens over the shop without replacing it, so both are expected open and
         // the highlight stays on the shop's entry.
         Tap(t, "ShopEntry");
         Show(t, UIPanel::LeaguesMenuCarousel);
     },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::ShopMenu, UIPanel::LeaguesMenuCarousel},
     "ShopEntry",
     {}},
    {"ATapOnHomeWhileAMenuOpensIsIgnored",
     [](MenuE2E& t) {
         t.TapEntry("ShopEntry");  // two frames: the shop is still on its way in
         // An ASSERT inside a lambda returns from that lambda alone. The test body goes on after
         // it, and its own expectations still run.
         ASSERT_TRUE(MenuE2E::Menu()->IsOpen(UIPanel::ShopMenu));
         auto* home =
             MenuE2E::Find("Panels/BottomBar/Container/HomeEntry")->GetComponent<MainMenuHomeButton>();
         // The refused tap is explained by this flag: off while the shop is on its way in, and on
         // again in the check below, once everything has settled.
         EXPECT_FALSE(home->acceptInput);
         t.TapEntry("HomeEntry");
     },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::ShopMenu},
     "ShopEntry",
     [](MenuE2E&) {
         auto* home =
             MenuE2E::Find("Panels/BottomBar/Container/HomeEntry")->GetComponent<MainMenuHomeButton>();
         EXPECT_TRUE(home->acceptInput) << "the shop has opened";
     }},
    {"TheLoadingMatchPanelStaysAlone",
     [](MenuE2E& t) { Show(t, UIPanel::LoadingMatchMenu); },
     {UIPanel::LoadingMatchMenu},
     "",
     {}},
    {"ClosingTheLoadingMatchPanelBringsTheStartingPanelsBack",
     [](MenuE2E& t) {
         Show(t, UIPanel::LoadingMatchMenu);
         Close(t, UIPanel::LoadingMatchMenu);
     },
     kHome, "",
     [](MenuE2E&) {
         // Compared unsorted, because the order of opening matters here: bottom bar, top bar,
         // bags, strip, the same order as at start-up.
         EXPECT_EQ(MenuE2E::Open(), (Panels{UIPanel::BottomBar, UIPanel::TopBar, UIPanel::MainMenuBagsPanel,
                                            UIPanel::BelowTopBar}));
     }},
    {"ClosingTheLastMenuBringsTheBagsTheTopBarAndTheStripBackInThatOrder",
     [](MenuE2E& t) {
         Tap(t, "ShopEntry");
         // The top bar is closed first so that its return can be seen. The bottom bar was never
         // closed and stays at the front of the list; the bags now come before the top bar, unlike
         // the start-up order.
         Close(t, UIPanel::TopBar);
         Close(t, UIPanel::ShopMenu);
     },
     kHome, "",
     [](MenuE2E&) {
         EXPECT_EQ(MenuE2E::Open(), (Panels{UIPanel::BottomBar, UIPanel::MainMenuBagsPanel, UIPanel::TopBar,
                                            UIPanel::BelowTopBar}));
     }},
    {"ClosingTheShopOverTheGearPanelKeepsTheHomeScreenAway",
     [](MenuE2E& t) {
         Tap(t, "ShopEntry");
         // The gear panel is still open when the shop goes, so this is not the last menu closing.
         // Bags and strip stay away, and no entry is left highlighted.
         Show(t, UIPanel::CharacterMenu_Gear);
         Close(t, UIPanel::ShopMenu);
     },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::CharacterMenu_Gear},
     "",
     {}},
    {"ClosingTheCharacterMenuTurnsTheCameraBack",
     [](MenuE2E& t) {
         // Opening the character menu first moves the camera to Customize. Without that step the
         // check for the MainMenu view would pass even if the close did nothing.
         Tap(t, "CharacterEntry");
         Close(t, UIPanel::CharacterMenu_Main);
     },
     kHome, "",
     [](MenuE2E&) {
         EXPECT_EQ(MainMenuCameraController::instance()->currentCameraView,
                   MainMenuCameraController::CameraView::MainMenu);
     }},
    {"IdsWithoutAPanelChangeNothing",
     [](MenuE2E& t) {
         // Each id is both shown and closed, so neither call may disturb the home screen. The top
         // bar then makes the same round trip in reverse, and the set must again be the home set.
         for (UIPanel id : {UIPanel::TrainingMenu, UIPanel::DebugMenu, UIPanel::None}) {
             Show(t, id);
             Close(t, id);
         }
         Close(t, UIPanel::TopBar);
         Show(t, UIPanel::TopBar);
     },
     kHome,
     "",
     {}},
    {"TheTournamentIntentKeepsTheBarsAndOpensTheEventsScreenOnItsTournament",
     [](MenuE2E& t) {
         // The intent is stored first and acted on by ShowIntentTarget. The null check below shows
         // that it is used up, so it can't open the screen a second time.
         SceneTransitionManager::instance()->SetTargetIntent(IntentActions::Open, IntentTargets::Tournament);
         MenuE2E::Menu()->ShowIntentTarget();
         t.Settled();
     },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::EventMenu},
     "EventsEntry",
     [](MenuE2E&) {
         EXPECT_EQ(SceneTransitionManager::instance()->TargetIntent(), nullptr);
         const auto options =
             UIPanelOptions::OptionsAs<EventMenuOptions>(MenuE2E::Panel(UIPanel::EventMenu)->lastOptions);
         ASSERT_NE(options, nullptr);
         EXPECT_TRUE(options->openTournament);
         EXPECT_FALSE(options->challengeId.has_value());
     }},
    {"TheDailyChallengeIntentKeepsTheTopBarAndOpensItsChallenge",
     [](MenuE2E& t) {
         // The parameter travels from the intent to the panel's options: "dc_3" goes in as
         // challenge_id and must come out as challengeId, with the tournament flag off. Unlike the
         // tournament case, the bottom bar is not expected to be open.
         SceneTransitionManager::instance()->SetTargetIntent(IntentActions::Open,
                                                             IntentTargets::DailyChallengeSingle,
                                                             {{"challenge_id", std::string("dc_3")}});
         MenuE2E::Menu()->ShowIntentTarget();
         t.Settled();
     },
     {UIPanel::TopBar, UIPanel::EventMenu},
     "",
     [](MenuE2E&) {
         const auto options =
             UIPanelOptions::OptionsAs<EventMenuOptions>(MenuE2E::Panel(UIPanel::EventMenu)->lastOptions);
         ASSERT_NE(options, nullptr);
         EXPECT_FALSE(options->openTournament);
         EXPECT_EQ(options->challengeId, std::optional<std::string>("dc_3"));
     }},
    {"ClosingTheRewardsRevealConsumesAnIntentLeftForIt",
     [](MenuE2E& t) {
         Show(t, UIPanel::BagRewardsPopup);
         // Set only after the reveal is open, so the close that follows is what finds the intent
         // and opens the events screen in place of the home panels.
         SceneTransitionManager::instance()->SetTargetIntent(IntentActions::Open, IntentTargets::Tournament);
         Close(t, UIPanel::BagRewardsPopup);
     },
     {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::EventMenu},
     "EventsEntry",
     {}},
    {"EscapeOnTheHomeScreenDoesNothing", [](MenuE2E& t) { t.PressEscape(); }, kHome, "", {}},
    {"EscapeClosesTheShopAndTheHomeScreenComesBack",
     [](MenuE2E& t) {
         Tap(t, "ShopEntry");
         // The test body settles the menu after this, and only then looks for the home screen. The
         // escape count of 1 shows that the shop's own back action ran, once.
         t.PressEscape();
     },
     kHome, "", [](MenuE2E&) { EXPECT_EQ(MenuE2E::Panel(UIPanel::ShopMenu)->escapes, 1); }},
};

// The case name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Menu, NavigationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NavigationCase>& info) {
                             return info.param.name;
                         });

class EscapeTest : public MenuE2E {};

// Each screen's back action is its close; the bars have none.
TEST_F(EscapeTest, ClosesTheTopScreenWhateverItIs) {
    ReachTheMenu();
    for (UIPanel id : {UIPanel::ShopMenu, UIPanel::EventMenu, UIPanel::CharacterMenu_Main,
                       UIPanel::CharacterMenu_Gear, UIPanel::BagRewardsPopup, UIPanel::LeaguesMenuCarousel,
                       UIPanel::ChangeNamePopup, UIPanel::LoadingMatchMenu}) {
        // All eight screens take their turn in one running menu. Each id comes up once, so its
        // escape count must be exactly 1, and each must be gone before the next is shown.
        Menu()->ShowPanel(id);
        Settled();
        ASSERT_TRUE(Menu()->IsOpen(id)) << UIPanelName(id);
        PressEscape();
        Settled();
        EXPECT_FALSE(Menu()->IsOpen(id)) << UIPanelName(id);
        EXPECT_EQ(Panel(id)->escapes, 1) << UIPanelName(id);
    }
    // After the last screen the home set has to be whole again, so no round of the loop may leave
    // a panel open or a bar missing.
    Settled();
    EXPECT_EQ(Sorted(Open()), Sorted(kHome));
}

TEST_F(EscapeTest, WaitsWhileAScreenIsOnItsWayIn) {
    ReachTheMenu();
    Menu()->ShowPanel(UIPanel::ShopMenu);
    Run();  // the input block takes effect at the end of this frame
    // The key is pressed while the shop is open but still blocked. It is dropped, not kept for
    // later: after settling, the shop is still open and its back action has never run.
    PressEscape();
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::ShopMenu));
    EXPECT_EQ(Panel(UIPanel::ShopMenu)->escapes, 0);
}

// ---- The menu as shipped ----

// The character menu is shipped: both of its controls open it.
class ShippedScreenTest : public MenuE2E {
public:
    void SetUp() override {
        // Off before the base SetUp, as these tests need the real screens and controls in place of
        // the counting panels.
        withPlainScreens = false;
        MenuE2E::SetUp();
    }
};

TEST_F(ShippedScreenTest, TheCharacterEntryAndTheCharacterButtonOpenTheCharacterMenu) {
    ReachTheMenu();
    for (const char* path : {"Panels/BottomBar/Container/CharacterEntry/TouchArea",
                             "Panels/BelowTopBar/Container/Left/CharacterButton"}) {
        GameObject* control = Find(path);
        ASSERT_NE(control, nullptr) << path;
        Tap(control);
        Settled();
        EXPECT_TRUE(Menu()->IsOpen(UIPanel::CharacterMenu_Main)) << path;
        // The second control sits on the strip below the top bar, which belongs to the home
        // screen. The menu is closed and settled so that the strip is back before the next tap.
        Menu()->ClosePanel(UIPanel::CharacterMenu_Main);
        Settled();
    }
}

TEST_F(ShippedScreenTest, TheEventsEntryAndTheEventsButtonOpenTheEventsScreenOnceItsManagersLoaded) {
    ReachTheMenu();
    // The events controls depend on managers that load after the menu is reached. Tapping before
    // they are ready would test the wait and not the opening.
    ASSERT_TRUE(RunUntil([] { return DisableIfLevelTooLow::EventsAreLoaded(); }));
    Settled();
    for (const char* path : {"Panels/BottomBar/Container/EventsEntry/TouchArea",
                             "Panels/BelowTopBar/Container/Right/EventsButton"}) {
        GameObject* control = Find(path);
        ASSERT_NE(control, nullptr) << path;
        Tap(control);
        Settled();
        EXPECT_TRUE(Menu()->IsOpen(UIPanel::EventMenu)) << path;
        Menu()->ClosePanel(UIPanel::EventMenu);
        Settled();
    }
}

TEST_F(ShippedScreenTest, ThePlayButtonAndTheCareerEntryOpenTheCarouselAndTheLadder) {
    ReachTheMenu();
    Tap(Find("Panels/BottomBar/Container/HomeEntry/TouchArea"));
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::LeaguesMenuCarousel));
    // The carousel is closed again so that the career entry is tapped from the home screen, and
    // the ladder is tested on its own.
    Menu()->ClosePanel(UIPanel::LeaguesMenuCarousel);
    Settled();
    Tap(Find("Panels/BottomBar/Container/CareerEntry/TouchArea"));
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::CareerMenu));
}

// The shipped shop, reached by a tap on each of its controls, remembers where it was opened from.
struct ShopControlCase {
    // Names the generated test, so it follows the same rules as the names in the navigation table.
    std::string name;
    std::string path;  // below MenuUI
    ShopUIPanelOptions::OpenLocation location;
};

void PrintTo(const ShopControlCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs once for each shop control, with a fresh launch each time, so no earlier opening can supply
// the remembered location.
class ShippedShopTest : public MenuE2E, public ::testing::WithParamInterface<ShopControlCase> {
public:
    void SetUp() override {
        withPlainScreens = false;
        MenuE2E::SetUp();
    }
};

TEST_P(ShippedShopTest, ATapOpensTheShopWithItsTiles) {
    const ShopControlCase& c = GetParam();
    ReachTheMenu();
    Tap(Find(c.path));
    auto* shop = Menu()->GetPanel<ShopUIPanel>(UIPanel::ShopMenu);
    ASSERT_NE(shop, nullptr);
    // Being open is not enough: the wait also needs at least one tab, so a shop that opens but
    // never fills fails here. The bound of 600 is given explicitly.
    ASSERT_TRUE(RunUntil([&] { return Menu()->IsOpen(UIPanel::ShopMenu) && !shop->tabs.empty(); }, 600));
    EXPECT_EQ(shop->OpenLocation(), c.location);
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::TopBar));
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::BottomBar));
    // The bars are checked as soon as the shop is filled, while the bags panel is given time to
    // leave before it is expected to be closed.
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::MainMenuBagsPanel));
}

// Each control reports a different location, so a shop that fell back on one fixed value would
// fail at least two of the three.
const ShopControlCase kShopControls[] = {
    {"TheShopEntry", "Panels/BottomBar/Container/ShopEntry/TouchArea",
     ShopUIPanelOptions::OpenLocation::BottomBarButton},
    {"TheCoinsShopButton", "Panels/TopBar/Container/Coins/ShopButton",
     ShopUIPanelOptions::OpenLocation::TopBarCoins},
    {"TheGemsShopButton", "Panels/TopBar/Container/Gems/ShopButton",
     ShopUIPanelOptions::OpenLocation::TopBarGems},
};

INSTANTIATE_TEST_SUITE_P(Menu, ShippedShopTest, ::testing::ValuesIn(kShopControls),
                         [](const ::testing::TestParamInfo<ShopControlCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace menu_test
