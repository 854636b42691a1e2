/*
 * Builds the developer panel in code and registers it, together with the row its lists repeat, as
 * templates found by key. The panel builder makes a card with four tab bodies, gives each body its
 * tab component and a button, and hands the wired buttons to the panel. The general tab gets fixed
 * value lines and buttons, while the other three get an empty list and the row's key. Registration
 * has to come before the panel is placed, since placing it asks for the template by key.
 */
#include "scenes/DebugPanelTemplates.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menus/shell/DebugUIPPanelGeneralTab.h"
#include "menus/shell/DebugUIPanel.h"
#include "menus/shell/DebugUIPanelBagsTab.h"
#include "menus/shell/DebugUIPanelCurrenciesTab.h"
#include "menus/shell/DebugUIPanelRow.h"
#include "menus/shell/DebugUIPanelShopTab.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/EconomyWidgets.h"
#include "scenes/SceneBuildHelpers.h"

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
    GameObject* go = CaptionButton(parent, name, caption, size, position, kButton, 34.0f);
    Tappable(go, go->GetComponent<engine::Image>(), std::move(click));
    return go;
}

// Wraps a tab method as a click action. The lambda holds an engine::Ref and looks the tab up at
// click time, so a click that arrives after the tab is gone does nothing.
template <class Tab>
std::function<void()> On(Tab* tab, void (Tab::*method)()) {
    engine::Ref<Tab> ref(tab);
    return [ref, method] {
        if (Tab* t = ref.Get()) (t->*method)();
    };
}

// Works like On, with one number stored in the action: the "-5" and "+5" buttons of a line share a
// method and differ in the -5.0f or 5.0f captured here.
template <class Tab>
std::function<void()> By(Tab* tab, void (Tab::*method)(float), float n) {
    engine::Ref<Tab> ref(tab);
    return [ref, method, n] {
        if (Tab* t = ref.Get()) (t->*method)(n);
    };
}

engine::Transform* List(GameObject* body) {
    GameObject* list = Node("Rows", body->transform(), {1000.0f, 1300.0f}, {0.0f, -80.0f});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(6.0f);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The layout positions the rows but leaves their size alone, so a row keeps the 1000 by 64 set
    // in BuildRow. With the spacing of 6, 18 rows take 18 * 64 + 17 * 6 = 1254 of the list's 1300
    // units.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    return list->transform();
}

void BuildRow(GameObject& root) {
    root.SetName("Row");
    Rect(&root)->SetSizeDelta({1000.0f, 64.0f});
    auto* row = root.AddComponent<DebugUIPanelRow>();
    row->label = AddLabel(root.transform(), "Text", "", {720.0f, 60.0f}, {-140.0f, 0.0f}, 30.0f);
    row->label.Get()->SetAlignment(engine::Label::Alignment::Left);
    GameObject* button =
        CaptionButton(root.transform(), "Button", "", {240.0f, 58.0f}, {370.0f, 0.0f}, kButton, 30.0f);
    // No click action is bound here; the row component is given the button and its label instead.
    auto* tappable = button->AddComponent<engine::Button>();
    tappable->SetTargetGraphic(button->GetComponent<engine::Image>());
    row->button = tappable;
    // CaptionButton returns the button object, and the caption label is its first child. Putting
    // another child ahead of the caption there would break this lookup.
    row->buttonLabel = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Label>();
}

// Makes a caption and, beside it, an empty label that is returned as the line's value. The two
// boxes meet at x -180 (-330 + 150 and -30 - 150), and the value box ends at 120, left of the
// buttons BuildGeneral puts on the same y.
engine::Label* Line(engine::Transform* parent, const std::string& caption, float y) {
    AddLabel(parent, caption, caption, {300.0f, 60.0f}, {-330.0f, y}, 32.0f);
    return AddLabel(parent, caption + "Value", "", {300.0f, 60.0f}, {-30.0f, y}, 32.0f);
}

void BuildGeneral(GameObject* body, DebugUIPPanelGeneralTab* tab) {
    engine::Transform* b = body->transform();
    using T = DebugUIPPanelGeneralTab;
    tab->accountIdLabel = Line(b, "Account", 560.0f);
    tab->cheatSpeedLabel = Line(b, "Cheat speed", 470.0f);
    Button(b, "ToggleSpeed", "TOGGLE", {200.0f, 60.0f}, {300.0f, 470.0f}, On<T>(tab, &T::ToggleCheatSpeed));
    tab->minSpeedLabel = Line(b, "Min speed", 380.0f);
    Button(b, "MinDown", "-5", {100.0f, 60.0f}, {220.0f, 380.0f}, By<T>(tab, &T::ChangeMinSpeed, -5.0f));
    Button(b, "MinUp", "+5", {100.0f, 60.0f}, {340.0f, 380.0f}, By<T>(tab, &T::ChangeMinSpeed, 5.0f));
    tab->maxSpeedLabel = Line(b, "Max speed", 290.0f);
    Button(b, "MaxDown", "-5", {100.0f, 60.0f}, {220.0f, 290.0f}, By<T>(tab, &T::ChangeMaxSpeed, -5.0f));
    Button(b, "MaxUp", "+5", {100.0f, 60.0f}, {340.0f, 290.0f}, By<T>(tab, &T::ChangeMaxSpeed, 5.0f));
    tab->goalkeeperLabel = Line(b, "Goalkeeper", 200.0f);
    Button(b, "NextKeeper", "NEXT", {200.0f, 60.0f}, {300.0f, 200.0f}, On<T>(tab, &T::ChangeGoalKeeper));
    tab->arenaLabel = Line(b, "Arena", 110.0f);
    Button(b, "NextArena", "NEXT", {200.0f, 60.0f}, {300.0f, 110.0f}, On<T>(tab, &T::ChangeArena));
    Button(b, "Restart", "RESTART", {300.0f, 80.0f}, {-330.0f, -20.0f}, On<T>(tab, &T::RestartApp));
    Button(b, "OutOfSync", "OUT OF SYNC", {300.0f, 80.0f}, {0.0f, -20.0f},
           On<T>(tab, &T::ShowOutOfSyncPopup));
    Button(b, "ResetFtue", "RESET FTUE", {300.0f, 80.0f}, {330.0f, -20.0f}, On<T>(tab, &T::ResetFtue));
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
    const char* names[] = {"GENERAL", "BAGS", "SHOP", "CURRENCIES"};
    // The index ties a caption to its tab type, and the last branch takes whatever is left, so a
    // fifth name would need its own branch as well as a higher bound.
    for (int i = 0; i < 4; ++i) {
        GameObject* body = Node(std::string(names[i]) + "Tab", c, {1040.0f, 1500.0f}, {0.0f, -90.0f});
        DebugUIPanelTab* tab = nullptr;
        if (i == 0) {
            auto* general = body->AddComponent<DebugUIPPanelGeneralTab>();
            BuildGeneral(body, general);
            tab = general;
        } else if (i == 1) {
            auto* bags = body->AddComponent<DebugUIPanelBagsTab>();
            bags->rowContainer = List(body);
            // The tab is handed the row's key, so building the panel makes no rows.
            bags->rowPrefab = kDebugRowTemplate;
            Button(body->transform(), "Refresh", "REFRESH BAGS", {360.0f, 70.0f}, {0.0f, 680.0f},
                   On<DebugUIPanelBagsTab>(bags, &DebugUIPanelBagsTab::RefreshBags));
            tab = bags;
        } else if (i == 2) {
            auto* shop = body->AddComponent<DebugUIPanelShopTab>();
            shop->rowContainer = List(body);
            shop->rowPrefab = kDebugRowTemplate;
            tab = shop;
        } else {
            auto* currencies = body->AddComponent<DebugUIPanelCurrenciesTab>();
            currencies->rowContainer = List(body);
            currencies->rowPrefab = kDebugRowTemplate;
            tab = currencies;
        }
        tab->container = body;
        // Bodies and highlights start switched off and this builder selects none of them, so a tab
        // has to be chosen before its content shows.
        body->SetActive(false);
        GameObject* go = CaptionButton(c, names[i], names[i], {240.0f, 80.0f}, {-390.0f + 260.0f * i, 800.0f},
                                       kTabColor, 32.0f);
        auto* button = go->AddComponent<DebugUIPanelTabButton>();
        button->panel = tab;
        GameObject* mark = Panel("Highlight", go->transform(), {240.0f, 8.0f}, {0.0f, -40.0f}, kMark);
        mark->SetActive(false);
        button->highlight = mark;
        Tappable(go, go->GetComponent<engine::Image>(),
                 build::Bound<DebugUIPanelTabButton, &DebugUIPanelTabButton::OnClick>(button));
        panel->tabButtons.emplace_back(button);
    }
}

}  // namespace

void RegisterDebugPanelTemplates() {
    engine::Templates::Register(kDebugPanelTemplate, BuildDebugPanelTemplate);
    engine::Templates::Register(kDebugRowTemplate, BuildRow);
}

void BuildDebugPanel(MainMenuUIContainer& container, engine::Transform* panels) {
    container.debugMenu = build::PanelFrom(kDebugPanelTemplate, panels);
    // The panel is placed either way; the setting decides about the DEV button alone. It is read
    // once, here, so changing it later neither adds nor removes the button.
    if (!DebugUIPanel::developerPanelEnabled) return;
    engine::Ref<MainMenuUIContainer> menu(&container);
    GameObject* dev = CaptionButton(panels, "DevButton", "DEV", {120.0f, 70.0f}, {}, kButton, 30.0f);
    engine::RectTransform* rect = Rect(dev);
    // Pinned to the parent's bottom right corner: with a centred pivot, the 120 wide button covers
    // 20 to 140 units in from the right edge.
    rect->SetAnchorMin({1.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 0.0f});
    rect->SetAnchoredPosition({-80.0f, 260.0f});
    Tappable(dev, dev->GetComponent<engine::Image>(), [menu] {
        if (MainMenuUIContainer* m = menu.Get()) m->ShowPanel(UIPanel::DebugMenu);
    });
}

}  // namespace scenes
