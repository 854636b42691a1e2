/*
 * Builds the events list screen in code: the scrolling list, its rows and separators, and the
 * sub-menus that open over it. Builders add components to a GameObject and store the child nodes
 * they make in those components' fields, so the components later work through references and not
 * by searching. The tournament and daily rows are created along with the screen, while battle pass
 * rows are registered as separate templates under address strings. Registration only stores
 * builders; objects appear when a template is instantiated, so registering has to come before
 * BuildEventMenuPanel.
 */
#include "scenes/EventMenuTemplates.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/LayoutElement.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPanelAnimation.h"
#include "menus/competition/ActiveTournamentContainer.h"
#include "menus/competition/BattlePassMenu.h"
#include "menus/competition/DailyChallengesMenu.h"
#include "menus/competition/EventMenu.h"
#include "menus/competition/EventSubMenuButton.h"
#include "menus/competition/TournamentFtueListener.h"
#include "menus/competition/TournamentMenu.h"
#include "menus/competition/TournamentNotification.h"
#include "menus/competition/TournamentWidget.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/BattlePassTemplates.h"
#include "scenes/DailyChallengeTemplates.h"
#include "scenes/SceneBuildHelpers.h"
#include "scenes/TournamentTemplates.h"

using engine::Color;
using engine::GameObject;
using Missions::MissionGroup;

namespace scenes {
namespace {

using build::AddButton;
using build::AddImage;
using build::AddLabel;
using build::Bound;
using build::Node;
using build::Rect;
using build::Stretched;
using build::Tappable;

constexpr float kRowWidth = 980.0f;
// The menu's bars, which the events list leaves in sight.
constexpr float kTopBarHeight = 170.0f;
constexpr float kBottomBarHeight = 230.0f;
constexpr float kRowHeight = 220.0f;

const Color kScreen{0.07f, 0.09f, 0.2f, 1.0f};
const Color kRowActive{0.2f, 0.42f, 0.85f, 1.0f};
const Color kRowInactive{0.2f, 0.22f, 0.32f, 1.0f};
const Color kLocked{0.45f, 0.45f, 0.5f, 1.0f};
const Color kButton{0.2f, 0.45f, 0.9f, 1.0f};
const Color kPointer{1.0f, 0.85f, 0.2f, 1.0f};

// One arena colour per arena id (the art is procedural).
const Color kArenaShadows[] = {{0.3f, 0.6f, 0.3f, 1.0f},
                               {0.3f, 0.4f, 0.8f, 1.0f},
                               {0.8f, 0.5f, 0.2f, 1.0f},
                               {0.7f, 0.2f, 0.3f, 1.0f},
                               {0.6f, 0.3f, 0.8f, 1.0f}};

// Returns the object it was given, so a node can be created, hidden and assigned in one
// expression. The pointer is dereferenced unchecked and must not be null.
GameObject* Shown(GameObject* go, bool shown) {
    go->SetActive(shown);
    return go;
}

// The row frame every events row shares: title, the two looks with their timers, subtitle, lock, badge and
// tutorial pointer.
EventSubMenuButton* BuildRow(GameObject& root, const std::string& title) {
    // Leaves eventType and missionGroup untouched; a caller whose row depends on them sets them on
    // the returned component, as BuildTournamentRow and BuildPassRow do.
    Rect(&root)->SetSizeDelta({kRowWidth, kRowHeight});
    // The same size goes into the rect and the layout preferences, so the row keeps 980 by 220
    // whether or not a layout group sizes it.
    auto* element = root.AddComponent<engine::LayoutElement>();
    element->SetPreferredHeight(kRowHeight);
    element->SetPreferredWidth(kRowWidth);
    engine::Image* back = AddImage(&root, kRowInactive, "ui/button");
    auto* row = root.AddComponent<EventSubMenuButton>();
    row->eventBack = back;
    row->activeOutlineColor = kRowActive;
    row->inactiveOutlineColor = kRowInactive;
    engine::Transform* r = root.transform();
    engine::Label* name = AddLabel(r, "Title", title, {700.0f, 70.0f}, {-120.0f, 55.0f}, 46.0f);
    name->SetAlignment(engine::Label::Alignment::Left);
    row->eventName = name;
    // The two looks put their timers at the same spot, so only one should show at a time. A new
    // row starts with Active on and Inactive off.
    GameObject* active = Stretched("Active", r);
    row->active = active;
    row->activeTimerText =
        AddLabel(active->transform(), "Timer", "", {700.0f, 50.0f}, {-120.0f, -20.0f}, 32.0f);
    GameObject* inactive = Shown(Stretched("Inactive", r), false);
    row->inactive = inactive;
    row->inactiveTimerText =
        AddLabel(inactive->transform(), "Timer", "", {700.0f, 50.0f}, {-120.0f, -20.0f}, 32.0f);
    GameObject* subtitleLine = Shown(Node("Subtitle", r, {700.0f, 50.0f}, {-120.0f, -70.0f}), false);
    row->subtitleContainer = subtitleLine;
    row->subtitle = AddLabel(subtitleLine->transform(), "Text", "", {700.0f, 50.0f}, {}, 30.0f);
    GameObject* locked = Shown(Node("Locked", r, {90.0f, 90.0f}, {400.0f, 0.0f}), false);
    // The lock, badge and pointer images refuse raycasts, so a tap landing on one is left to the
    // row itself.
    AddImage(locked, kLocked, "ui/circle")->SetRaycastTarget(false);
    row->lockedContainer = locked;
    GameObject* badge = Shown(Node("Notification", r, {50.0f, 50.0f}, {460.0f, 80.0f}), false);
    AddImage(badge, Color{0.9f, 0.2f, 0.2f, 1.0f}, "ui/circle")->SetRaycastTarget(false);
    row->notificationContainer = badge;
    GameObject* pointer = Shown(Node("FtuePointer", r, {80.0f, 80.0f}, {-520.0f, 0.0f}), false);
    AddImage(pointer, kPointer, "ui/circle")->SetRaycastTarget(false);
    row->ftue = pointer;
    // Binds the tap to this row's component, so it comes after the component is added. It also
    // supplies the Button that BuildLockedPassRow switches off.
    Tappable(&root, Bound<EventSubMenuButton, &EventSubMenuButton::OnClick>(row));
    return row;
}

GameObject* Separator(engine::Transform* list, const char* name, const char* caption) {
    GameObject* go = Node(name, list, {kRowWidth, 70.0f});
    auto* element = go->AddComponent<engine::LayoutElement>();
    element->SetPreferredHeight(70.0f);
    element->SetPreferredWidth(kRowWidth);
    AddLabel(go->transform(), "Caption", caption, {kRowWidth, 70.0f}, {}, 36.0f);
    return go;
}

// A sub-menu's own screen over the list; its close button leaves it.
template <class Menu>
Menu* SubMenu(engine::Transform* parent, const char* name, const char* caption) {
    // The menu component sits on the outer node and the visible screen on a child, so the
    // container can be hidden without deactivating the object that carries the menu. Menu must
    // derive from EventSubMenu, because the close button is bound to that class's CloseSubMenu.
    GameObject* root = Stretched(name, parent);
    auto* menu = root->AddComponent<Menu>();
    GameObject* screen = Stretched("Container", root->transform());
    // The full-size background takes raycasts, which keeps taps on empty parts of the sub-menu
    // from reaching the list behind it.
    build::AddPlainImage(screen, kScreen)->SetRaycastTarget(true);
    auto* animation = screen->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    // The fade component lives on the container, so it has to be handed to the menu explicitly
    // through its animations list.
    menu->animations.emplace_back(animation);
    menu->container = screen;
    menu->isMainScreenPanel = false;
    AddLabel(screen->transform(), "Title", caption, {900.0f, 90.0f}, {0.0f, 820.0f}, 54.0f);
    AddButton(screen->transform(), "CloseButton", "CLOSE", {400.0f, 110.0f}, {0.0f, -860.0f}, kButton,
              Bound<EventSubMenu, &EventSubMenu::CloseSubMenu>(menu));
    return menu;
}

TournamentMenu* BuildTournamentMenu(engine::Transform* parent) {
    // Starts from the common sub-menu, rearranges its header, then adds two alternative bodies,
    // one for a running tournament and one for none. Both start hidden.
    auto* menu = SubMenu<TournamentMenu>(parent, "TournamentMenu", "TOURNAMENT");
    menu->gameObject()->AddComponent<TournamentFtueListener>();
    // The lookups below depend on the child names given in SubMenu. If "Title" or "CloseButton" is
    // renamed there, Find returns null and the adjustment is silently skipped.
    engine::Transform* s = menu->container.Get()->transform();
    // The cup's name heads the screen, and its footer holds the bottom: the caption goes and the close
    // button moves to the top left, clear of both.
    if (engine::Transform* caption = s->Find("Title")) caption->gameObject()->SetActive(false);
    if (engine::Transform* close = s->Find("CloseButton")) {
        Rect(close->gameObject())->SetSizeDelta({220.0f, 100.0f});
        Rect(close->gameObject())->SetAnchoredPosition({-400.0f, 880.0f});
    }
    // The active-tournament body; its container fills it.
    GameObject* active = Shown(Stretched("ActiveEventContainer", s), false);
    // Its template must be registered before this runs. If instantiation gives no object, or one
    // without the component, the wiring below is skipped and neither the callbacks nor
    // initActiveEventContainer are set here.
    menu->activeEventContainer = active;
    // The active-tournament body: its container does the ticket and gold checks, then joins or plays here.
    if (GameObject* body =
            engine::Templates::Instantiate(kActiveTournamentContainerTemplate, active->transform()))
        if (auto* container = body->GetComponent<ActiveTournamentContainer>()) {
            // Menu and container call each other, so each side's lambdas hold a Ref and test Get()
            // on every call. A callback that fires when the Ref no longer yields an object does
            // nothing.
            const engine::Ref<TournamentMenu> owner(menu);
            container->menuJoin = [owner] {
                if (TournamentMenu* m = owner.Get()) m->Join();
            };
            container->menuPlay = [owner] {
                if (TournamentMenu* m = owner.Get()) m->Play();
            };
            const engine::Ref<ActiveTournamentContainer> held(container);
            // The menu argument goes unused because the container already reaches its menu through
            // menuJoin and menuPlay; only the manager and the tournament are passed on.
            menu->initActiveEventContainer = [held](TournamentMenu&, TournamentManager& manager,
                                                    const TournamentMenu::Tournament& tournament) {
                if (ActiveTournamentContainer* c = held.Get()) c->Init(&manager, tournament);
            };
        }
    GameObject* none = Shown(Stretched("NoActiveEventContainer", s), false);
    auto* noEvent = none->AddComponent<NoActiveTournamentContainer>();
    // The text is looked up once, while the screen is being built.
    noEvent->noEventText =
        AddLabel(none->transform(), "NoEvent", LocalizationManager::Text("EVENT_NO_ACTIVE_EVENT"),
                 {900.0f, 120.0f}, {}, 44.0f);
    noEvent->clientVersionText =
        AddLabel(none->transform(), "ClientVersion", LocalizationManager::Text("STRING_NEW_VERSION"),
                 {900.0f, 120.0f}, {}, 44.0f);
    // This label has the same position and size as NoEvent, so it starts hidden to keep the two
    // texts from overlapping.
    noEvent->clientVersionText.Get()->gameObject()->SetActive(false);
    menu->noActiveEventContainer = noEvent;
    return menu;
}

void BuildTournamentRow(GameObject& root) {
    EventSubMenuButton* row = BuildRow(root, "TOURNAMENTS");
    // Uses the same offset as the Notification node from BuildRow, which puts the enter badge in
    // the corner where other rows show theirs.
    AddTournamentBadges(root.transform(), {460.0f, 80.0f});
    row->eventType = EventTourBattleType::Tournament;
    // Right of the texts, so the cup's name and countdown read in full.
    GameObject* art = Node("Arena", root.transform(), {150.0f, 150.0f}, {290.0f, -10.0f});
    auto* widget = art->AddComponent<TournamentWidget>();
    // The shadow is on the 150-unit node and the arena image on a 130-unit child, so a ring of 10
    // units of shadow shows around the art.
    widget->shadowImage = AddImage(art, Color{0.0f, 0.0f, 0.0f, 0.4f}, "ui/circle");
    GameObject* image = Node("Image", art->transform(), {130.0f, 130.0f});
    widget->arenaImage = AddImage(image, Color::White(), "ui/circle");
    // Sprites and colours are parallel lists and must grow together, one entry of each per arena.
    // All five sprites are the same circle, so only the colour tells arenas apart.
    for (const Color& shadow : kArenaShadows) {
        widget->arenaSprites.emplace_back("ui/circle");
        widget->shadowColours.push_back(shadow);
    }
}

void BuildEventMenu(GameObject& root) {
    EventMenu* panel = nullptr;
    // ScreenPanel receives panel by reference and fills it in; the code below uses it without a
    // null check.
    GameObject* screen = build::ScreenPanel(root, "EventMenu", UIPanel::EventMenu, kScreen, panel);
    engine::Transform* s = screen->transform();
    // The list is a bottom-bar screen: its backdrop stops at the top and bottom bars, which stay in sight
    // and take their taps; the sub-menus cover everything with their own.
    if (auto* full = screen->GetComponent<engine::Image>()) {
        full->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
        full->SetRaycastTarget(false);
    }
    GameObject* backdrop = Stretched("Backdrop", s);
    // Offsets are measured from the stretched edges, so the top one is negative to move inward. On
    // a parent 1920 high, the backdrop is 1920 - 230 - 170 = 1520 high.
    Rect(backdrop)->SetOffsetMin({0.0f, kBottomBarHeight});
    Rect(backdrop)->SetOffsetMax({0.0f, -kTopBarHeight});
    build::AddPlainImage(backdrop, kScreen)->SetRaycastTarget(true);

    GameObject* view = Node("Scroll", s, {1080.0f, 1420.0f}, {0.0f, 0.0f});
    const build::ScrollList rows =
        build::VerticalScrollList(view, "Content", 20.0f, Color{0.0f, 0.0f, 0.0f, 0.01f});
    // The panel keeps both the scroll component and its content node, the latter being the parent
    // for list entries.
    panel->scrollRect = rows.scroll;
    engine::Transform* list = rows.content->transform();
    panel->listContainer = list;

    // Creation order sets the initial order in the list: active separator, tournament row,
    // upcoming separator, daily row.
    panel->listSeparatorActive = Separator(list, "SeparatorActive", "ACTIVE");
    GameObject* tournamentRow = GameObject::Create("TournamentRow", list);
    BuildTournamentRow(*tournamentRow);
    // The component exists only once BuildTournamentRow has run, so this lookup must follow it.
    panel->tournamentButton = tournamentRow->GetComponent<EventSubMenuButton>();
    panel->listSeparatorUpcoming = Shown(Separator(list, "SeparatorUpcoming", "UPCOMING"), false);
    GameObject* dailyRow = GameObject::Create("DailyChallengesRow", list);
    panel->dailyChallengesButton = BuildRow(*dailyRow, "DAILY CHALLENGES");

    // Sub-menus are children of the screen, not of the list, so they do not scroll with the rows.
    // Creating them after the backdrop and the list puts them later in sibling order.
    panel->tournamentSubMenu = BuildTournamentMenu(s);
    panel->battlePassSubMenu = BuildBattlePassSubMenu(s);
    auto* daily = SubMenu<DailyChallengesMenu>(s, "DailyChallengesMenu", "DAILY CHALLENGES");
    BuildDailyChallengesList(*daily);
    panel->dailyChallengesSubMenu = daily;
}

void BuildPassRow(GameObject& root, MissionGroup group) {
    EventSubMenuButton* row = BuildRow(root, "BATTLE PASS");
    // The type and mission group identify which pass the row stands for, and are set before
    // AddPassBadges receives the row.
    row->eventType = EventTourBattleType::BattlePass;
    row->missionGroup = group;
    AddPassBadges(*row);
}

// The row that stands in for the battle passes while the rating is too low: a lock and its subtitle, and
// nothing to open.
void BuildLockedPassRow(GameObject& root) {
    EventSubMenuButton* row = BuildRow(root, "BATTLE PASS");
    // BuildRow has just assigned these references, so they are used unchecked. The two looks are
    // swapped from the defaults: Inactive on, Active off.
    row->lockedContainer.Get()->SetActive(true);
    row->inactive.Get()->SetActive(true);
    row->active.Get()->SetActive(false);
    // With the button not interactable, a tap does not get as far as OnClick.
    root.GetComponent<engine::Button>()->SetInteractable(false);
}

}  // namespace

// Gives other code the same row frame; the caller still sets the event type and any badges.
EventSubMenuButton* BuildEventRow(GameObject& root, const std::string& title) {
    return BuildRow(root, title);
}

GameObject* BuildEventSeparator(engine::Transform* list, const char* name, const char* caption) {
    return Separator(list, name, caption);
}

TournamentNotification* AddTournamentBadges(engine::Transform* entryPoint, engine::Vector2 at) {
    // With no entry point nothing is created and null is returned, so callers that use the result
    // must check it.
    if (entryPoint == nullptr) return nullptr;
    // A zero-size anchor node: both badges are placed relative to it, so changing the offset moves
    // them as a pair.
    GameObject* badges = Node("TournamentBadges", entryPoint, {0.0f, 0.0f}, at);
    auto* notification = badges->AddComponent<TournamentNotification>();
    notification->triggers = NotificationTrigger::TournamentAvailable;
    GameObject* enter = Shown(Node("EnterEvent", badges->transform(), {54.0f, 54.0f}), false);
    AddImage(enter, Color{0.9f, 0.2f, 0.2f, 1.0f}, "ui/circle")->SetRaycastTarget(false);
    AddLabel(enter->transform(), "Mark", "!", {54.0f, 54.0f}, {}, 36.0f);
    notification->enterEvent = enter;
    // Left of the enter badge, so both read when both show.
    GameObject* play = Shown(Node("PlayMatch", badges->transform(), {110.0f, 50.0f}, {-95.0f, 0.0f}), false);
    AddImage(play, Color{0.2f, 0.7f, 0.3f, 1.0f}, "ui/button")->SetRaycastTarget(false);
    AddLabel(play->transform(), "Caption", "PLAY", {110.0f, 50.0f}, {}, 28.0f);
    notification->playMatch = play;
    return notification;
}

void RegisterEventMenuTemplates() {
    engine::Templates::Register(kEventMenuTemplate, BuildEventMenu);
}

void RegisterEventRowTemplates(engine::AssetCatalogue& catalogue) {
    // One string serves as both template key and catalogue address, so asking the catalogue for
    // the address leads to the builder registered under it.
    const auto add = [&catalogue](const std::string& address, std::function<void(GameObject&)> build) {
        engine::Templates::Register(address, std::move(build));
        catalogue.RegisterTemplate(address, address);
    };
    // The suffix is the mission group's name, and a request must match it exactly. A further group
    // needs its own entry here.
    add(std::string(kEventPassRowPrefix) + "Group_None", BuildLockedPassRow);
    // Registered builders take only the root object, so the lambda supplies the group.
    add(std::string(kEventPassRowPrefix) + "Group_BattlePass_Goals",
        [](GameObject& r) { BuildPassRow(r, MissionGroup::Group_BattlePass_Goals); });
}

void BuildEventMenuPanel(MainMenuUIContainer& container, engine::Transform* panels) {
    // Instantiates from kEventMenuTemplate, so RegisterEventMenuTemplates must already have run.
    container.eventMenu = build::PanelFrom(kEventMenuTemplate, panels);
}

}  // namespace scenes
