/*
 * Builds the daily challenge screens in code and registers the builders as named templates: the
 * single-challenge panel, its tier row, two popups, and a list row and a rules content per
 * challenge type. The builders create the widgets and store them in the fields of the panel and
 * row components, with texts left empty and state variants hidden for those components to fill and
 * show. The functions at the end put the panels and popups into the menu container from these
 * templates, so registration has to come first. List row and rules names are composed from two
 * shared prefixes, which ties the assets manager to the registered names.
 */
#include "scenes/menus/dailychallenges/DailyChallengeTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"
#include "frame/ui/UIPanelAnimation.h"
#include "menus/career/NotEnoughStatsUIPanel.h"
#include "menus/character/LoadoutPanelGearTile.h"
#include "menus/dailychallenges/DailyChallengeSingleUIPanel.h"
#include "menus/dailychallenges/DailyChallengesAssetsManager.h"
#include "menus/dailychallenges/DailyChallengesMenu.h"
#include "menus/dailychallenges/DailyChallengesRulesPopupBehaviour.h"
#include "menus/dailychallenges/DailyChallengesSlot.h"
#include "menus/events/EventSubMenuButton.h"
#include "menus/gear/GearSelectorButton.h"
#include "menus/home/MainMenuUIContainer.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/menus/character/CharacterMenuTemplates.h"
#include "scenes/menus/events/EventMenuTemplates.h"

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

// Each prefix is completed with "Accuracy", "Curve" or "Power". The registration and
// AddDailyChallengesAssetsManager both compose these names, so a changed suffix has to change in
// both places.
constexpr const char* kRulesContentPrefix = "menu/DailyChallenges/Rules/";
constexpr const char* kListRowPrefix = "menu/DailyChallenges/ListRow/";

constexpr float kRowWidth = 1000.0f;
constexpr float kRowHeight = 220.0f;

const Color kPanel{0.08f, 0.1f, 0.24f, 1.0f};
const Color kBlock{0.12f, 0.16f, 0.34f, 1.0f};
const Color kButton{0.2f, 0.45f, 0.9f, 1.0f};
const Color kFree{0.2f, 0.7f, 0.35f, 1.0f};
const Color kAd{0.95f, 0.6f, 0.15f, 1.0f};
const Color kGems{0.6f, 0.3f, 0.9f, 1.0f};
const Color kMuted{0.3f, 0.32f, 0.4f, 1.0f};
// Indexed 0 to 4 in step with the five-element decoration arrays that TierDecorations fills.
const Color kTier[5] = {{0.35f, 0.55f, 0.35f, 1.0f},
                        {0.3f, 0.5f, 0.75f, 1.0f},
                        {0.55f, 0.35f, 0.75f, 1.0f},
                        {0.8f, 0.55f, 0.2f, 1.0f},
                        {0.8f, 0.25f, 0.3f, 1.0f}};
// The order is accuracy, curve, power. Banners, requirement icons, gear summary icons, and list
// row marks pick their colour by this index, so reordering it recolours them all.
const Color kStat[3] = {{0.3f, 0.8f, 1.0f, 1.0f}, {0.4f, 1.0f, 0.5f, 1.0f}, {1.0f, 0.45f, 0.35f, 1.0f}};

// The five tier decorations of a row or popup, all hidden until a tier is drawn.
void TierDecorations(engine::Transform* parent, const char* prefix, Vector2 size, Vector2 position,
                     engine::Ref<GameObject> (&decorations)[5], float alpha) {
    // The parameter is a reference to an array of exactly five, so a field of another length does
    // not compile and this loop cannot run past it.
    for (int i = 0; i < 5; ++i) {
        // Names count from 1 while the array counts from 0: with the prefix "TierBg",
        // decorations[0] is "TierBg1" and decorations[4] is "TierBg5".
        GameObject* go = Node(prefix + std::to_string(i + 1), parent, size, position);
        Color color = kTier[i];
        // The tier colours are opaque; the caller's alpha makes the same colour a faint row
        // pattern (0.35) or a solid badge (1.0).
        color.a = alpha;
        AddImage(go, color, "ui/button")->SetRaycastTarget(false);
        go->SetActive(false);
        decorations[i] = go;
    }
}

template <class Widget>
void Requirement(engine::Transform* parent, Vector2 position, Widget* widget) {
    // Works for a widget of any class that has these three icon fields and two text fields, which
    // is how the tier row and the not-enough-stats popup share one layout.
    GameObject* block = Node("Requirement", parent, {360.0f, 160.0f}, position);
    const char* names[3] = {"AccuracyIcon", "CurveIcon", "PowerIcon"};
    // Runs in the same order as `names` and kStat, since the loop reads all three with one index.
    engine::Ref<engine::Image>* targets[3] = {&widget->requirementAccuracyIcon, &widget->requirementCurveIcon,
                                              &widget->requirementPowerIcon};
    for (int i = 0; i < 3; ++i) {
        // The three icons lie on the same spot, so showing more than one at a time would stack
        // them.
        engine::Image* icon = AddImage(Node(names[i], block->transform(), {60.0f, 60.0f}, {-130.0f, 30.0f}),
                                       kStat[i], "ui/circle");
        icon->SetRaycastTarget(false);
        icon->gameObject()->SetActive(false);
        *targets[i] = icon;
    }
    // The text starts right of the icon: 240 wide around x = 40 it spans -80 to 160, while the
    // icon spans -160 to -100.
    widget->requirementText =
        AddLabel(block->transform(), "Need", "", {240.0f, 60.0f}, {40.0f, 30.0f}, 32.0f);
    widget->requirementCountText =
        AddLabel(block->transform(), "Count", "", {340.0f, 70.0f}, {0.0f, -40.0f}, 44.0f);
}

void BuildTierRow(GameObject& root) {
    // The size is set on the rect as well as on the layout element, because the panel's list does
    // not control its children's size and takes the rect as it is.
    Rect(&root)->SetSizeDelta({kRowWidth, kRowHeight});
    auto* element = root.AddComponent<engine::LayoutElement>();
    element->SetPreferredHeight(kRowHeight);
    element->SetPreferredWidth(kRowWidth);
    auto* row = root.AddComponent<DailyChallengesSlot>();
    engine::Transform* r = root.transform();
    TierDecorations(r, "BgPattern", {kRowWidth, kRowHeight}, {}, row->bgPattern, 0.35f);
    TierDecorations(r, "TierBg", {220.0f, 180.0f}, {-370.0f, 0.0f}, row->tierBg, 1.0f);
    row->tierText = AddLabel(r, "Tier", "", {220.0f, 80.0f}, {-370.0f, 0.0f}, 40.0f);
    Requirement(r, {-60.0f, 0.0f}, row);

    // The play buttons and the notes below all occupy the same place at the right of the row and
    // start hidden, so just one of the six should be active at a time. The three buttons share one
    // click handler, which gets no argument telling which of them was pressed.
    const auto playButton = [&](const char* name, const char* caption, Color color) {
        engine::Button* button =
            AddButton(r, name, caption, {300.0f, 120.0f}, {330.0f, 0.0f}, color,
                      Bound<DailyChallengesSlot, &DailyChallengesSlot::OnPlayButtonClick>(row));
        button->gameObject()->SetActive(false);
        return button;
    };
    row->playButtonFree = playButton("PlayFree", "PLAY", kFree);
    row->playButtonRv = playButton("PlayRv", "WATCH AD", kAd);
    // The caption is empty because the cost label, laid over the whole button, serves as its text.
    engine::Button* gems = playButton("PlayGems", "", kGems);
    row->playButtonGems = gems;
    row->gemsPlayCostText = AddLabel(gems->transform(), "Cost", "", {300.0f, 120.0f}, {}, 48.0f);
    // Notes are plain images with a caption: they take no click and let raycasts through.
    const auto note = [&](const char* name, const char* caption) {
        GameObject* go = Node(name, r, {300.0f, 120.0f}, {330.0f, 0.0f});
        AddImage(go, kMuted, "ui/button")->SetRaycastTarget(false);
        AddLabel(go->transform(), "Caption", caption, {300.0f, 120.0f}, {}, 36.0f);
        go->SetActive(false);
        return go;
    };
    row->limitReached = note("LimitReached", "LIMIT REACHED");
    row->complete = note("Complete", "COMPLETE");
    row->notOpen = note("NotOpen", "NOT OPEN");
}

// The caller places three of these on the same spot, one per challenge type, so they start hidden
// and one should be shown at a time.
GameObject* Banner(engine::Transform* parent, const char* name, const char* caption, Color color) {
    GameObject* go = Node(name, parent, {1000.0f, 220.0f}, {0.0f, 60.0f});
    AddImage(go, color, "ui/panel")->SetRaycastTarget(false);
    AddLabel(go->transform(), "Caption", caption, {1000.0f, 220.0f}, {}, 70.0f);
    go->SetActive(false);
    return go;
}

void BuildSinglePanel(GameObject& root) {
    DailyChallengeSingleUIPanel* panel = nullptr;
    // ScreenPanel creates the panel component and hands it back through `panel`; everything below
    // stores its widgets there, so this call has to come first.
    GameObject* screen =
        build::ScreenPanel(root, "DailyChallengeSingle", UIPanel::DailyChallengeSingle, kPanel, panel);
    engine::Transform* s = screen->transform();

    GameObject* top = Node("Top", s, {1040.0f, 420.0f}, {0.0f, 700.0f});
    panel->top = top;
    engine::Transform* t = top->transform();
    panel->accuracyBanner = Banner(t, "AccuracyBanner", "ACCURACY", kStat[0]);
    panel->curveBanner = Banner(t, "CurveBanner", "CURVE", kStat[1]);
    panel->powerBanner = Banner(t, "PowerBanner", "POWER", kStat[2]);
    engine::Label* title = AddLabel(t, "Title", "", {900.0f, 80.0f}, {0.0f, 200.0f}, 56.0f);
    // The panel keeps the LocalizedText and not the label, so the title is driven by a text id,
    // unlike the time and objective labels, which are kept as plain labels.
    panel->challengeTitle = title->gameObject()->AddComponent<LocalizedText>();
    panel->challengeTimeDetails = AddLabel(t, "Time", "", {900.0f, 60.0f}, {0.0f, -100.0f}, 36.0f);
    panel->objective = AddLabel(t, "Objective", "", {900.0f, 70.0f}, {0.0f, -170.0f}, 40.0f);
    AddButton(t, "InfoButton", "?", {100.0f, 100.0f}, {450.0f, 200.0f}, kButton,
              Bound<DailyChallengeSingleUIPanel, &DailyChallengeSingleUIPanel::OnInfoButtonClick>(panel));

    GameObject* middle = Node("Middle", s, {1040.0f, 1200.0f}, {0.0f, -130.0f});
    AddImage(middle, kBlock, "ui/panel")->SetRaycastTarget(false);
    panel->middle = middle;
    // Five tier rows fit without scrolling: 5 * 220 plus 4 gaps of 12 makes 1148, within the
    // height of 1180. A taller row or a sixth tier would overflow, as this list has no scroll
    // view.
    GameObject* list = Node("Tiers", middle->transform(), {kRowWidth, 1180.0f}, {});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(12.0f);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // With control and expansion off, the group just positions the rows and leaves them at the
    // size BuildTierRow gave them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    panel->listContainer = list->transform();
    // The panel gets the row template's name, not an object, so the name must be registered by the
    // time rows are created from it.
    panel->slotPrefab = kDailyChallengeTierRowTemplate;

    GameObject* bottom = Node("Bottom", s, {1040.0f, 260.0f}, {0.0f, -820.0f});
    panel->bottom = bottom;
    engine::Transform* b = bottom->transform();
    AddButton(b, "CloseButton", "BACK", {260.0f, 110.0f}, {-380.0f, 0.0f}, kButton,
              Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
    // The summary is laid out by hand in its 740 width: portrait from -355 to -205, shoes from
    // -190 to -30, ball from -20 to 140, stat icons from 170 to 210 and stat texts from 220 to
    // 360. Widening one part means moving its neighbours.
    GameObject* summaryRoot = Node("GearSelector", b, {740.0f, 240.0f}, {140.0f, 0.0f});
    AddImage(summaryRoot, kBlock, "ui/panel")->SetRaycastTarget(false);
    auto* summary = summaryRoot->AddComponent<GearSelectorButton>();
    // Both gear tiles are built alike and share the OnClick method; gearType is what tells one
    // component from the other.
    const auto gearTile = [&](const char* name, LoadoutPanelGearTile::GearType type, float x) {
        GameObject* go = Node(name, summaryRoot->transform(), {160.0f, 220.0f}, {x, 0.0f});
        AddImage(go, kButton, "ui/button");
        auto* tile = go->AddComponent<LoadoutPanelGearTile>();
        tile->gearType = type;
        build::Tappable(go, Bound<LoadoutPanelGearTile, &LoadoutPanelGearTile::OnClick>(tile));
        // The card container is created before the name label, so the label comes later in child
        // order and lies over the card.
        tile->cardContainer = Stretched("Card", go->transform())->transform();
        tile->nameLabel = AddLabel(go->transform(), "Name", "", {150.0f, 210.0f}, {}, 26.0f);
        return tile;
    };
    GameObject* portraits = Node("Portrait", summaryRoot->transform(), {150.0f, 200.0f}, {-280.0f, 0.0f});
    summary->portraitContainer = portraits->transform();
    summary->portraitItemPrefab = kCharacterPortraitTileTemplate;
    summary->shoeSelector = gearTile("Shoes", LoadoutPanelGearTile::GearType::Shoe, -110.0f);
    summary->ballSelector = gearTile("Ball", LoadoutPanelGearTile::GearType::Ball, 60.0f);
    const char* statNames[3] = {"Accuracy", "Curve", "Power"};
    // Same order as statNames and kStat, so index 0 is accuracy in all three.
    engine::Ref<engine::Label>* statTexts[3] = {&summary->accuracyText, &summary->curveText,
                                                &summary->powerText};
    for (int i = 0; i < 3; ++i) {
        // Icon and text use the same y for each stat: 70, 0 and -70 for i = 0, 1 and 2.
        AddImage(Node(std::string(statNames[i]) + "Icon", summaryRoot->transform(), {40.0f, 40.0f},
                      {190.0f, 70.0f - 70.0f * i}),
                 kStat[i], "ui/circle")
            ->SetRaycastTarget(false);
        *statTexts[i] = AddLabel(summaryRoot->transform(), statNames[i], "", {140.0f, 60.0f},
                                 {290.0f, 70.0f - 70.0f * i}, 36.0f);
    }
    panel->gearSelector = summary;

    // Placed on the screen itself and not in the middle block, so it can be shown while the top,
    // middle and bottom blocks are hidden.
    engine::Label* none = AddLabel(s, "NoChallenges", "NO CHALLENGE RIGHT NOW", {900.0f, 120.0f}, {}, 50.0f);
    none->gameObject()->SetActive(false);
    panel->noChallenges = none;
}

// A centred card over the dimmed menu; returns the card.
template <class Panel>
GameObject* Popup(GameObject& root, const char* name, UIPanel id, Vector2 size, Panel*& panel) {
    // The root spans the whole parent and carries the panel component; the card inside has the
    // fixed size and is what gets animated and stored as the container.
    root.SetName(name);
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // `panel` is an output: callers pass a null pointer and may use it once this function has
    // returned.
    panel = root.AddComponent<Panel>();
    panel->myPanelType = id;
    panel->isMainScreenPanel = false;
    panel->overlayOptions.showUIContainerOverlay = true;
    GameObject* card = Node("Container", root.transform(), size, {});
    // The card takes raycasts, so a tap between its buttons stops here instead of reaching what
    // lies behind it.
    AddImage(card, kPanel)->SetRaycastTarget(true);
    auto* animation = card->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = card;
    return card;
}

void BuildNotEnoughStatsPopup(GameObject& root) {
    NotEnoughStatsUIPanel* panel = nullptr;
    GameObject* card =
        Popup(root, "NotEnoughStatsPopup", UIPanel::NotEnoughStatsPopup, {900.0f, 800.0f}, panel);
    engine::Transform* c = card->transform();
    AddLabel(c, "Title", "NOT ENOUGH STATS", {800.0f, 90.0f}, {0.0f, 300.0f}, 56.0f);
    // Badge and requirement come from the same helpers as in the tier row, so a change to either
    // helper shows in both. The tier text sits at the badge's position and is added after it to
    // lie on top.
    TierDecorations(c, "TierBg", {220.0f, 160.0f}, {-220.0f, 80.0f}, panel->tierBg, 1.0f);
    panel->tierText = AddLabel(c, "Tier", "", {220.0f, 80.0f}, {-220.0f, 80.0f}, 40.0f);
    Requirement(c, {160.0f, 80.0f}, panel);
    AddLabel(c, "Question", "Play anyway?", {800.0f, 70.0f}, {0.0f, -110.0f}, 40.0f);
    // Only this button has a handler of the popup's own; "BACK" uses the plain close that the base
    // panel offers.
    AddButton(c, "YesButton", "PLAY", {320.0f, 110.0f}, {-180.0f, -290.0f}, kFree,
              Bound<NotEnoughStatsUIPanel, &NotEnoughStatsUIPanel::OnYesButtonClick>(panel));
    AddButton(c, "NoButton", "BACK", {320.0f, 110.0f}, {180.0f, -290.0f}, kButton,
              Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
}

void BuildRulesPopup(GameObject& root) {
    DailyChallengesRulesPopupBehaviour* panel = nullptr;
    // Just the empty frame is built here. The text comes from a separate rules content template,
    // which has the same 900 by 1000 size as this card.
    Popup(root, "DailyChallengesRules", UIPanel::DailyChallengesRules, {900.0f, 1000.0f}, panel);
}

void BuildRulesContent(GameObject& root, const char* title, const char* text) {
    Rect(&root)->SetSizeDelta({900.0f, 1000.0f});
    AddLabel(root.transform(), "Title", title, {800.0f, 90.0f}, {0.0f, 400.0f}, 56.0f);
    AddLabel(root.transform(), "Text", text, {800.0f, 600.0f}, {0.0f, 40.0f}, 38.0f);
    // No click handler is given, because the builder gets only its own root and knows no panel to
    // bind the button to.
    AddButton(root.transform(), "BackButton", "OK", {320.0f, 110.0f}, {0.0f, -400.0f}, kButton, nullptr);
}

// A row of the events screen's challenge list: the events row frame with the challenge's title and a mark
// in the colour of its type.
void BuildListRow(GameObject& root, const char* titleId, Color mark) {
    // The row frame comes from the events screen, so challenge rows look like the other event
    // rows; this function adds the type, the text id and the mark.
    EventSubMenuButton* row = BuildEventRow(root, LocalizationManager::Text(titleId));
    row->eventType = EventTourBattleType::DailyChallengeSingle;
    if (engine::Label* name = row->eventName.Get()) {
        // The label already shows the text looked up at build time; the component keeps the id
        // with it, so the title can be looked up again.
        auto* text = name->gameObject()->AddComponent<LocalizedText>();
        text->textId = titleId;
    }
    GameObject* icon = Node("TypeMark", root.transform(), {120.0f, 120.0f}, {380.0f, 0.0f});
    AddImage(icon, mark, "ui/circle")->SetRaycastTarget(false);
}

}  // namespace

void BuildDailyChallengesList(DailyChallengesMenu& menu) {
    engine::GameObject* screen = menu.container.Get();
    // Without the frame there is nothing to attach to, so the menu keeps its list fields
    // untouched. The events screen has to set the container before this call.
    if (screen == nullptr) return;
    GameObject* view = Node("Scroll", screen->transform(), {1080.0f, 1500.0f}, {0.0f, -20.0f});
    const build::ScrollList rows =
        build::VerticalScrollList(view, "Content", 20.0f, Color{0.0f, 0.0f, 0.0f, 0.01f});
    engine::Transform* list = rows.content->transform();
    menu.listContainer = list;
    // The separators are children of the same content as the rows, so they scroll along. Both are
    // created before any row, so rows appended later follow both of them unless the order is
    // changed. They start hidden so that an empty section shows no heading.
    GameObject* active = BuildEventSeparator(list, "SeparatorActive", "ACTIVE");
    active->SetActive(false);
    menu.listSeparatorActive = active;
    GameObject* upcoming = BuildEventSeparator(list, "SeparatorUpcoming", "UPCOMING");
    upcoming->SetActive(false);
    menu.listSeparatorUpcoming = upcoming;
}

void RegisterDailyChallengeTemplates() {
    using engine::Templates;
    Templates::Register(kDailyChallengeSingleTemplate, BuildSinglePanel);
    Templates::Register(kDailyChallengeTierRowTemplate, BuildTierRow);
    Templates::Register(kNotEnoughStatsPopupTemplate, BuildNotEnoughStatsPopup);
    Templates::Register(kDailyChallengesRulesTemplate, BuildRulesPopup);
    // A builder receives only the root, so each lambda fixes the title id and the colour for its
    // type. The kStat index must match the name: 0 accuracy, 1 curve, 2 power.
    Templates::Register(std::string(kListRowPrefix) + "Accuracy",
                        [](GameObject& r) { BuildListRow(r, "STRING_ACCURACY_CHALLENGE_TITLE", kStat[0]); });
    Templates::Register(std::string(kListRowPrefix) + "Curve",
                        [](GameObject& r) { BuildListRow(r, "STRING_CURVE_CHALLENGE_TITLE", kStat[1]); });
    Templates::Register(std::string(kListRowPrefix) + "Power",
                        [](GameObject& r) { BuildListRow(r, "STRING_POWER_CHALLENGE_TITLE", kStat[2]); });
    Templates::Register(std::string(kRulesContentPrefix) + "Accuracy", [](GameObject& r) {
        BuildRulesContent(r, "ACCURACY",
                          "Hit the targets with the shots you have.\nReach the tier's score to win.");
    });
    Templates::Register(std::string(kRulesContentPrefix) + "Curve", [](GameObject& r) {
        BuildRulesContent(r, "CURVE",
                          "Bend the ball around the wall into the goal.\nReach the tier's score to win.");
    });
    Templates::Register(std::string(kRulesContentPrefix) + "Power", [](GameObject& r) {
        BuildRulesContent(r, "POWER", "Shoot as hard as you can.\nReach the tier's score to win.");
    });
}

void BuildDailyChallengePanels(MainMenuUIContainer& container, engine::Transform* panels) {
    // The template must be registered before this runs, as the panel is created from its name.
    container.dailyChallengeSingle = build::PanelFrom(kDailyChallengeSingleTemplate, panels);
}

void BuildDailyChallengePopups(MainMenuUIContainer& container, engine::Transform* panels) {
    container.notEnoughStatsPopup = build::PanelFrom(kNotEnoughStatsPopupTemplate, panels);
    container.dailyChallengesRules = build::PanelFrom(kDailyChallengesRulesTemplate, panels);
}

void AddDailyChallengesAssetsManager(engine::GameObject* managers) {
    auto* assets = GameObject::Create("DailyChallengesAssetsManager", managers->transform())
                       ->AddComponent<DailyChallengesAssetsManager>();
    // The manager gets names, not objects. Each must equal a name registered above letter for
    // letter, such as "menu/DailyChallenges/ListRow/Accuracy".
    assets->accuracyButton = std::string(kListRowPrefix) + "Accuracy";
    assets->curveButton = std::string(kListRowPrefix) + "Curve";
    assets->powerButton = std::string(kListRowPrefix) + "Power";
    assets->accuracyRules = std::string(kRulesContentPrefix) + "Accuracy";
    assets->curveRules = std::string(kRulesContentPrefix) + "Curve";
    assets->powerRules = std::string(kRulesContentPrefix) + "Power";
}

}  // namespace scenes
