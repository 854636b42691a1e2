/*
 * Builds the developer panel: a card with ten tabs, each made of a body, a tab component and a
 * button that selects it, plus the two row templates the list tabs refer to by name. Handlers made
 * in the helpers here hold a Ref to their target and resolve it at each click, so a click does
 * nothing once the target is gone. BuildDebugPanel creates the panel from its registered template
 * and, if the developer panel is enabled, adds a corner button that opens it. The tab bodies all
 * start hidden and share one place on the card.
 */
#include "scenes/menus/developer/DebugPanelTemplates.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "menus/developer/DebugUIPPanelGeneralTab.h"
#include "menus/developer/DebugUIPanel.h"
#include "menus/developer/DebugUIPanelArenaTab.h"
#include "menus/developer/DebugUIPanelBagsTab.h"
#include "menus/developer/DebugUIPanelCharactersTab.h"
#include "menus/developer/DebugUIPanelCurrenciesTab.h"
#include "menus/developer/DebugUIPanelFTUETab.h"
#include "menus/developer/DebugUIPanelGearTab.h"
#include "menus/developer/DebugUIPanelLeaguesTab.h"
#include "menus/developer/DebugUIPanelRow.h"
#include "menus/developer/DebugUIPanelShopTab.h"
#include "menus/developer/DebugUIPanelUserPropertiesTab.h"
#include "menus/home/MainMenuUIContainer.h"
#include "scenes/kit/EconomyWidgets.h"
#include "scenes/kit/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace scenes {
namespace {

using build::AddLabel;
using build::Node;
using namespace economy_ui;
using namespace DebugUI;

const Color kBack{0.05f, 0.05f, 0.08f, 0.96f};
const Color kTabColor{0.25f, 0.25f, 0.35f, 1.0f};
const Color kButton{0.2f, 0.45f, 0.8f, 1.0f};
const Color kMark{0.95f, 0.75f, 0.2f, 1.0f};

GameObject* Button(engine::Transform* parent, const std::string& name, const std::string& caption,
                   Vector2 size, Vector2 position, std::function<void()> click) {
    // CaptionButton makes just the look, an image with a label; the click is attached separately
    // to that image.
    GameObject* go = CaptionButton(parent, name, caption, size, position, kButton, 34.0f);
    Tappable(go, go->GetComponent<engine::Image>(), std::move(click));
    return go;
}

template <class Tab>
std::function<void()> On(Tab* tab, void (Tab::*method)()) {
    // The handler keeps a Ref and not the raw pointer, because a button's click can outlive the
    // tab it acts on.
    engine::Ref<Tab> ref(tab);
    return [ref, method] {
        if (Tab* t = ref.Get()) (t->*method)();
    };
}

template <class Tab>
std::function<void()> By(Tab* tab, void (Tab::*method)(float), float n) {
    // Like On, but with a number fixed at build time, so one method serves both directions: -5 for
    // the "-5" button and 5 for the "+5" button.
    engine::Ref<Tab> ref(tab);
    return [ref, method, n] {
        if (Tab* t = ref.Get()) (t->*method)(n);
    };
}

// The rows scroll: a shop or a bag list can be longer than the card.
engine::Transform* List(GameObject* body) {
    // The view reaches from y = -630 to 570 in the body, which leaves the strip above 570 for a
    // tab's own labels and buttons.
    GameObject* view = Node("Rows", body->transform(), {1000.0f, 1200.0f}, {0.0f, -30.0f});
    return build::VerticalScrollList(view, "Content", 6.0f, Color{0.0f, 0.0f, 0.0f, 0.01f})
        .content->transform();
}

engine::Button* RowButton(GameObject& root, const std::string& name, float width, float x,
                          engine::Ref<engine::Label>& caption) {
    GameObject* button = CaptionButton(root.transform(), name, "", {width, 58.0f}, {x, 0.0f}, kButton, 28.0f);
    // No click is set here. The caller stores the button in the row component, as the action
    // depends on what the row comes to show.
    auto* tappable = button->AddComponent<engine::Button>();
    tappable->SetTargetGraphic(button->GetComponent<engine::Image>());
    // Relies on the caption being the first child that CaptionButton creates; a child put before
    // it would leave the row with the wrong label or none.
    caption = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Label>();
    return tappable;
}

// One button at the right, or two (unlock and upgrade) with a narrower text.
void BuildRow(GameObject& root, bool twoButtons) {
    root.SetName("Row");
    Rect(&root)->SetSizeDelta({1000.0f, twoButtons ? 64.0f : 90.0f});
    auto* row = root.AddComponent<DebugUIPanelRow>();
    // The text starts at the left edge, -500, and ends before the first button. With two buttons
    // it is 600 wide, centred at -500 + 300 = -200, and ends at 100, where the button starts at
    // 110. With one button it is 720 wide and ends at 220, before the button at 250.
    const float textWidth = twoButtons ? 600.0f : 720.0f;
    row->label = AddLabel(root.transform(), "Text", "", {textWidth, twoButtons ? 60.0f : 88.0f},
                          {-500.0f + textWidth / 2.0f, 0.0f}, 24.0f);
    row->label.Get()->SetAlignment(engine::Label::Alignment::Left);
    if (twoButtons) {
        row->button = RowButton(root, "Button", 180.0f, 200.0f, row->buttonLabel);
        row->secondButton = RowButton(root, "SecondButton", 180.0f, 400.0f, row->secondButtonLabel);
    } else {
        // The second button and its label stay unset in this variant, so code that fills rows may
        // use them only with the two-button template.
        row->button = RowButton(root, "Button", 240.0f, 370.0f, row->buttonLabel);
    }
}

engine::Label* Line(engine::Transform* parent, const std::string& caption, float y) {
    // The caption doubles as the object's name, so captions should differ within one tab. Caption
    // and value together end at x = 120, which leaves the space to the right for the line's
    // buttons.
    AddLabel(parent, caption, caption, {300.0f, 60.0f}, {-330.0f, y}, 32.0f);
    return AddLabel(parent, caption + "Value", "", {300.0f, 60.0f}, {-30.0f, y}, 32.0f);
}

engine::Label* IdLine(engine::Transform* parent, const std::string& caption, float y) {
    AddLabel(parent, caption, caption, {240.0f, 50.0f}, {-390.0f, y}, 28.0f);
    // Identifiers are long, so the value gets 760 units and left alignment; it reaches x = 500,
    // and such a line has no room for a button.
    engine::Label* value = AddLabel(parent, caption + "Value", "", {760.0f, 50.0f}, {120.0f, y}, 26.0f);
    value->SetAlignment(engine::Label::Alignment::Left);
    return value;
}

void BuildGeneral(GameObject* body, DebugUIPPanelGeneralTab* tab) {
    engine::Transform* b = body->transform();
    using T = DebugUIPPanelGeneralTab;
    tab->deviceIdLabel = IdLine(b, "Device", 640.0f);
    tab->accountIdLabel = IdLine(b, "Account", 585.0f);
    tab->gpuLabel = IdLine(b, "GPU", 530.0f);
    tab->advertisingIdLabel = IdLine(b, "Ad id", 475.0f);
    tab->cheatSpeedLabel = Line(b, "Cheat speed", 390.0f);
    Button(b, "ToggleSpeed", "TOGGLE", {200.0f, 60.0f}, {300.0f, 390.0f}, On<T>(tab, &T::ToggleCheatSpeed));
    tab->minSpeedLabel = Line(b, "Min speed", 300.0f);
    // Both step buttons call the same method with opposite signs, so any limit on the speed has to
    // be kept by that method and not by the buttons.
    Button(b, "MinDown", "-5", {100.0f, 60.0f}, {220.0f, 300.0f}, By<T>(tab, &T::ChangeMinSpeed, -5.0f));
    Button(b, "MinUp", "+5", {100.0f, 60.0f}, {340.0f, 300.0f}, By<T>(tab, &T::ChangeMinSpeed, 5.0f));
    tab->maxSpeedLabel = Line(b, "Max speed", 210.0f);
    Button(b, "MaxDown", "-5", {100.0f, 60.0f}, {220.0f, 210.0f}, By<T>(tab, &T::ChangeMaxSpeed, -5.0f));
    Button(b, "MaxUp", "+5", {100.0f, 60.0f}, {340.0f, 210.0f}, By<T>(tab, &T::ChangeMaxSpeed, 5.0f));
    tab->goalkeeperLabel = Line(b, "Goalkeeper", 120.0f);
    Button(b, "NextKeeper", "NEXT", {200.0f, 60.0f}, {300.0f, 120.0f}, On<T>(tab, &T::ChangeGoalKeeper));
    tab->arenaLabel = Line(b, "Arena", 30.0f);
    Button(b, "NextArena", "NEXT", {200.0f, 60.0f}, {300.0f, 30.0f}, On<T>(tab, &T::ChangeArena));
    Button(b, "Restart", "RESTART", {300.0f, 80.0f}, {-330.0f, -100.0f}, On<T>(tab, &T::RestartApp));
    Button(b, "OutOfSync", "OUT OF SYNC", {300.0f, 80.0f}, {0.0f, -100.0f},
           On<T>(tab, &T::ShowOutOfSyncPopup));
    Button(b, "ResetFtue", "RESET FTUE", {300.0f, 80.0f}, {330.0f, -100.0f}, On<T>(tab, &T::ResetFtue));
    Button(b, "Fps", "FPS", {300.0f, 80.0f}, {-330.0f, -200.0f}, On<T>(tab, &T::ToggleFPSCounter));
    Button(b, "AdsTestSuite", "ADS TEST SUITE", {300.0f, 80.0f}, {0.0f, -200.0f},
           On<T>(tab, &T::ShowAdsTestSuite));
}

engine::Label* Header(engine::Transform* parent, const std::string& caption, float y) {
    AddLabel(parent, caption, caption, {300.0f, 60.0f}, {-330.0f, y}, 32.0f);
    engine::Label* value = AddLabel(parent, caption + "Value", "", {560.0f, 60.0f}, {170.0f, y}, 30.0f);
    value->SetAlignment(engine::Label::Alignment::Left);
    return value;
}

// A list tab: the rows, and an error line over them for the tabs that have one.
template <class Tab>
Tab* ListTab(GameObject* body, const char* rowTemplate, bool withError) {
    // The check on withError below is a plain if, so errorLabel is compiled for every tab type: a
    // type used here needs that field even when it passes false.
    auto* tab = body->AddComponent<Tab>();
    tab->rowContainer = List(body);
    // The tab keeps the row's template name and creates its rows from it, so the choice between
    // one and two buttons is made here.
    tab->rowPrefab = rowTemplate;
    if (withError)
        tab->errorLabel = AddLabel(body->transform(), "Error", "", {900.0f, 60.0f}, {0.0f, 640.0f}, 34.0f);
    return tab;
}

void BuildArena(GameObject* body, DebugUIPanelArenaTab* tab) {
    engine::Transform* b = body->transform();
    // The two header lines fit above the rows: the lower one, 60 high around y = 600, ends at 570,
    // where the list view begins.
    tab->careerIdLabel = Header(b, "Career", 660.0f);
    tab->careerPointsLabel = Header(b, "Points", 600.0f);
    Button(b, "OpenMenu", "CAREER", {220.0f, 70.0f}, {390.0f, 630.0f},
           On<DebugUIPanelArenaTab>(tab, &DebugUIPanelArenaTab::OpenMenu));
}

void BuildLeagues(GameObject* body, DebugUIPanelLeaguesTab* tab) {
    engine::Transform* b = body->transform();
    tab->groupIdLabel = Header(b, "Group", 640.0f);
    engine::Ref<DebugUIPanelLeaguesTab> ref(tab);
    int i = 0;
    // The buttons fill two columns from the left. `i / 2` is an integer division that gives the
    // line: for i = 3, x is 250 and y is 520 - 100 * 1 = 420.
    for (const auto& board : DebugUIPanelLeaguesTab::DummyBoards) {
        const std::string name = board.control;
        const float x = i % 2 == 0 ? -250.0f : 250.0f;
        const float y = 520.0f - 100.0f * static_cast<float>(i / 2);
        // The caption is the part after the first underscore. Without one, find returns npos and
        // npos + 1 wraps to 0, so the whole name is shown. The board is captured by copy, so the
        // handler does not depend on the loop's reference.
        Button(b, name, name.substr(name.find('_') + 1), {480.0f, 80.0f}, {x, y}, [ref, board] {
            // A board without a league id passes nullopt, since building a std::string from a null
            // pointer is not allowed.
            if (DebugUIPanelLeaguesTab* t = ref.Get())
                t->LoadDummyData(board.playerRank, board.count,
                                 board.leagueId ? std::optional<std::string>(board.leagueId) : std::nullopt);
        });
        ++i;
    }
    tab->boardLabel = AddLabel(b, "Board", "", {1000.0f, 60.0f}, {0.0f, -120.0f}, 26.0f);
}

void BuildDebugPanelTemplate(GameObject& root) {
    root.SetName("DebugPanel");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<DebugUIPanel>();
    GameObject* card = Panel("Container", root.transform(), {1060.0f, 1700.0f}, {}, kBack);
    panel->container = card;
    engine::Transform* c = card->transform();
    Button(c, "Close", "X", {90.0f, 90.0f}, {470.0f, 800.0f},
           build::Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
    // The position in this list decides which branch below builds the tab. A new tab needs a name
    // here, a branch at the same index and a higher loop count.
    const char* names[] = {"GENERAL", "BAGS",  "SHOP", "CURRENCIES", "CHARACTERS",
                           "GEAR",    "ARENA", "FTUE", "LEAGUES",    "PROPERTIES"};
    for (int i = 0; i < 10; ++i) {
        GameObject* body = Node(std::string(names[i]) + "Tab", c, {1040.0f, 1500.0f}, {0.0f, -110.0f});
        // Each branch must set this, because the code after the chain stores the body in it and
        // hands it to the tab button.
        DebugUIPanelTab* tab = nullptr;
        if (i == 0) {
            auto* general = body->AddComponent<DebugUIPPanelGeneralTab>();
            BuildGeneral(body, general);
            tab = general;
        } else if (i == 1) {
            auto* bags = ListTab<DebugUIPanelBagsTab>(body, kDebugRowTemplate, false);
            Button(body->transform(), "Refresh", "REFRESH BAGS", {360.0f, 70.0f}, {0.0f, 660.0f},
                   On<DebugUIPanelBagsTab>(bags, &DebugUIPanelBagsTab::RefreshBags));
            tab = bags;
        } else if (i == 2) {
            tab = ListTab<DebugUIPanelShopTab>(body, kDebugRowTemplate, false);
        } else if (i == 3) {
            tab = ListTab<DebugUIPanelCurrenciesTab>(body, kDebugRowTemplate, false);
        } else if (i == 4) {
            // Characters and gear are the tabs with two buttons per row and an error line above
            // the list.
            tab = ListTab<DebugUIPanelCharactersTab>(body, kDebugTwoButtonRowTemplate, true);
        } else if (i == 5) {
            tab = ListTab<DebugUIPanelGearTab>(body, kDebugTwoButtonRowTemplate, true);
        } else if (i == 6) {
            auto* arena = ListTab<DebugUIPanelArenaTab>(body, kDebugRowTemplate, false);
            BuildArena(body, arena);
            tab = arena;
        } else if (i == 7) {
            auto* ftue = body->AddComponent<DebugUIPanelFTUETab>();
            Button(body->transform(), "ResetFtue", "RESET FTUE", {360.0f, 80.0f}, {0.0f, 600.0f},
                   On<DebugUIPanelFTUETab>(ftue, &DebugUIPanelFTUETab::ResetFtue));
            tab = ftue;
        } else if (i == 8) {
            auto* leagues = body->AddComponent<DebugUIPanelLeaguesTab>();
            BuildLeagues(body, leagues);
            tab = leagues;
        } else {
            tab = ListTab<DebugUIPanelUserPropertiesTab>(body, kDebugRowTemplate, false);
        }
        tab->container = body;
        // Hidden only after its content is built. All bodies overlap, so at most one should be
        // active, and choosing it is left to the panel and its tab buttons.
        body->SetActive(false);
        // Two rows of five, left of the close button.
        const Vector2 at{-420.0f + 190.0f * static_cast<float>(i % 5), i < 5 ? 800.0f : 715.0f};
        // As an example, index 7 (FTUE) falls in column 2 of the second line: x = -420 + 190 * 2 =
        // -40 and y = 715.
        GameObject* go = CaptionButton(c, names[i], names[i], {180.0f, 75.0f}, at, kTabColor, 24.0f);
        auto* button = go->AddComponent<DebugUIPanelTabButton>();
        button->panel = tab;
        // A bar 8 high centred at y = -38 runs along the lower edge of the 75 high button; it is
        // shown by the button component through `highlight`.
        GameObject* mark = Panel("Highlight", go->transform(), {180.0f, 8.0f}, {0.0f, -38.0f}, kMark);
        mark->SetActive(false);
        button->highlight = mark;
        Tappable(go, go->GetComponent<engine::Image>(),
                 build::Bound<DebugUIPanelTabButton, &DebugUIPanelTabButton::OnClick>(button));
        // The buttons are added in the order of `names`, so index 0 is the general tab.
        panel->tabButtons.emplace_back(button);
    }
}

}  // namespace

void RegisterDebugPanelTemplates() {
    engine::Templates::Register(kDebugPanelTemplate, BuildDebugPanelTemplate);
    // Both names share one builder, and the flag fixed in the lambda chooses the variant.
    engine::Templates::Register(kDebugRowTemplate, [](GameObject& root) { BuildRow(root, false); });
    engine::Templates::Register(kDebugTwoButtonRowTemplate, [](GameObject& root) { BuildRow(root, true); });
}

void BuildDebugPanel(MainMenuUIContainer& container, engine::Transform* panels) {
    container.debugMenu = build::PanelFrom(kDebugPanelTemplate, panels);
    // The panel itself is created in either case, so container.debugMenu is set even when the
    // button that opens it is left out.
    if (!DebugUIPanel::developerPanelEnabled) return;
    engine::Ref<MainMenuUIContainer> menu(&container);
    GameObject* dev = CaptionButton(panels, "DevButton", "DEV", {120.0f, 70.0f}, {}, kButton, 30.0f);
    engine::RectTransform* rect = Rect(dev);
    // Both anchors sit in the parent's lower right corner, so the button keeps its distance from
    // that corner on any screen size: 80 to the left and 260 up.
    rect->SetAnchorMin({1.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 0.0f});
    rect->SetAnchoredPosition({-80.0f, 260.0f});
    // The Ref is captured instead of the container reference, so a press after the menu is gone is
    // ignored.
    Tappable(dev, dev->GetComponent<engine::Image>(), [menu] {
        if (MainMenuUIContainer* m = menu.Get()) m->ShowPanel(UIPanel::DebugMenu);
    });
}

}  // namespace scenes
