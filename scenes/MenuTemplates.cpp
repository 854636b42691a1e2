/*
 * Builds the main menu's top bar, the strip below it, the bottom bar, the right panel, the
 * last-game card and the fly-in currency icons as named templates. RegisterMenuTemplates stores
 * the builders; a builder later receives a root object, adds child nodes to it and writes them
 * into the fields of the component it puts on that root. Parts that depend on game state, such as
 * level badges, spinners and reward rows, are created inactive for those components to switch on.
 * For a control, the handler component is added first and MakeButton then binds the click to it,
 * so that order has to be kept.
 */
#include "scenes/MenuTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/sound/ButtonSound.h"
#include "frame/ui/ButtonScaleAnimations.h"
#include "frame/ui/ShopUIPanelOptions.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "frame/ui/currency/CurrencyHolder.h"
#include "menus/competition/DisableIfLevelTooLow.h"
#include "menus/shell/BelowTopBarUIPanel.h"
#include "menus/shell/BottomBarButton.h"
#include "menus/shell/BottomBarUIPanel.h"
#include "menus/shell/CharacterLevelBadge.h"
#include "menus/shell/DivisionButton.h"
#include "menus/shell/MainMenuCharacterLevelBadge.h"
#include "menus/shell/MainMenuCharacterScreenButton.h"
#include "menus/shell/MainMenuEventButton.h"
#include "menus/shell/MainMenuHomeButton.h"
#include "menus/shell/MainMenuLastGameResultPanel.h"
#include "menus/shell/MainMenuRightUIPanel.h"
#include "menus/shell/MissionButton.h"
#include "menus/shell/OpenDebugMenuButton.h"
#include "menus/shell/TopBarBackButton.h"
#include "menus/shell/TopBarCareerButton.h"
#include "menus/shell/TopBarOptionsButton.h"
#include "menus/shell/TopBarShopButton.h"
#include "menus/shell/TopBarUIPanel.h"
#include "scenes/EventMenuTemplates.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace scenes {
namespace {

using build::AddImage;
using build::AddLabel;
using build::Bound;
using build::Node;
using build::Rect;
using build::Stretched;

// Colours are red, green, blue and alpha from 0 to 1. The card's alpha of 0.96 lets a little of
// the menu show through.
const Color kButton{0.16f, 0.45f, 0.9f, 1.0f};
const Color kCard{0.12f, 0.16f, 0.34f, 0.96f};
const Color kPill{0.02f, 0.03f, 0.1f, 1.0f};
const Color kPlus{0.2f, 0.7f, 0.3f, 1.0f};
const Color kHighlight{0.2f, 0.3f, 0.62f, 1.0f};
// The three tints of a bottom bar entry: at rest, selected and still loading. BarEntry copies them
// into each button, which does the switching.
const Color kEntryIcon{0.75f, 0.8f, 0.95f, 1.0f};
const Color kEntrySelected{1.0f, 0.82f, 0.25f, 1.0f};
const Color kEntryLoading{0.4f, 0.42f, 0.5f, 1.0f};
const Color kPlay{0.2f, 0.72f, 0.32f, 1.0f};
const Color kHome{0.16f, 0.45f, 0.9f, 1.0f};
// Used both for the icons on the last-game card and for the fly-in icons, so that a flying icon
// matches the line it belongs to.
const Color kLeaguePoints{0.55f, 0.85f, 1.0f, 1.0f};
const Color kCareerPoints{1.0f, 0.55f, 0.25f, 1.0f};
const Color kPlayer{0.36f, 0.3f, 0.78f, 1.0f};
const Color kBadge{0.95f, 0.75f, 0.2f, 1.0f};

// These ids end up in the fly-in template names, so they have to match the ids listed in the menu
// scene's BuildCurrencyAnimations.
constexpr const char* kGold = "Currency_Gold";
constexpr const char* kGems = "Currency_Gems";
constexpr const char* kTicket = "Currency_Tournament_Ticket";

// A node anchored at one point of its parent (0..1 each way), placed by its pivot at `position` from it.
GameObject* Anchored(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pivot,
                     Vector2 size, Vector2 position) {
    GameObject* go = Node(name, parent, size, position);
    RectTransform* rect = Rect(go);
    // With both anchors on one point the size stays fixed when the parent is resized. For example,
    // anchor {1, 0.5}, pivot {0.5, 0.5} and x = -160 put the node's centre 160 units left of the
    // parent's right edge, at mid height.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(pivot);
    return go;
}

// A strip along the top or bottom edge of its parent, as wide as the parent.
GameObject* EdgeStrip(const std::string& name, engine::Transform* parent, bool top, float height) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rect = Rect(go);
    const float y = top ? 1.0f : 0.0f;
    rect->SetAnchorMin({0.0f, y});
    rect->SetAnchorMax({1.0f, y});
    // The pivot lies on the same edge as the anchors, so the strip grows inwards: a top strip of
    // height 170 covers the uppermost 170 units of its parent.
    rect->SetPivot({0.5f, y});
    // The anchors span the full width and the size delta is added to that span, so 0 means exactly
    // as wide as the parent, while the height is taken as given.
    rect->SetSizeDelta({0.0f, height});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return go;
}

// The tap target of a control: a button on the object's own image, with its press animation and (unless
// the handler plays its own) its click sound. The listeners run in the order given.
engine::Button* MakeButton(GameObject* go, engine::Image* graphic, std::vector<std::function<void()>> clicks,
                           bool clickSound = true) {
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(graphic);
    go->AddComponent<ButtonScaleAnimations>();
    if (clickSound) go->AddComponent<ButtonSound>();
    // The vector is the function's own copy, so the listeners can be moved out of it without
    // touching the caller's.
    for (auto& click : clicks) button->onClick.AddPersistentListener(std::move(click));
    return button;
}

// A captioned button; `clicks` as for MakeButton.
GameObject* CaptionButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                          Vector2 size, Vector2 position, Color color, float fontSize = 40.0f) {
    // Makes the look alone, an image and a caption. The caller adds the handler component and then
    // passes this object's image to MakeButton, which is what makes it react to taps.
    GameObject* go = Node(name, parent, size, position);
    AddImage(go, color, "ui/button");
    AddLabel(go->transform(), "Caption", caption, size, {}, fontSize);
    return go;
}

// The panel does not learn of the animation here. Callers fetch the component from the same object
// afterwards and append it to the panel's animations list.
void AddPanelAnimation(GameObject* root, UIPanelAnimation::AnimationType type) {
    auto* animation = root->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = type;
}

using build::PanelRoot;

// One currency's amount beside its icon, with a plain-text fallback and a loading spinner.
CurrencyAndIconUI* BuildCurrencyRow(GameObject* row, float fontSize) {
    // Lays five alternatives over one another in the same row: coins, gems, ticket, plain text and
    // loader. All of them start inactive, and the component receives a reference to each so that
    // it can show the one that applies.
    auto* ui = row->AddComponent<CurrencyAndIconUI>();
    // The row has to have its size before this call, because the label widths are worked out from
    // it.
    const Vector2 size = Rect(row)->sizeDelta();
    // Builds one icon-and-amount pair and writes it into the two fields passed by reference, so
    // the three currencies differ in sprite and target fields alone.
    const auto iconRow = [&](const char* name, const char* sprite, engine::Ref<engine::GameObject>& container,
                             engine::Ref<engine::Label>& label) {
        GameObject* go = Stretched(name, row->transform());
        GameObject* icon = Anchored("Icon", go->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {70.0f, 70.0f}, {});
        AddImage(icon, Color::White(), sprite)->SetRaycastTarget(false);
        // Leaves 90 units on the left for the 70-wide icon and a gap. In a row 560 wide the label
        // is 470 wide and its centre is moved 45 to the right, so it runs from 90 units in up to
        // the row's right end.
        label = AddLabel(go->transform(), "Value", "", {size.x - 90.0f, size.y}, {45.0f, 0.0f}, fontSize);
        label->SetAlignment(engine::Label::Alignment::Left);
        container = go;
        go->SetActive(false);
    };
    iconRow("Coins", "icon_gold_small", ui->coinsCostContainer, ui->textCoinsCost);
    iconRow("Gems", "icon_gems_small", ui->gemsCostContainer, ui->textGemsCost);
    iconRow("Ticket", "icon_ticket_small", ui->ticketCostContainer, ui->textTicketCost);
    // The fallback has no icon, so its label takes the full width of the row.
    GameObject* text = Stretched("Text", row->transform());
    ui->textCost = AddLabel(text->transform(), "Value", "", size, {}, fontSize);
    ui->textCostContainer = text;
    text->SetActive(false);
    // The spinner's transform is passed separately from its container: one is the part to turn,
    // the other the part to show or hide.
    GameObject* loader = Stretched("Loader", row->transform());
    GameObject* spinner = Node("Spinner", loader->transform(), {60.0f, 60.0f});
    AddImage(spinner, Color::White(), "ui/spinner")->SetRaycastTarget(false);
    ui->loaderContainer = loader;
    ui->loaderSpinner = spinner->transform();
    loader->SetActive(false);
    return ui;
}

// ---- Top bar ----

CurrencyHolder* CurrencyCounter(engine::Transform* parent, const std::string& name, const char* currencyId,
                                const char* sprite, float x, bool withShopButton,
                                ShopUIPanelOptions::OpenLocation location) {
    constexpr float width = 270.0f;
    // The x offset is measured from the bar's right edge to the centre of the counter, so callers
    // pass negative values.
    GameObject* pill = Anchored(name, parent, {1.0f, 0.5f}, {0.5f, 0.5f}, {width, 96.0f}, {x, 0.0f});
    // The pill is a display, not a control, so it and its icon let taps through; the "+" is the
    // part that can be tapped.
    AddImage(pill, kPill, "ui/button")->SetRaycastTarget(false);
    GameObject* icon =
        Anchored("Icon", pill->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {72.0f, 72.0f}, {36.0f, 0.0f});
    AddImage(icon, Color::White(), sprite)->SetRaycastTarget(false);
    // Between the icon and the "+" (or the right end when there is none).
    const float right = withShopButton ? 68.0f : 16.0f;
    // Width and offset keep the label clear of both ends. With the "+", right is 68, so the label
    // is 130 wide and shifted by 2, starting 72 from the left end and stopping 68 from the right.
    // Without it, right is 16, giving a width of 182 and a shift of 28.
    engine::Label* value = AddLabel(pill->transform(), "Value", "0", {width - 72.0f - right, 80.0f},
                                    {(72.0f - right) / 2.0f, 0.0f}, 42.0f);
    // Keeps a long amount on one line, since the pill has room for just one.
    value->SetEnableWordWrapping(false);
    auto* holder = pill->AddComponent<CurrencyHolder>();
    // The id tells the holder which currency it stands for; the "0" in the label is a starting
    // text.
    holder->currencyId = currencyId;
    holder->valueLabel = value;
    if (withShopButton) {
        // The centre lies 34 units in from the right end and the button is 60 wide, so it covers 4
        // to 64 units from that end and fits in the 68 left free by the label.
        GameObject* plus = Anchored("ShopButton", pill->transform(), {1.0f, 0.5f}, {0.5f, 0.5f},
                                    {60.0f, 60.0f}, {-34.0f, 0.0f});
        engine::Image* image = AddImage(plus, kPlus, "ui/circle");
        AddLabel(plus->transform(), "Caption", "+", {60.0f, 60.0f}, {0.0f, 3.0f}, 52.0f);
        auto* shop = plus->AddComponent<TopBarShopButton>();
        // Tells the shop handler where it was opened from, so the coin and gem counters can be
        // told apart.
        shop->location = location;
        // The last argument leaves the common click sound off, as on the bottom bar's shop entry,
        // which uses the same handler.
        MakeButton(plus, image, {Bound<TopBarShopButton, &TopBarShopButton::OnClick>(shop)}, false);
    }
    return holder;
}

// The panel component sits on the root, while what is seen sits under the Container child. The
// animation is placed on that child, so the bar slides without moving the root.
void BuildTopBar(GameObject& root) {
    auto* panel = PanelRoot<TopBarUIPanel>(root, "TopBar", UIPanel::TopBar);
    GameObject* bar = EdgeStrip("Container", root.transform(), true, 170.0f);
    build::AddPlainImage(bar, kTopBarColor);
    AddPanelAnimation(bar, UIPanelAnimation::AnimationType::TopBottom);
    panel->container = bar;
    panel->animations.emplace_back(bar->GetComponent<UIPanelAnimation>());

    // The back button rests off the left edge until a screen slides it in (ShowBackButton).
    GameObject* left = Anchored("LeftButtons", bar->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {300.0f, 150.0f},
                                {-panel->backButtonOffset, 0.0f});
    panel->leftButtonsContainer = left->transform();
    // Back and options share one container, so sliding the back button in moves both. Measured
    // from the container's centre, back covers -135 to -15 and options 15 to 135, which leaves 30
    // units between them.
    GameObject* back =
        CaptionButton(left->transform(), "BackButton", "<", {120.0f, 120.0f}, {-75.0f, 0.0f}, kButton, 60.0f);
    auto* backHandler = back->AddComponent<TopBarBackButton>();
    MakeButton(back, back->GetComponent<engine::Image>(),
               {Bound<TopBarBackButton, &TopBarBackButton::OnClick>(backHandler)});
    GameObject* options = CaptionButton(left->transform(), "OptionsButton", "\xE2\x89\xA1", {120.0f, 120.0f},
                                        {75.0f, 0.0f}, kButton, 64.0f);
    auto* optionsHandler = options->AddComponent<TopBarOptionsButton>();
    MakeButton(options, options->GetComponent<engine::Image>(),
               {Bound<TopBarOptionsButton, &TopBarOptionsButton::OnClick>(optionsHandler)});

    using Location = ShopUIPanelOptions::OpenLocation;
    // The counters are 270 wide and their centres 300 apart, which leaves gaps of 30. The
    // rightmost, at -160, ends 25 units from the edge of the bar.
    panel->coinsHolder = CurrencyCounter(bar->transform(), "Coins", kGold, "icon_gold_small", -760.0f, true,
                                         Location::TopBarCoins);
    panel->gemsHolder = CurrencyCounter(bar->transform(), "Gems", kGems, "icon_gems_small", -460.0f, true,
                                        Location::TopBarGems);
    // Without a shop button the location is not used; it is passed because the parameter needs a
    // value.
    panel->ticketHolder = CurrencyCounter(bar->transform(), "Tickets", kTicket, "icon_ticket_small", -160.0f,
                                          false, Location::BottomBarButton);

    // The developer menu's button removes itself at once in the shipped game.
    GameObject* debug = Node("DebugButton", bar->transform(), {100.0f, 100.0f});
    debug->AddComponent<OpenDebugMenuButton>();
}

// ---- The strip under the top bar ----

void BuildBelowTopBar(GameObject& root) {
    // Holds two independent groups, one at each upper corner, each with its own animation from its
    // own side. Both are added to the panel's list so that they can be played together.
    auto* panel = PanelRoot<BelowTopBarUIPanel>(root, "BelowTopBar", UIPanel::BelowTopBar);
    GameObject* strip = Stretched("Container", root.transform());
    panel->container = strip;

    // Starting 200 units down leaves 30 units free beneath the top bar, which is 170 high.
    GameObject* left =
        Anchored("Left", strip->transform(), {0.0f, 1.0f}, {0.0f, 1.0f}, {330.0f, 330.0f}, {30.0f, -200.0f});
    AddPanelAnimation(left, UIPanelAnimation::AnimationType::LeftRight);
    panel->animations.emplace_back(left->GetComponent<UIPanelAnimation>());
    // The group is 330 high. The button covers -35 to 165 around its centre and the badge below it
    // -160 to -50, so they do not overlap.
    GameObject* character = CaptionButton(left->transform(), "CharacterButton", "MY PLAYER", {330.0f, 200.0f},
                                          {0.0f, 65.0f}, kPlayer);
    auto* characterHandler = character->AddComponent<MainMenuCharacterScreenButton>();
    MakeButton(
        character, character->GetComponent<engine::Image>(),
        {Bound<MainMenuCharacterScreenButton, &MainMenuCharacterScreenButton::OnClick>(characterHandler)});

    // The level badge slides out and back in when the level changes.
    GameObject* slider = Node("LevelBadge", left->transform(), {330.0f, 110.0f}, {0.0f, -105.0f});
    // The component sits on the character button, but the node it moves is the button's sibling,
    // so the badge can slide while the button stays where it is.
    auto* levelBadge = character->AddComponent<MainMenuCharacterLevelBadge>();
    levelBadge->container = Rect(slider);
    auto* badges = slider->AddComponent<CharacterLevelBadge>();
    levelBadge->badge = badges;
    // One ready-made badge for each level from 1 to 10, added in order, so the badge for level n
    // is at index n - 1 and level 1 is at index 0. A higher level limit needs this loop extended
    // as well.
    for (int level = 1; level <= 10; ++level) {
        GameObject* badge = Node("Level" + std::to_string(level), slider->transform(), {260.0f, 100.0f});
        AddImage(badge, kBadge, "ui/button")->SetRaycastTarget(false);
        AddLabel(badge->transform(), "Caption", "LEVEL " + std::to_string(level), {260.0f, 100.0f}, {}, 44.0f)
            ->SetColor(Color{0.1f, 0.08f, 0.02f, 1.0f});
        badges->badges.emplace_back(badge);
        badge->SetActive(false);
    }

    // Three buttons 150 high at y = 180, 10 and -160 are 170 apart, with gaps of 20. They fill the
    // column from 255 down to -235, inside its range of 260 to -260.
    GameObject* right = Anchored("Right", strip->transform(), {1.0f, 1.0f}, {1.0f, 1.0f}, {260.0f, 520.0f},
                                 {-30.0f, -200.0f});
    AddPanelAnimation(right, UIPanelAnimation::AnimationType::RightLeft);
    panel->animations.emplace_back(right->GetComponent<UIPanelAnimation>());
    GameObject* events = CaptionButton(right->transform(), "EventsButton", "EVENTS", {260.0f, 150.0f},
                                       {0.0f, 180.0f}, kButton);
    auto* eventsHandler = events->AddComponent<MainMenuEventButton>();
    MakeButton(events, events->GetComponent<engine::Image>(),
               {Bound<MainMenuEventButton, &MainMenuEventButton::OnClick>(eventsHandler)});
    GameObject* ranking = CaptionButton(right->transform(), "RankingButton", "RANKING", {260.0f, 150.0f},
                                        {0.0f, 10.0f}, kButton);
    auto* rankingHandler = ranking->AddComponent<DivisionButton>();
    MakeButton(ranking, ranking->GetComponent<engine::Image>(),
               {Bound<DivisionButton, &DivisionButton::LoadDivisions>(rankingHandler)});
    // The button object stays; its Container shows once there are missions to show.
    GameObject* missions = Node("MissionsButton", right->transform(), {260.0f, 150.0f}, {0.0f, -160.0f});
    // The handler goes on the outer object and the tap target on the inner one. Hiding the inner
    // part therefore removes the image and the button together but leaves the handler's own object
    // active.
    auto* missionsHandler = missions->AddComponent<MissionButton>();
    GameObject* missionsShown =
        CaptionButton(missions->transform(), "Container", "MISSIONS", {260.0f, 150.0f}, {}, kButton);
    MakeButton(missionsShown, missionsShown->GetComponent<engine::Image>(),
               {Bound<MissionButton, &MissionButton::LoadQuests>(missionsHandler)});
    missionsHandler->Container = missionsShown->transform();
    missionsShown->SetActive(false);
}

// ---- Bottom bar ----

struct Entry {
    // What BarEntry hands back for the caller to finish: the object takes the feature's own
    // handler, the button component supplies the first click listener, and the touch area receives
    // the actual button.
    GameObject* object = nullptr;
    BottomBarButton* button = nullptr;
    GameObject* touchArea = nullptr;
};

// One fifth of the bar, with its highlight (below the bar until selected), icon, caption, loading spinner
// and tap area.
Entry BarEntry(engine::Transform* bar, int index, const std::string& name, const std::string& caption,
               UIPanel panel, BottomBarUIPanel* owner) {
    Entry entry;
    GameObject* go = GameObject::Create(name, bar);
    RectTransform* rect = Rect(go);
    // The anchors are fractions of the bar's width, so index 2 covers 0.4 to 0.6. The index has to
    // stay between 0 and 4; a sixth entry would mean changing the divisor too.
    rect->SetAnchorMin({static_cast<float>(index) / 5.0f, 0.0f});
    rect->SetAnchorMax({static_cast<float>(index + 1) / 5.0f, 1.0f});
    // Zero offsets pin the edges to the anchors, so the entry follows the bar when it is resized.
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    auto* button = go->AddComponent<BottomBarButton>();
    button->myPanelType = panel;
    // The link back to the owning panel lets a tapped entry reach the bar, and through it the
    // other entries.
    button->bottomBar = owner;
    button->defaultColor = kEntryIcon;
    button->selectedColor = kEntrySelected;
    button->stillLoadingColor = kEntryLoading;

    // Created first so that it lies beneath the icon, the caption and the rest of the entry.
    GameObject* highlight = Node("Highlight", go->transform(), {190.0f, 210.0f}, {0.0f, 0.0f});
    button->selectedHighlight = AddImage(highlight, kHighlight, "ui/button");
    button->selectedHighlight->SetRaycastTarget(false);
    button->selectedHighlightContainer = Rect(highlight);
    // None marks the centre entry, which draws its own play and home faces. Its button therefore
    // has no icon set, and the caption argument is ignored.
    if (panel != UIPanel::None) {
        GameObject* icon = Node("Icon", go->transform(), {96.0f, 96.0f}, {0.0f, 30.0f});
        button->icon = AddImage(icon, kEntryIcon, "ui/circle");
        button->icon->SetRaycastTarget(false);
        AddLabel(go->transform(), "Caption", caption, {210.0f, 60.0f}, {0.0f, -60.0f}, 34.0f);
    }
    // Takes the same spot as the icon, 30 units above the centre, and stays hidden until the entry
    // has something to wait for.
    GameObject* spinner = Node("Spinner", go->transform(), {90.0f, 90.0f}, {0.0f, 30.0f});
    AddImage(spinner, Color::White(), "ui/spinner")->SetRaycastTarget(false);
    spinner->SetActive(false);
    button->spinnerObject = spinner;

    // Created last, so it lies over the other parts and catches taps anywhere in the entry.
    GameObject* touch = Stretched("TouchArea", go->transform());
    // Fully transparent but still an image: the button needs a graphic to be hit, and the visible
    // parts below have their raycast target switched off.
    touch->AddComponent<engine::Image>()->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    button->touchAreaObject = touch;
    entry.object = go;
    entry.button = button;
    entry.touchArea = touch;
    return entry;
}

// Describes the home button's two states for its animator. Each state is entered through a trigger
// of the same name, so the name has to agree in the trigger, the state and the transition.
std::shared_ptr<const engine::AnimatorController> HomeButtonStates() {
    auto controller = std::make_shared<engine::AnimatorController>("MainMenuHomeButton");
    controller->AddTrigger("ActiveIdle").AddTrigger("Disabled");
    controller->AddState({"ActiveIdle", 1.0f, 1.0f, true, {}}).AddState({"Disabled", 1.0f, 1.0f, true, {}});
    for (const char* state : {"ActiveIdle", "Disabled"}) {
        // The transition names a target but no source state, so its trigger alone decides when it
        // is taken.
        engine::AnimatorStateTransition transition;
        transition.to = state;
        transition.conditions.push_back({engine::AnimatorConditionMode::If, state, 0.0f});
        // Setting the trigger of the state already playing does not start that state again.
        transition.canTransitionToSelf = false;
        controller->AddTransition(transition);
    }
    return controller;
}

// The entries are built from left to right, with indexes 0 to 4. Each touch area gets two
// listeners in a fixed order: the entry's BottomBarButton first, then the handler of the feature
// it opens.
void BuildBottomBar(GameObject& root) {
    auto* panel = PanelRoot<BottomBarUIPanel>(root, "BottomBar", UIPanel::BottomBar);
    GameObject* bar = EdgeStrip("Container", root.transform(), false, 230.0f);
    build::AddPlainImage(bar, kBottomBarColor);
    AddPanelAnimation(bar, UIPanelAnimation::AnimationType::BottomTop);
    panel->container = bar;
    panel->animations.emplace_back(bar->GetComponent<UIPanelAnimation>());

    using Location = ShopUIPanelOptions::OpenLocation;
    Entry shop = BarEntry(bar->transform(), 0, "ShopEntry", "SHOP", UIPanel::ShopMenu, panel);
    auto* shopHandler = shop.object->AddComponent<TopBarShopButton>();
    // The same handler class serves the "+" buttons in the top bar; the location is what sets this
    // entry apart from them.
    shopHandler->location = Location::BottomBarButton;
    MakeButton(shop.touchArea, shop.touchArea->GetComponent<engine::Image>(),
               {Bound<BottomBarButton, &BottomBarButton::OnClick>(shop.button),
                Bound<TopBarShopButton, &TopBarShopButton::OnClick>(shopHandler)},
               false);

    Entry character =
        BarEntry(bar->transform(), 1, "CharacterEntry", "PLAYER", UIPanel::CharacterMenu_Main, panel);
    auto* characterHandler = character.object->AddComponent<MainMenuCharacterScreenButton>();
    MakeButton(
        character.touchArea, character.touchArea->GetComponent<engine::Image>(),
        {Bound<BottomBarButton, &BottomBarButton::OnClick>(character.button),
         Bound<MainMenuCharacterScreenButton, &MainMenuCharacterScreenButton::OnClick>(characterHandler)});

    // The centre: play on the home screen, home inside a menu.
    Entry home = BarEntry(bar->transform(), 2, "HomeEntry", "", UIPanel::None, panel);
    // This handler has a link to the bar panel as well, since what the centre button does depends
    // on whether a menu is open.
    auto* homeHandler = home.object->AddComponent<MainMenuHomeButton>();
    homeHandler->bottomBar = panel;
    // Two faces share the centre, each made of a coloured disc and a separate content node.
    // Nothing is hidden here; the handler receives all the parts and chooses between the faces.
    GameObject* playBg = Node("PlayBG", home.object->transform(), {210.0f, 210.0f}, {0.0f, 40.0f});
    AddImage(playBg, kPlay, "ui/circle")->SetRaycastTarget(false);
    GameObject* play = Stretched("Play", home.object->transform());
    GameObject* playText = Node("PlayText", play->transform(), {210.0f, 90.0f}, {0.0f, 40.0f});
    AddLabel(playText->transform(), "Caption", "PLAY", {210.0f, 90.0f}, {}, 56.0f);
    GameObject* mainBg = Node("HomeBG", home.object->transform(), {190.0f, 190.0f}, {0.0f, 30.0f});
    AddImage(mainBg, kHome, "ui/circle")->SetRaycastTarget(false);
    GameObject* main = Stretched("Home", home.object->transform());
    AddLabel(main->transform(), "Caption", "HOME", {190.0f, 80.0f}, {0.0f, 30.0f}, 48.0f);
    // Drawn under the tap area and over the highlight.
    int order = 1;
    // The centre entry starts as highlight, spinner, touch area, and the four parts are appended
    // behind them. Moving the parts to indexes 1 to 4 gives highlight, the four parts, spinner,
    // touch area. Without this they would be drawn over the spinner and the tap area.
    for (GameObject* part : {playBg, play, mainBg, main}) part->transform()->SetSiblingIndex(order++);
    homeHandler->playBGContainer = playBg;
    homeHandler->playContainer = play;
    // The text is a child of the play container, so it can be hidden by itself while the container
    // stays shown.
    homeHandler->playTextContainer = playText;
    homeHandler->mainBGContainer = mainBg;
    homeHandler->mainContainer = main;
    auto* animator = home.object->AddComponent<engine::Animator>();
    // A new controller is made for each bar that is built, and the animator is handed to the
    // handler, which is the one to set the triggers.
    animator->SetRuntimeAnimatorController(HomeButtonStates());
    homeHandler->myAnimator = animator;
    MakeButton(home.touchArea, home.touchArea->GetComponent<engine::Image>(),
               {Bound<BottomBarButton, &BottomBarButton::OnClick>(home.button),
                Bound<MainMenuHomeButton, &MainMenuHomeButton::OnClick>(homeHandler)});

    Entry events = BarEntry(bar->transform(), 3, "EventsEntry", "EVENTS", UIPanel::EventMenu, panel);
    auto* eventsHandler = events.object->AddComponent<MainMenuEventButton>();
    // Receives this entry's button, so a level limit affects the events entry and leaves the
    // others alone.
    events.object->AddComponent<DisableIfLevelTooLow>()->eventsBottomBarButton = events.button;
    AddTournamentBadges(events.object->transform(), {60.0f, 75.0f});
    MakeButton(events.touchArea, events.touchArea->GetComponent<engine::Image>(),
               {Bound<BottomBarButton, &BottomBarButton::OnClick>(events.button),
                Bound<MainMenuEventButton, &MainMenuEventButton::OnClick>(eventsHandler)});

    Entry career = BarEntry(bar->transform(), 4, "CareerEntry", "CAREER", UIPanel::CareerMenu, panel);
    auto* careerHandler = career.object->AddComponent<TopBarCareerButton>();
    // The panel keeps a reference to the career handler, which it does not do for the other four
    // entries.
    panel->careerButton = careerHandler;
    MakeButton(career.touchArea, career.touchArea->GetComponent<engine::Image>(),
               {Bound<BottomBarButton, &BottomBarButton::OnClick>(career.button),
                Bound<TopBarCareerButton, &TopBarCareerButton::OnClick>(careerHandler)});
}

// An empty container the size of its parent. The panel still exists under its own type, so the
// menu scene can store it like the others and content can be placed in it.
void BuildRightPanel(GameObject& root) {
    auto* panel = PanelRoot<MainMenuRightUIPanel>(root, "MainMenuRightPanel", UIPanel::MainMenuRightPanel);
    panel->container = Stretched("Container", root.transform());
}

// ---- Last-game card ----

GameObject* PointsLine(engine::Transform* card, const std::string& name, float y, Color iconColor,
                       engine::Ref<engine::Label>& text, engine::Ref<engine::Transform>& icon) {
    // Builds one line with an icon and a number, writing the label and the icon's transform into
    // the caller's fields. The icon takes the first 80 of 560 units; the label is 460 wide and
    // shifted by 50, so it starts at 100 and leaves a gap of 20.
    GameObject* line = Node(name, card, {560.0f, 90.0f}, {0.0f, y});
    GameObject* iconObject =
        Anchored("Icon", line->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 80.0f}, {0.0f, 0.0f});
    AddImage(iconObject, iconColor, "ui/circle")->SetRaycastTarget(false);
    icon = iconObject->transform();
    engine::Label* label = AddLabel(line->transform(), "Value", "", {460.0f, 90.0f}, {50.0f, 0.0f}, 60.0f);
    label->SetAlignment(engine::Label::Alignment::Left);
    text = label;
    return line;
}

void BuildLastGameResult(GameObject& root) {
    // There is no PanelRoot call here to set up the root, so its name, size and component are
    // given by hand. The component sits on the root and the visible card is a child.
    root.SetName("LastGameResult");
    Rect(&root)->SetSizeDelta({640.0f, 520.0f});
    Rect(&root)->SetAnchoredPosition({0.0f, 120.0f});
    auto* panel = root.AddComponent<MainMenuLastGameResultPanel>();
    GameObject* card = Node("Card", root.transform(), {640.0f, 520.0f});
    AddImage(card, kCard)->SetRaycastTarget(false);
    panel->container = card->transform();
    AddLabel(card->transform(), "Title", "LAST MATCH", {560.0f, 80.0f}, {0.0f, 200.0f}, 48.0f);
    // The line's transform is kept so that the whole line can be shown or hidden, while the label
    // and the icon are reached through the two references.
    panel->leaguePointsContainer = PointsLine(card->transform(), "LeaguePoints", 100.0f, kLeaguePoints,
                                              panel->leaguePointsText, panel->leaguePointsIconPosition)
                                       ->transform();
    panel->careerPointsContainer = PointsLine(card->transform(), "CareerPoints", 0.0f, kCareerPoints,
                                              panel->careerPointsText, panel->careerPointsIconPosition)
                                       ->transform();
    // There is room for two extra rewards, at y = -100 and -190. With rows 80 high, the second
    // ends at -230, just inside the card's lower edge at -260. A third row would need a taller
    // card.
    for (int i = 0; i < 2; ++i) {
        GameObject* row = Node("Extra" + std::to_string(i + 1), card->transform(), {560.0f, 80.0f},
                               {0.0f, -100.0f - 90.0f * static_cast<float>(i)});
        // Works because Node has already given the row its size, which BuildCurrencyRow reads.
        CurrencyAndIconUI* ui = BuildCurrencyRow(row, 52.0f);
        ui->showPlusSign = true;
        panel->extraCurrencyRewards.emplace_back(ui);
        // Hidden until there is a reward to put in it, so an unused row shows neither icon nor
        // amount.
        row->SetActive(false);
    }
    // The card starts hidden, but the root stays active, so the component on it can decide when to
    // show the card.
    card->SetActive(false);
}

void RegisterFlyInIcon(const std::string& currencyId, const char* sprite, Color color) {
    // The builder runs later, after this function has returned, so it captures by value. For the
    // sprite that copies the pointer and not the text, so callers have to pass a string that lives
    // on, such as a literal.
    engine::Templates::Register(kFlyInIconTemplatePrefix + currencyId, [sprite, color](GameObject& root) {
        Rect(&root)->SetSizeDelta({72.0f, 72.0f});
        // An icon in flight must not take taps meant for the menu beneath it.
        AddImage(&root, color, sprite)->SetRaycastTarget(false);
    });
}

}  // namespace

// Has to run before a template is instantiated by one of these names. It creates no objects
// itself, since the builders are handed over as functions.
void RegisterMenuTemplates() {
    using engine::Templates;
    Templates::Register(kTopBarTemplate, BuildTopBar);
    Templates::Register(kBelowTopBarTemplate, BuildBelowTopBar);
    Templates::Register(kBottomBarTemplate, BuildBottomBar);
    Templates::Register(kMainMenuRightPanelTemplate, BuildRightPanel);
    Templates::Register(kLastGameResultTemplate, BuildLastGameResult);
    RegisterFlyInIcon(kGold, "icon_gold_small", Color::White());
    RegisterFlyInIcon(kGems, "icon_gems_small", Color::White());
    RegisterFlyInIcon(kTicket, "icon_ticket_small", Color::White());
    // The two kinds of points use a plain circle tinted in their own colour, while the currencies
    // above have sprites of their own and keep them untinted with white.
    RegisterFlyInIcon(MainMenuLastGameResultPanel::leaguePointsCurrencyId, "ui/circle", kLeaguePoints);
    RegisterFlyInIcon(MainMenuLastGameResultPanel::careerPointsCurrencyId, "ui/circle", kCareerPoints);
}

}  // namespace scenes
