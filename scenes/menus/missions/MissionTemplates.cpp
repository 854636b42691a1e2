/*
 * Builds the missions screen in code and registers its pieces as named templates. The panel holds
 * a daily and a weekly page, which share one builder and differ in caption, XP colour and the
 * active-row template they name. The builders create the node trees, store pointers to the
 * changing parts in the behaviour components, and bind button clicks to those components' methods;
 * texts and fill amounts start empty for the behaviours to set. Pages hold their task rows by
 * template name, so the names stored here and the names registered at the end must agree.
 * Registration has to run before the panel is built into the menu container.
 */
#include "scenes/menus/missions/MissionTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/rewards/BundleItemDetails.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/missions/ActiveTaskInstanceBehaviour.h"
#include "menus/missions/ClaimedTaskInstanceBehaviour.h"
#include "menus/missions/MissionMenu.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/menus/home/MenuTemplates.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace scenes {
namespace {

using build::AddButton;
using build::AddImage;
using build::AddLabel;
using build::Bound;
using build::Node;
using build::Rect;
using build::Stretched;

// Only a prefix: no template is registered under this bare name. The suffix "/Daily" or "/Weekly"
// is added both where the rows are registered and where a page picks its row, giving for example
// "menu/Missions/ActiveTask/Daily".
constexpr const char* kActiveTaskRow = "menu/Missions/ActiveTask";
constexpr const char* kClaimedTaskRow = "menu/Missions/ClaimedTask";
constexpr const char* kRewardItem = "menu/Missions/RewardItem";

// Shared by both kinds of task row, and the width also sets the width of the list that holds them,
// so changing it resizes rows and list together.
constexpr float kRowWidth = 980.0f;
constexpr float kRowHeight = 210.0f;

const Color kPanel{0.08f, 0.1f, 0.24f, 1.0f};
const Color kRow{0.14f, 0.18f, 0.38f, 1.0f};
const Color kClaimedRow{0.1f, 0.13f, 0.26f, 1.0f};
const Color kTabActive{0.2f, 0.45f, 0.9f, 1.0f};
const Color kTabInactive{0.1f, 0.14f, 0.3f, 1.0f};
const Color kClaim{0.2f, 0.7f, 0.35f, 1.0f};
const Color kBarBack{0.05f, 0.06f, 0.14f, 1.0f};
// The two XP colours tie a kind of XP together across the screen: the same value tints the
// progress bars, the XP circle in the reward row and the fly-in icon.
const Color kDailyXp{0.35f, 0.8f, 1.0f, 1.0f};
const Color kWeeklyXp{0.75f, 0.45f, 1.0f, 1.0f};

// Makes a dark track with a fill image stretched over it and returns the fill, not the track,
// because the fill amount is what the caller's behaviour changes. The amount runs from 0 to 1 of
// the track's width: 0.25 on a 400-wide bar covers 100 units. It starts at 0, so a bar that has
// not been set yet shows as empty.
engine::Image* Bar(engine::Transform* parent, const char* name, Vector2 size, Vector2 position, Color fill) {
    GameObject* back = Node(name, parent, size, position);
    AddImage(back, kBarBack)->SetRaycastTarget(false);
    GameObject* fillNode = Stretched("Fill", back->transform());
    engine::Image* image = AddImage(fillNode, fill);
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    image->SetFillOrigin(0);
    image->SetFillAmount(0.0f);
    image->SetRaycastTarget(false);
    return image;
}

// An amount with its icon, inside the reward layout's row.
engine::Transform* AmountEntry(engine::Transform* row, const char* name, const char* sprite, Color color,
                               engine::Ref<engine::Label>& text) {
    // One call fills two fields of the layout: the label goes out through the `text` reference and
    // the entry's transform is the return value. The entry starts inactive, so an amount stays
    // hidden until its container is switched on.
    GameObject* entry = Node(name, row, {150.0f, 90.0f});
    entry->AddComponent<engine::LayoutElement>()->SetPreferredWidth(150.0f);
    AddImage(Node("Icon", entry->transform(), {56.0f, 56.0f}, {-42.0f, 0.0f}), color, sprite)
        ->SetRaycastTarget(false);
    text = AddLabel(entry->transform(), "Amount", "", {90.0f, 60.0f}, {32.0f, 0.0f}, 32.0f);
    entry->SetActive(false);
    return entry->transform();
}

// Builds the row of reward amounts and wires it to its BundleRewardLayout. The row keeps its
// children at their own sizes and packs them to the right: two 150-wide entries with the 6 gap
// take 306 of a 360-wide row, leaving the spare room on the left.
BundleRewardLayout* RewardLayout(engine::Transform* parent, Vector2 size, Vector2 position, Color xpColor) {
    GameObject* root = Node("Reward", parent, size, position);
    auto* layout = root->AddComponent<BundleRewardLayout>();
    auto* row = root->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(6.0f);
    row->SetChildAlignment(engine::TextAnchor::MiddleRight);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    // The container for extra rewards is the row itself, so items added there line up with the
    // amounts instead of needing a second layout.
    layout->rewardContainer = root->transform();
    layout->goldContainer =
        AmountEntry(root->transform(), "Gold", "icon_gold_small", Color::White(), layout->goldText);
    layout->gemContainer =
        AmountEntry(root->transform(), "Gems", "icon_gems_small", Color::White(), layout->gemText);
    layout->ticketContainer =
        AmountEntry(root->transform(), "Tickets", "icon_ticket_small", Color::White(), layout->ticketText);
    layout->xpContainer = AmountEntry(root->transform(), "Xp", "ui/circle", xpColor, layout->xpText);
    GameObject* portraits = Node("Portraits", root->transform(), {90.0f, 90.0f});
    portraits->SetActive(false);
    layout->portraitContainer = portraits->transform();
    // A template name, not an object; it must stay the name BuildRewardItem is registered under.
    layout->rewardPrefab = kRewardItem;
    return layout;
}

void BuildRewardItem(GameObject& root) {
    Rect(&root)->SetSizeDelta({110.0f, 90.0f});
    root.AddComponent<engine::LayoutElement>()->SetPreferredWidth(110.0f);
    AddImage(&root, kTabInactive, "ui/button")->SetRaycastTarget(false);
    auto* details = root.AddComponent<BundleItemDetails>();
    details->amountLabel = AddLabel(root.transform(), "Amount", "", {110.0f, 60.0f}, {}, 30.0f);
}

// Gives both kinds of task row the same size and background. The size is set on the rect as well
// as on the layout element, since the task list does not control its children's sizes and so
// leaves the rect's own size in force.
GameObject* RowFrame(GameObject& root, Color background) {
    Rect(&root)->SetSizeDelta({kRowWidth, kRowHeight});
    auto* element = root.AddComponent<engine::LayoutElement>();
    element->SetPreferredHeight(kRowHeight);
    element->SetPreferredWidth(kRowWidth);
    AddImage(&root, background, "ui/button")->SetRaycastTarget(false);
    return &root;
}

engine::Label* RowTitle(GameObject& root) {
    engine::Label* title = AddLabel(root.transform(), "Title", "", {560.0f, 60.0f}, {-180.0f, 60.0f}, 40.0f);
    title->SetAlignment(engine::Label::Alignment::Left);
    return title;
}

// Builds an unclaimed task row. Progress and the claim button occupy the same lower-left area, in
// two containers of which only one should be active at a time; the row starts on progress.
void BuildActiveTask(GameObject& root, Color xpColor) {
    RowFrame(root, kRow);
    auto* row = root.AddComponent<ActiveTaskInstanceBehaviour>();
    row->title = RowTitle(root);
    engine::Label* description =
        AddLabel(root.transform(), "Description", "", {560.0f, 60.0f}, {-180.0f, 5.0f}, 32.0f);
    description->SetAlignment(engine::Label::Alignment::Left);
    row->description = description;
    GameObject* progress = Node("Progress", root.transform(), {560.0f, 50.0f}, {-180.0f, -60.0f});
    row->progressBar = Bar(progress->transform(), "Bar", {400.0f, 36.0f}, {-80.0f, 0.0f}, xpColor);
    row->progressText = AddLabel(progress->transform(), "Count", "", {150.0f, 50.0f}, {205.0f, 0.0f}, 32.0f);
    row->progressContainer = progress;
    GameObject* completed = Node("Completed", root.transform(), {560.0f, 70.0f}, {-180.0f, -55.0f});
    // The click is bound to this row's own component, which is why the component is added to the
    // root before the button is made.
    AddButton(completed->transform(), "ClaimButton", "CLAIM", {260.0f, 70.0f}, {-150.0f, 0.0f}, kClaim,
              Bound<ActiveTaskInstanceBehaviour, &ActiveTaskInstanceBehaviour::Claim>(row));
    completed->SetActive(false);
    row->completedContainer = completed;
    row->rewardLayout = RewardLayout(root.transform(), {360.0f, 100.0f}, {290.0f, 0.0f}, xpColor);
}

// One template serves both pages, because a claimed row has no bar or reward and so nothing in an
// XP colour.
void BuildClaimedTask(GameObject& root) {
    RowFrame(root, kClaimedRow);
    auto* row = root.AddComponent<ClaimedTaskInstanceBehaviour>();
    row->title = RowTitle(root);
    AddLabel(root.transform(), "Done", "DONE", {300.0f, 60.0f}, {300.0f, 0.0f}, 40.0f)->SetColor(kClaim);
}

// Builds one page: the mission header, the time-left label and the task list. `daily` chooses the
// XP colour and the active-row template, which must change together so that the rows match the
// header.
MissionDetailsBehaviour* BuildPage(engine::Transform* parent, const char* name, const char* caption,
                                   bool daily) {
    const Color xpColor = daily ? kDailyXp : kWeeklyXp;
    GameObject* root = Stretched(name, parent);
    auto* page = root->AddComponent<MissionDetailsBehaviour>();
    engine::Transform* r = root->transform();

    GameObject* headerRoot = Node("MissionHeader", r, {1000.0f, 280.0f}, {0.0f, 610.0f});
    AddImage(headerRoot, kRow, "ui/panel")->SetRaycastTarget(false);
    auto* header = headerRoot->AddComponent<MissionInstanceBehaviour>();
    engine::Transform* h = headerRoot->transform();
    engine::Label* title = AddLabel(h, "Title", caption, {560.0f, 70.0f}, {-200.0f, 90.0f}, 50.0f);
    title->SetAlignment(engine::Label::Alignment::Left);
    // The header has three states arranged in two levels. Progress and ToClaim sit inside
    // NotClaimed at the same position, while Claimed is its sibling, so switching NotClaimed off
    // hides both of the others at once. The title and reward hang directly on the header and stay
    // visible in all three. It starts in the progress state.
    GameObject* open = Stretched("NotClaimed", h);
    header->nonClaimedContainer = open;
    GameObject* progress = Node("Progress", open->transform(), {600.0f, 60.0f}, {-180.0f, -10.0f});
    header->progressBar = Bar(progress->transform(), "Bar", {440.0f, 44.0f}, {-70.0f, 0.0f}, xpColor);
    header->xpText = AddLabel(progress->transform(), "Xp", "", {160.0f, 60.0f}, {230.0f, 0.0f}, 34.0f);
    header->progressContainer = progress;
    GameObject* toClaim = Node("ToClaim", open->transform(), {600.0f, 90.0f}, {-180.0f, -10.0f});
    AddButton(toClaim->transform(), "ClaimButton", "CLAIM REWARD", {440.0f, 90.0f}, {-70.0f, 0.0f}, kClaim,
              Bound<MissionInstanceBehaviour, &MissionInstanceBehaviour::ClaimMissionRewward>(header));
    toClaim->SetActive(false);
    header->toClaimContainer = toClaim;
    GameObject* claimed = Node("Claimed", h, {600.0f, 90.0f}, {-180.0f, -10.0f});
    AddLabel(claimed->transform(), "Caption", "COMPLETED", {600.0f, 90.0f}, {}, 50.0f)->SetColor(kClaim);
    claimed->SetActive(false);
    header->claimedContainer = claimed;
    header->rewardLayout = RewardLayout(h, {360.0f, 110.0f}, {300.0f, -10.0f}, xpColor);
    page->missionInstanceUi = header;

    engine::Label* ends = AddLabel(r, "EndsIn", "", {900.0f, 60.0f}, {0.0f, 430.0f}, 36.0f);
    // Hides the label's whole object, so the text needs its object activated as well as a string
    // before it shows.
    ends->gameObject()->SetActive(false);
    page->endsInText = ends;

    // Rows stack from the top with a 16 gap. Five rows take 5 * 210 + 4 * 16 = 1114 of the 1200
    // height; a sixth would need 1340 and run past the end.
    GameObject* list = Node("Tasks", r, {kRowWidth, 1200.0f}, {0.0f, -220.0f});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(16.0f);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    page->taskContainer = list->transform();
    page->activeTaskInstanceUiPrefab = std::string(kActiveTaskRow) + (daily ? "/Daily" : "/Weekly");
    page->claimedTaskInstanceUiPrefab = kClaimedTaskRow;
    return page;
}

// Leaves the image as a raycast target, unlike the decorative images here, so that a tab can
// receive taps. It adds no button itself.
GameObject* Tab(engine::Transform* parent, const char* name, const char* caption, float x, Color color) {
    GameObject* go = Node(name, parent, {500.0f, 110.0f}, {x, 0.0f});
    AddImage(go, color, "ui/button");
    AddLabel(go->transform(), "Caption", caption, {500.0f, 110.0f}, {}, 44.0f);
    return go;
}

// Turns an existing node into a button. The node must already have its image, as Tab gives it,
// because that image is looked up here as the button's target graphic.
engine::Button* Tappable(GameObject* go, std::function<void()> click) {
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(go->GetComponent<engine::Image>());
    button->onClick.AddPersistentListener(std::move(click));
    go->AddComponent<ButtonSound>();
    return button;
}

void BuildMissionMenu(GameObject& root) {
    // ScreenPanel fills this pointer in; the bindings and field assignments below depend on it.
    MissionMenu* menu = nullptr;
    GameObject* screen = build::ScreenPanel(root, "MissionMenu", UIPanel::MissionMenu, kPanel, menu);
    engine::Transform* s = screen->transform();

    GameObject* tabs = Node("Tabs", s, {1040.0f, 110.0f}, {0.0f, 845.0f});
    // Each tab is a pair of nodes at the same place, one per look, and switching tabs means
    // swapping which of the pair is active. The centres are 520 apart and the tabs 500 wide,
    // leaving a gap of 20.
    GameObject* dailyOn = Tab(tabs->transform(), "DailyTabActive", "DAILY", -260.0f, kTabActive);
    GameObject* dailyOff = Tab(tabs->transform(), "DailyTabInactive", "DAILY", -260.0f, kTabInactive);
    GameObject* weeklyOn = Tab(tabs->transform(), "WeeklyTabActive", "WEEKLY", 260.0f, kTabActive);
    GameObject* weeklyOff = Tab(tabs->transform(), "WeeklyTabInactive", "WEEKLY", 260.0f, kTabInactive);
    // Only the inactive looks are tappable, so tapping the tab already open does nothing.
    Tappable(dailyOff, Bound<MissionMenu, &MissionMenu::SwitchToDaily>(menu));
    Tappable(weeklyOff, Bound<MissionMenu, &MissionMenu::SwitchToWeekly>(menu));
    // The screen starts on the daily tab. These two lines and the hiding of the weekly page below
    // must agree, or the highlighted tab would not match the page shown.
    dailyOff->SetActive(false);
    weeklyOn->SetActive(false);
    menu->dailyHeaderActive = dailyOn;
    menu->dailyHeaderInactive = dailyOff;
    menu->weeklyHeaderActive = weeklyOn;
    menu->weeklyHeaderInactive = weeklyOff;

    menu->dailyMissionDetails = BuildPage(s, "DailyPage", "DAILY MISSION", true);
    MissionDetailsBehaviour* weekly = BuildPage(s, "WeeklyPage", "WEEKLY MISSION", false);
    weekly->gameObject()->SetActive(false);
    menu->weeklyMissionDetails = weekly;

    AddButton(s, "CloseButton", "CLOSE", {400.0f, 110.0f}, {0.0f, -870.0f}, kTabActive,
              Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(menu));
}

void RegisterXpFlyInIcon(const char* currencyId, Color color) {
    // The name is the shared fly-in prefix plus the currency id, for example
    // "menu/FlyInIcon/daily_xp". The colour is captured by value because the builder runs after
    // this function has returned.
    engine::Templates::Register(std::string(kFlyInIconTemplatePrefix) + currencyId,
                                [color](GameObject& root) {
                                    Rect(&root)->SetSizeDelta({56.0f, 56.0f});
                                    AddImage(&root, color, "ui/circle")->SetRaycastTarget(false);
                                });
}

}  // namespace

void RegisterMissionTemplates() {
    using engine::Templates;
    Templates::Register(kMissionMenuTemplate, BuildMissionMenu);
    // The suffixes must match those BuildPage appends. The lambdas are there to supply the XP
    // colour, which a template builder has no parameter for.
    Templates::Register(std::string(kActiveTaskRow) + "/Daily",
                        [](GameObject& r) { BuildActiveTask(r, kDailyXp); });
    Templates::Register(std::string(kActiveTaskRow) + "/Weekly",
                        [](GameObject& r) { BuildActiveTask(r, kWeeklyXp); });
    Templates::Register(kClaimedTaskRow, BuildClaimedTask);
    Templates::Register(kRewardItem, BuildRewardItem);
    RegisterXpFlyInIcon(kDailyXpCurrency, kDailyXp);
    RegisterXpFlyInIcon(kWeeklyXpCurrency, kWeeklyXp);
}

void BuildMissionPanels(MainMenuUIContainer& container, engine::Transform* panels) {
    // Makes the panel from its template name, so RegisterMissionTemplates must have run first.
    container.missionMenu = build::PanelFrom(kMissionMenuTemplate, panels);
}

}  // namespace scenes
