/*
 * Builds the competition part of the menu in code: the leaderboard screen with its division and
 * global tabs, the ranking boards with their rows, and the popups around them.
 * RegisterCompetitionTemplates ties each template name to a builder function, and
 * BuildCompetitionPanels and BuildCompetitionPopups later ask for panels by those names and store
 * them in the menu container, so registration has to come first. A builder adds a behaviour
 * component, creates the child widgets and writes them into the component's fields. Rows and
 * division entries are handed to the boards and lists as template names, not as objects.
 */
#include "scenes/CompetitionTemplates.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/ui/UIPanelAnimation.h"
#include "menus/competition/DivisionLeaderboardUIRow.h"
#include "menus/competition/DivisionPopups.h"
#include "menus/competition/LeaderboardInfoPopups.h"
#include "menus/competition/LeaderboardMenu.h"
#include "menus/competition/LeagueRewardPopupUIPanel.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "online/models/LeaderboardRecords.h"
#include "scenes/CareerTemplates.h"
#include "scenes/LeagueCarouselTemplates.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace scenes {
namespace {

using build::AddLabel;
using build::Node;
using build::Rect;
using build::Stretched;
using build::Tappable;

// These names are used twice, once when a template is registered and once where a board, list or
// container asks for it, so both sides have to go through the same constant.
constexpr const char* kRow = "menu/Board/Row";
constexpr const char* kRowRank = "menu/Board/RowRank";  // + 1, 2 or 3
constexpr const char* kPlayerRow = "menu/Board/PlayerRow";
// Takes the same 1, 2 or 3 suffix as the name for rival rows: the player's row for second place is
// "menu/Board/PlayerRowRank2".
constexpr const char* kPlayerRowRank = "menu/Board/PlayerRowRank";
constexpr const char* kPinnedRow = "menu/Board/PinnedRow";
constexpr const char* kPromotionRow = "menu/Board/PromotionRow";
constexpr const char* kDemotionRow = "menu/Board/DemotionRow";
constexpr const char* kDotRow = "menu/Board/DotRow";
constexpr const char* kPlainAvatar = "menu/Board/PlainAvatar";
constexpr const char* kDivisionEntry = "menu/Board/DivisionEntry";
constexpr const char* kDivisionEntryCurrent = "menu/Board/DivisionEntryCurrent";
constexpr const char* kRulesPopup = "menu/LeaderboardRulesPopup";
constexpr const char* kRewardsPopup = "menu/LeaderboardRewardsPopup";
constexpr const char* kLeagueRewardPopup = "menu/LeagueRewardPopup";
constexpr const char* kAllDivisionsPopup = "menu/AllDivisionsPopup";
constexpr const char* kStandingsPopup = "menu/DivisionStandingsPopup";
constexpr const char* kResultPopup = "menu/DivisionResultPopup";

// Shared by the row builders, the board's edge markers and the pinned row, so a row shown over the
// list has the same size as the rows inside it.
constexpr float kRowWidth = 960.0f;
constexpr float kRowHeight = 110.0f;
constexpr float kSeparatorHeight = 56.0f;
constexpr float kBoardHeight = 1150.0f;

const Color kRival{0.14f, 0.18f, 0.38f, 1.0f};
const Color kPlayer{0.16f, 0.5f, 0.32f, 1.0f};
// Also used at 35% opacity for the mark on the player's current division in the division list.
const Color kPinned{0.95f, 0.62f, 0.12f, 1.0f};
const Color kPromotion{0.2f, 0.7f, 0.35f, 1.0f};
const Color kDemotion{0.85f, 0.25f, 0.25f, 1.0f};
const Color kTabActive{0.2f, 0.45f, 0.9f, 1.0f};
const Color kTabInactive{0.1f, 0.14f, 0.3f, 1.0f};
const Color kButton{0.16f, 0.45f, 0.9f, 1.0f};
const Color kPanel{0.08f, 0.1f, 0.24f, 1.0f};
// The place badges of the first three: gold, silver, bronze.
const Color kMedals[] = {{1.0f, 0.82f, 0.2f, 1.0f}, {0.78f, 0.8f, 0.85f, 1.0f}, {0.8f, 0.5f, 0.25f, 1.0f}};
// Division looks by division id - 1: icon and background sprites and the pattern colour.
const char* const kDivisionIcons[] = {"ui/division_1", "ui/division_2", "ui/division_3", "ui/division_4",
                                      "ui/division_5"};
// This array and the pattern colours below are read with an index that runs over kDivisionIcons,
// so a new division needs an element in all three.
const char* const kDivisionBackgrounds[] = {"ui/division_bg_1", "ui/division_bg_2", "ui/division_bg_3",
                                            "ui/division_bg_4", "ui/division_bg_5"};
const Color kDivisionPatterns[] = {{0.8f, 0.5f, 0.2f, 1.0f},
                                   {0.75f, 0.78f, 0.82f, 1.0f},
                                   {1.0f, 0.84f, 0.0f, 1.0f},
                                   {0.3f, 0.85f, 0.9f, 1.0f},
                                   {0.7f, 0.4f, 0.95f, 1.0f}};

// The sprite takes its size from the rect's sizeDelta at the moment of the call, so the object
// must have its size before this runs. Passing nullptr as the sprite leaves a plain coloured
// image. Raycasts are switched off so that decoration does not catch taps meant for something
// else.
engine::Image* AddImage(GameObject* go, Color color, const char* sprite = "ui/panel") {
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    const Vector2 size = Rect(go)->sizeDelta();
    if (sprite != nullptr) image->SetSprite({sprite, size.x, size.y});
    image->SetRaycastTarget(false);
    return image;
}

// Turns a method into a tap handler. The closure keeps a Ref and looks the target up on each call,
// so a tap that comes when the target is gone does nothing. Callers name T explicitly where the
// method belongs to a base class: with a derived pointer and a base method, the compiler would
// deduce two different types for T and reject the call.
template <class T>
std::function<void()> Call(T* target, void (T::*method)()) {
    engine::Ref<T> ref(target);
    return [ref, method] {
        if (T* t = ref.Get()) (t->*method)();
    };
}

// Builds only the look of a button. The tap handler is attached by the caller through Tappable,
// which is why the tabs that are already selected can use it and stay without a handler.
GameObject* CaptionButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                          Vector2 size, Vector2 position, Color color, float fontSize = 40.0f) {
    GameObject* go = Node(name, parent, size, position);
    AddImage(go, color, "ui/button");
    AddLabel(go->transform(), "Caption", caption, size, {}, fontSize);
    return go;
}

// ---- Rows ----

// A board row: place badge, avatar, name, score and the reward bag.
void BuildRow(GameObject& root, Color background, int medal) {
    // Positions are measured from the row's centre, so the left edge is at -480 and the right edge
    // at 480. That puts the badge at -420, the avatar at -315 and the reward at 420, while the
    // name covers -260 to 180 and the score 190 to 360. Widening one column means shifting its
    // neighbours.
    Rect(&root)->SetSizeDelta({kRowWidth, kRowHeight});
    // The lists that stack rows read their heights from the layout element, so it has to agree
    // with the size set above.
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(kRowHeight);
    auto* row = root.AddComponent<DivisionLeaderboardUIRow>();
    AddImage(&root, background, "ui/button");
    row->container = Rect(&root);
    GameObject* badge = Node("Badge", root.transform(), {90.0f, 90.0f}, {-kRowWidth / 2.0f + 60.0f, 0.0f});
    // `medal` is 0 for a row without a medal and otherwise the rank from 1 to 3, so rank 3 reads
    // kMedals[2]. A larger value would read past the end of the array.
    if (medal > 0) AddImage(badge, kMedals[medal - 1], "ui/circle");
    row->place = AddLabel(badge->transform(), "Place", "", {130.0f, 90.0f}, {}, 36.0f);
    // The medal colours are bright, so the place number on them is darkened to stay readable;
    // other rows keep the label's default colour.
    if (medal > 0) row->place.Get()->SetColor(Color{0.1f, 0.1f, 0.15f, 1.0f});
    GameObject* avatar = Node("Avatar", root.transform(), {86.0f, 86.0f}, {-kRowWidth / 2.0f + 165.0f, 0.0f});
    row->avatarIconContainer = avatar->transform();
    // The ids come from the leaderboard entry model, so the list does not have to be kept a second
    // time here.
    for (std::string_view id : Online::Server::Models::DivisionLeaderboardEntry::characterIds)
        row->characterIds.emplace_back(id);
    row->plainAvatarPrefab = kPlainAvatar;
    engine::Label* name = AddLabel(root.transform(), "Name", "", {440.0f, 90.0f}, {-40.0f, 0.0f}, 40.0f);
    name->SetAlignment(engine::Label::Alignment::Left);
    row->nameLabel = name;
    row->score = AddLabel(root.transform(), "Score", "", {170.0f, 90.0f}, {275.0f, 0.0f}, 44.0f);
    GameObject* reward = Node("Reward", root.transform(), {90.0f, 90.0f}, {kRowWidth / 2.0f - 60.0f, 0.0f});
    row->rewardIcon = AddImage(reward, kMedals[0], "ui/button");
    // The handler is declared on LeaderboardRowUI, hence the explicit base type for the more
    // derived row.
    Tappable(reward, Call<LeaderboardRowUI>(row, &LeaderboardRowUI::ShowBundleDetailsPopup));
    row->rewardIconContainer = reward;
    // The bag starts hidden, together with its tap area. The row keeps the object in
    // rewardIconContainer, through which it can be switched on again.
    reward->SetActive(false);
}

// A divider between rows: it has the full row width but is only 56 high, and carries a fixed
// caption and no row component. The promotion, demotion and dot rows all come from here.
void BuildSeparator(GameObject& root, Color color, const char* caption) {
    Rect(&root)->SetSizeDelta({kRowWidth, kSeparatorHeight});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(kSeparatorHeight);
    AddImage(&root, color, "ui/button");
    AddLabel(root.transform(), "Caption", caption, {kRowWidth, kSeparatorHeight}, {}, 32.0f);
}

void BuildPlainAvatar(GameObject& root) {
    build::Stretched("Face", root.transform());
    // The anchors go to the parent's corners, so the avatar fills whatever container it is put
    // into instead of having a size of its own.
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddImage(&root, Color{0.85f, 0.88f, 0.95f, 1.0f}, "ui/avatar_plain");
}

// ---- Boards ----

template <class Board>
Board* BuildBoard(GameObject* root) {
    auto* board = root->AddComponent<Board>();
    board->rowPrefab = kRow;
    // The rank is appended in the same way as in the registration loop, giving for example
    // "menu/Board/RowRank1"; the two spellings have to match.
    board->rowPrefabRank1 = std::string(kRowRank) + "1";
    board->rowPrefabRank2 = std::string(kRowRank) + "2";
    board->rowPrefabRank3 = std::string(kRowRank) + "3";
    board->rowPlayerPrefab = kPlayerRow;
    board->rowPlayerPrefabRank1 = std::string(kPlayerRowRank) + "1";
    board->rowPlayerPrefabRank2 = std::string(kPlayerRowRank) + "2";
    board->rowPlayerPrefabRank3 = std::string(kPlayerRowRank) + "3";
    board->rowPlayerPrefabRankOver = kPinnedRow;
    board->rowPromotionPrefab = kPromotionRow;
    board->rowDemotionPrefab = kDemotionRow;
    engine::Transform* r = root->transform();

    // Loading, NoData and Default are stretched over the same area as three states of the board.
    // Only NoData is switched off here; the board gets all three objects so that it can change
    // between them.
    GameObject* loading = Stretched("Loading", r);
    AddLabel(loading->transform(), "Caption", "LOADING...", {600.0f, 80.0f}, {}, 44.0f);
    board->loadingContainer = loading;
    GameObject* empty = Stretched("NoData", r);
    AddLabel(empty->transform(), "Caption", "NO RANKING YET", {700.0f, 80.0f}, {}, 44.0f);
    board->noDataContainer = empty;
    empty->SetActive(false);

    GameObject* shown = Stretched("Default", r);
    board->defaultContainer = shown;
    GameObject* viewport = Stretched("Viewport", shown->transform());
    viewport->AddComponent<engine::RectMask2D>();
    // The list scrolls by dragging, and pictures made with AddImage ignore raycasts. The
    // viewport's own background therefore takes them, so that a drag can also begin on a row or in
    // the gap between two rows.
    build::AddPlainImage(viewport, Color{0.0f, 0.0f, 0.0f, 0.25f})->SetRaycastTarget(true);
    GameObject* list = GameObject::Create("List", viewport->transform());
    RectTransform* listRect = Rect(list);
    // The list is anchored to the viewport's top edge over its full width and has its pivot at the
    // top. It therefore grows downwards as rows are added, and the first row stays at the top when
    // the content is at position zero.
    listRect->SetAnchorMin({0.0f, 1.0f});
    listRect->SetAnchorMax({1.0f, 1.0f});
    listRect->SetPivot({0.5f, 1.0f});
    listRect->SetSizeDelta({0.0f, 0.0f});
    listRect->SetAnchoredPosition({0.0f, 0.0f});
    build::StackRowsVertically(list, 8.0f);
    auto* scroll = shown->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // Clamped stops the content at its ends, without the elastic overshoot.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetViewport(Rect(viewport));
    scroll->SetContent(listRect);
    board->scrollList = scroll;
    board->listContainer = listRect;

    // The band in which the player's row counts as in view: the list's top and bottom edges.
    GameObject* top = GameObject::Create("TopLimit", r);
    // Both limits have no height: their position is all that counts. They hang on the board's root
    // and not on the list, so they stay in place while the rows scroll past.
    RectTransform* topRect = Rect(top);
    topRect->SetRect({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, 0.0f});
    topRect->SetPivot({0.5f, 1.0f});
    board->topLimit = topRect;
    GameObject* bottom = GameObject::Create("BottomLimit", r);
    RectTransform* bottomRect = Rect(bottom);
    bottomRect->SetRect({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {kRowWidth, 0.0f});
    bottomRect->SetPivot({0.5f, 0.0f});
    board->bottomLimit = bottomRect;
    // A place for the player's row above the scrolling list, one row in size. It is outside the
    // viewport, so the mask does not cut it and scrolling does not move it; it starts hidden.
    GameObject* pinned = Node("PlayerRowOverList", r, {kRowWidth, kRowHeight});
    board->playerRowOverListRT = Rect(pinned);
    pinned->SetActive(false);
    return board;
}

// ---- Popups ----

// A centred popup card over the dimmed menu; returns the card.
template <class Panel>
GameObject* Popup(GameObject& root, const char* name, UIPanel id, Vector2 size, Panel*& panel) {
    // PopupCard fills `panel` through the reference, so the close handler can be attached only
    // after this call.
    GameObject* card = build::PopupCard(root, name, id, size, kPanel, panel);
    // The button's centre is 70 in from the top right corner. On a 900 by 900 card that is (380,
    // 380), and as the button is 100 wide, 20 units remain to the card's edge.
    GameObject* close = CaptionButton(card->transform(), "CloseButton", "X", {100.0f, 100.0f},
                                      {size.x / 2.0f - 70.0f, size.y / 2.0f - 70.0f}, kButton, 50.0f);
    Tappable(close, Call<BaseUIPanel>(panel, &BaseUIPanel::OnCloseButtonClick));
    return card;
}

// The rules and rewards popups have the same card size and the same place for the button that
// leads to the other one, so going back and forth does not move it under the finger.
void BuildRulesPopup(GameObject& root) {
    LeaderboardRulesPopupUIPanel* panel = nullptr;
    GameObject* card =
        Popup(root, "LeaderboardRulesPopup", UIPanel::LeaderboardRulesPopup, {900.0f, 900.0f}, panel);
    AddLabel(card->transform(), "Title", "RULES", {700.0f, 90.0f}, {0.0f, 360.0f}, 60.0f);
    AddLabel(card->transform(), "Text",
             "Win matches to earn points.\nThe best climb to the next division,\nthe last go down.",
             {800.0f, 400.0f}, {0.0f, 60.0f}, 40.0f);
    GameObject* other = CaptionButton(card->transform(), "RewardsButton", "REWARDS", {400.0f, 110.0f},
                                      {0.0f, -340.0f}, kButton);
    Tappable(other,
             Call<LeaderboardRulesPopupUIPanel>(panel, &LeaderboardRulesPopupUIPanel::OpenRewardsPopup));
}

void BuildRewardsPopup(GameObject& root) {
    LeaderboardRewardsPopupUiPanel* panel = nullptr;
    GameObject* card =
        Popup(root, "LeaderboardRewardsPopup", UIPanel::LeaderboardRewardsPopup, {900.0f, 900.0f}, panel);
    AddLabel(card->transform(), "Title", "REWARDS", {700.0f, 90.0f}, {0.0f, 360.0f}, 60.0f);
    AddLabel(card->transform(), "Text", "Every place earns the bag of its band\nwhen the period ends.",
             {800.0f, 400.0f}, {0.0f, 60.0f}, 40.0f);
    GameObject* other =
        CaptionButton(card->transform(), "RulesButton", "RULES", {400.0f, 110.0f}, {0.0f, -340.0f}, kButton);
    // The counterpart of the button in the rules popup; the two panels lead to each other.
    Tappable(other,
             Call<LeaderboardRewardsPopupUiPanel>(panel, &LeaderboardRewardsPopupUiPanel::OpenRulesPopup));
}

void BuildLeagueRewardPopup(GameObject& root) {
    LeagueRewardPopupUIPanel* panel = nullptr;
    GameObject* card = Popup(root, "LeagueRewardPopup", UIPanel::LeagueRewardPopup, {900.0f, 1000.0f}, panel);
    // Title and body are created empty and the bag with a stand-by gold tint, since the content
    // depends on the reward. The panel gets the widgets in its fields to fill them.
    panel->title = AddLabel(card->transform(), "Title", "", {700.0f, 90.0f}, {0.0f, 400.0f}, 60.0f);
    GameObject* bag = Node("Bag", card->transform(), {260.0f, 260.0f}, {0.0f, 150.0f});
    panel->bagImage = AddImage(bag, kMedals[0], "ui/button");
    panel->body = AddLabel(card->transform(), "Body", "", {800.0f, 250.0f}, {0.0f, -120.0f}, 40.0f);
    GameObject* claim = CaptionButton(card->transform(), "ClaimButton", "CLAIM", {440.0f, 130.0f},
                                      {0.0f, -380.0f}, kPromotion, 52.0f);
    Tappable(claim, Call<LeagueRewardPopupUIPanel>(panel, &LeagueRewardPopupUIPanel::OnClaim));
}

// Fills the list of looks for any type that has divisionIconSprites. The requires check runs at
// compile time: a type with divisionBgSprites also gets backgrounds and pattern colours, and so
// must have patternColours too, while other types get the icons alone. Index i belongs to division
// id i + 1. The elements are appended, so a second call on the same object would double the lists.
template <class Entry>
void DivisionLooks(Entry* entry) {
    for (std::size_t i = 0; i < std::size(kDivisionIcons); ++i) {
        entry->divisionIconSprites.push_back({kDivisionIcons[i], 110.0f, 110.0f});
        if constexpr (requires { entry->divisionBgSprites; }) {
            entry->divisionBgSprites.push_back({kDivisionBackgrounds[i], kRowWidth, 150.0f});
            entry->patternColours.push_back(kDivisionPatterns[i]);
        }
    }
}

// `current` only decides whether the highlight is visible. Both variants have the same widgets, so
// DivisionDetailsEntry can treat them alike whichever template it was made from.
void BuildDivisionEntry(GameObject& root, bool current) {
    Rect(&root)->SetSizeDelta({800.0f, 150.0f});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(150.0f);
    auto* entry = root.AddComponent<DivisionDetailsEntry>();
    // The first division's pictures and colour are only a starting look; the full set for all
    // divisions is added by DivisionLooks at the end.
    entry->divisionBg = AddImage(&root, Color::White(), kDivisionBackgrounds[0]);
    GameObject* pattern = Node("Pattern", root.transform(), {800.0f, 150.0f});
    entry->pattern = AddImage(pattern, kDivisionPatterns[0], "ui/button");
    GameObject* icon = Node("Icon", root.transform(), {110.0f, 110.0f}, {-320.0f, 0.0f});
    entry->divisionIcon = AddImage(icon, Color::White(), kDivisionIcons[0]);
    entry->divisionName = AddLabel(root.transform(), "Name", "", {360.0f, 70.0f}, {-60.0f, 25.0f}, 46.0f);
    entry->yourPosition =
        AddLabel(root.transform(), "Position", "", {400.0f, 50.0f}, {-40.0f, -40.0f}, 30.0f);
    GameObject* reward = Node("Reward", root.transform(), {100.0f, 100.0f}, {320.0f, 0.0f});
    entry->rewardIcon = AddImage(reward, kMedals[0], "ui/button");
    Tappable(reward, Call<DivisionDetailsEntry>(entry, &DivisionDetailsEntry::OnBagClickForPreview));
    // At 810 by 160 the highlight is 5 units larger than the entry on every side, so it also shows
    // as a rim around it.
    GameObject* mark = Node("Current", root.transform(), {810.0f, 160.0f});
    AddImage(mark, Color{kPinned.r, kPinned.g, kPinned.b, 0.35f}, "ui/button");
    entry->currentContainer = mark;
    mark->SetActive(current);
    // The entry reaches 75 above its centre and the arrow covers 75 to 115, so it stands directly
    // on the entry's top edge.
    GameObject* arrow = Node("Arrow", root.transform(), {60.0f, 40.0f}, {0.0f, 95.0f});
    AddLabel(arrow->transform(), "Caption", "^", {60.0f, 40.0f}, {}, 36.0f);
    entry->arrow = arrow;
    DivisionLooks(entry);
}

// Creates the list with its layout but without entries; the behaviour gets the two entry template
// names and its own transform as the parent for them. It is used by the divisions popup and by the
// result popup.
AllDivisionsBehaviour* DivisionList(engine::Transform* parent, Vector2 size, Vector2 position) {
    GameObject* go = Node("AllDivisions", parent, size, position);
    auto* layout = go->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(24.0f);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Entries keep the width of 800 they set themselves, while their height comes from the layout
    // element's 150. With five divisions and gaps of 24 the list needs 5 * 150 + 4 * 24 = 846,
    // which fits both the 1150 and the 1000 high area it is given.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* list = go->AddComponent<AllDivisionsBehaviour>();
    list->entryContainer = go->transform();
    list->entryBase = kDivisionEntry;
    list->entryCurrent = kDivisionEntryCurrent;
    return list;
}

void BuildAllDivisionsPopup(GameObject& root) {
    AllDivisionsPopup* panel = nullptr;
    GameObject* card = Popup(root, "AllDivisionsPopup", UIPanel::AllDivisions, {960.0f, 1400.0f}, panel);
    AddLabel(card->transform(), "Title", "DIVISIONS", {700.0f, 90.0f}, {0.0f, 620.0f}, 60.0f);
    // The list's area runs from 535 down to -615, below the title, whose lower edge is at 575.
    panel->allDivisions = DivisionList(card->transform(), {900.0f, 1150.0f}, {0.0f, -40.0f});
}

void BuildStandingsPopup(GameObject& root) {
    DivisionStandingsPopup* panel = nullptr;
    GameObject* card =
        Popup(root, "DivisionStandingsPopup", UIPanel::DivisionStandings, {1040.0f, 1700.0f}, panel);
    AddLabel(card->transform(), "Title", "FINAL STANDINGS", {700.0f, 80.0f}, {0.0f, 770.0f}, 54.0f);
    GameObject* icon = Node("DivisionIcon", card->transform(), {120.0f, 120.0f}, {-380.0f, 660.0f});
    panel->divisionIcon = AddImage(icon, Color::White(), kDivisionIcons[0]);
    // The icon above shows the first division until the panel picks another from the sprites added
    // here.
    DivisionLooks(panel);
    panel->divisionName =
        AddLabel(card->transform(), "DivisionName", "", {600.0f, 80.0f}, {0.0f, 660.0f}, 52.0f);
    GameObject* board = Node("Board", card->transform(), {kRowWidth + 40.0f, kBoardHeight}, {0.0f, -30.0f});
    // The same board type and size as in the division tab, so a change in BuildBoard shows in both
    // places.
    panel->leaderboardUi = BuildBoard<DivisionLeaderboardUI>(board);
}

void BuildResultPopup(GameObject& root) {
    DivisionResultPopup* panel = nullptr;
    GameObject* card = Popup(root, "DivisionResultPopup", UIPanel::DivisionResult, {1000.0f, 1600.0f}, panel);
    engine::Transform* c = card->transform();

    // Promoted and NotPromoted both fill the card and are both built active. The panel gets one
    // behaviour for each outcome and chooses between them; showing both would lay one over the
    // other.
    GameObject* up = Stretched("Promoted", c);
    auto* promoted = up->AddComponent<DivisionPromotedBehaviour>();
    AddLabel(up->transform(), "Title", "PROMOTED!", {800.0f, 100.0f}, {0.0f, 600.0f}, 72.0f)
        ->SetColor(kPromotion);
    GameObject* oldIcon = Node("OldIcon", up->transform(), {200.0f, 200.0f}, {-220.0f, 300.0f});
    // The first and second division's icons stand in for the step up until the real pair is set
    // from the sprites added by DivisionLooks below.
    promoted->oldDivisionIcon = AddImage(oldIcon, Color::White(), kDivisionIcons[0]);
    GameObject* newIcon = Node("NewIcon", up->transform(), {260.0f, 260.0f}, {220.0f, 300.0f});
    promoted->divisionIcon = AddImage(newIcon, Color::White(), kDivisionIcons[1]);
    promoted->newDivision =
        AddLabel(up->transform(), "NewDivision", "", {700.0f, 90.0f}, {0.0f, 80.0f}, 60.0f);
    GameObject* reward = Node("Reward", up->transform(), {800.0f, 100.0f}, {0.0f, -200.0f});
    AddLabel(reward->transform(), "Caption", "YOUR REWARD WAITS IN THE INBOX", {800.0f, 100.0f}, {}, 38.0f);
    promoted->reward = reward;
    DivisionLooks(promoted);
    panel->promotedContainer = promoted;

    GameObject* stay = Stretched("NotPromoted", c);
    auto* notPromoted = stay->AddComponent<DivisionNotPromotedBehaviour>();
    // The captions for staying and for being demoted share one spot at a height of 660, so they
    // exclude each other. Each has its own container, which lets the behaviour switch them
    // separately.
    GameObject* same = Node("Same", stay->transform(), {800.0f, 100.0f}, {0.0f, 660.0f});
    AddLabel(same->transform(), "Caption", "YOU STAY IN YOUR DIVISION", {800.0f, 100.0f}, {}, 50.0f);
    notPromoted->sameContainer = same;
    GameObject* down = Node("Demoted", stay->transform(), {800.0f, 100.0f}, {0.0f, 660.0f});
    AddLabel(down->transform(), "Caption", "DEMOTED", {800.0f, 100.0f}, {}, 60.0f)->SetColor(kDemotion);
    notPromoted->demotedContainer = down;
    GameObject* stayReward = Node("Reward", stay->transform(), {800.0f, 80.0f}, {0.0f, 570.0f});
    AddLabel(stayReward->transform(), "Caption", "YOUR REWARD WAITS IN THE INBOX", {800.0f, 80.0f}, {},
             36.0f);
    notPromoted->rewardContainer = stayReward;
    // This outcome also shows the whole division list. Its area starts at 440, which leaves room
    // for the reward line above, whose lower edge is at 530.
    notPromoted->allDivisionContainer = DivisionList(stay->transform(), {900.0f, 1000.0f}, {0.0f, -60.0f});
    panel->notPromotedContainer = notPromoted;
}

// ---- Menu ----

GameObject* Tab(engine::Transform* parent, const char* name, const char* caption, float x, Color color) {
    GameObject* go = CaptionButton(parent, name, caption, {500.0f, 110.0f}, {x, 0.0f}, color, 44.0f);
    return go;
}

void BuildDivisionTab(GameObject* root, DivisionMenuTab* tab) {
    engine::Transform* r = root->transform();
    // The header covers 550 to 780 and the board below it 505 to -645, which keeps both between
    // the tab buttons at the top of the screen and the close button at the bottom.
    GameObject* header = Node("DivisionHeader", r, {1000.0f, 230.0f}, {0.0f, 665.0f});
    tab->divisionBg = AddImage(header, Color{0.22f, 0.26f, 0.5f, 1.0f}, kDivisionBackgrounds[0]);
    GameObject* pattern = Node("Pattern", header->transform(), {1000.0f, 230.0f});
    tab->pattern = AddImage(pattern, kDivisionPatterns[0], "ui/panel");
    GameObject* icon = Node("DivisionIcon", header->transform(), {170.0f, 170.0f}, {-390.0f, 0.0f});
    tab->divisionIcon = AddImage(icon, Color::White(), kDivisionIcons[0]);
    engine::Label* name =
        AddLabel(header->transform(), "DivisionName", "", {560.0f, 90.0f}, {-20.0f, 45.0f}, 60.0f);
    name->SetAlignment(engine::Label::Alignment::Left);
    tab->divisionName = name;
    engine::Label* ends =
        AddLabel(header->transform(), "EndsIn", "", {560.0f, 60.0f}, {-20.0f, -40.0f}, 38.0f);
    ends->SetAlignment(engine::Label::Alignment::Left);
    tab->endsInText = ends;
    GameObject* refresh = CaptionButton(header->transform(), "RefreshButton", "REFRESH", {200.0f, 80.0f},
                                        {380.0f, 50.0f}, kButton, 32.0f);
    // The button that Tappable returns is kept in the tab, so the tab can reach it later; the
    // button for all divisions needs no such handle.
    tab->refreshButton = Tappable(refresh, Call<DivisionMenuTab>(tab, &DivisionMenuTab::RefreshLeaderboard));
    GameObject* all = CaptionButton(header->transform(), "AllDivisionsButton", "DIVISIONS", {200.0f, 80.0f},
                                    {380.0f, -50.0f}, kButton, 32.0f);
    Tappable(all, Call<DivisionMenuTab>(tab, &DivisionMenuTab::ShowAllDivisions));
    // DivisionLooks is not used here because its sprites are sized for list entries. The header
    // needs 170 by 170 icons and 1000 by 230 backgrounds.
    for (std::size_t i = 0; i < std::size(kDivisionIcons); ++i) {
        tab->divisionIconSprites.push_back({kDivisionIcons[i], 170.0f, 170.0f});
        tab->divisionBgSprites.push_back({kDivisionBackgrounds[i], 1000.0f, 230.0f});
        tab->patternColours.push_back(kDivisionPatterns[i]);
    }
    GameObject* board = Node("Board", r, {kRowWidth + 40.0f, kBoardHeight}, {0.0f, -70.0f});
    tab->leaderboardUi = BuildBoard<DivisionLeaderboardUI>(board);
}

// Header and board take the same places as in the division tab, so the layout does not jump when
// the player changes tabs. There is no division look to fill in, so the title is fixed text.
void BuildGlobalTab(GameObject* root, GlobalRankMenuTab* tab) {
    engine::Transform* r = root->transform();
    GameObject* header = Node("GlobalHeader", r, {1000.0f, 230.0f}, {0.0f, 665.0f});
    AddImage(header, Color{0.22f, 0.26f, 0.5f, 1.0f});
    AddLabel(header->transform(), "Title", "WORLD RANKING", {640.0f, 90.0f}, {-150.0f, 0.0f}, 60.0f);
    GameObject* refresh = CaptionButton(header->transform(), "RefreshButton", "REFRESH", {200.0f, 80.0f},
                                        {380.0f, 0.0f}, kButton, 32.0f);
    tab->refreshButton =
        Tappable(refresh, Call<GlobalRankMenuTab>(tab, &GlobalRankMenuTab::RefreshLeaderboard));
    GameObject* board = Node("Board", r, {kRowWidth + 40.0f, kBoardHeight}, {0.0f, -70.0f});
    auto* global = BuildBoard<GlobalLeaderboardUI>(board);
    // Only the global board has a dot row, so it is set here and not in BuildBoard.
    global->dotRowPrefab = kDotRow;
    tab->leaderboardUi = global;
}

void BuildLeaderboardMenu(GameObject& root) {
    LeaderboardMenu* menu = nullptr;
    GameObject* screen = build::ScreenPanel(root, "LeaderboardMenu", UIPanel::LeaderboardMenu, kPanel, menu);
    engine::Transform* s = screen->transform();

    // The tabs are 500 wide and centred at -260 and 260, which leaves a gap of 20 between them and
    // fits inside the 1040 wide strip.
    GameObject* tabs = Node("Tabs", s, {1040.0f, 110.0f}, {0.0f, 845.0f});
    GameObject* divisionOn = Tab(tabs->transform(), "DivisionTabActive", "DIVISION", -260.0f, kTabActive);
    GameObject* divisionOff =
        Tab(tabs->transform(), "DivisionTabInactive", "DIVISION", -260.0f, kTabInactive);
    GameObject* globalOn = Tab(tabs->transform(), "GlobalTabActive", "GLOBAL", 260.0f, kTabActive);
    GameObject* globalOff = Tab(tabs->transform(), "GlobalTabInactive", "GLOBAL", 260.0f, kTabInactive);
    // Only the inactive looks react to taps: the active one belongs to the tab already on show, so
    // tapping it has nothing to switch.
    Tappable(divisionOff, Call<LeaderboardMenu>(menu, &LeaderboardMenu::SwitchToDivisions));
    Tappable(globalOff, Call<LeaderboardMenu>(menu, &LeaderboardMenu::SwitchToGlobalRanks));
    menu->divisionTabHeaderActive = divisionOn;
    menu->divisionTabHeaderInactive = divisionOff;
    menu->globalRankTabHeadeActiver = globalOn;
    menu->globalRankTabHeaderInactive = globalOff;

    GameObject* division = Stretched("DivisionTab", s);
    auto* divisionTab = division->AddComponent<DivisionMenuTab>();
    BuildDivisionTab(division, divisionTab);
    menu->divisionMenuTab = divisionTab;
    GameObject* global = Stretched("GlobalTab", s);
    auto* globalTab = global->AddComponent<GlobalRankMenuTab>();
    BuildGlobalTab(global, globalTab);
    menu->globalRankMenuTab = globalTab;
    // The menu starts with the division tab showing. The global tab is switched off only after its
    // widgets and fields are complete.
    global->SetActive(false);

    GameObject* close =
        CaptionButton(s, "CloseButton", "CLOSE", {400.0f, 110.0f}, {0.0f, -870.0f}, kButton, 44.0f);
    Tappable(close, Call<BaseUIPanel>(menu, &BaseUIPanel::OnCloseButtonClick));
}

}  // namespace

// Registers the builders under their names; most are small lambdas that fix the colour, medal or
// caption of a shared builder. The carousel and career templates are registered from here as well,
// so one call covers everything BuildCompetitionPanels asks for.
void RegisterCompetitionTemplates() {
    using engine::Templates;
    Templates::Register(kRow, [](GameObject& r) { BuildRow(r, kRival, 0); });
    Templates::Register(kPlayerRow, [](GameObject& r) { BuildRow(r, kPlayer, 0); });
    for (int rank = 1; rank <= 3; ++rank) {
        // `rank` is captured by value because the stored builder is kept beyond this loop, where a
        // reference to the loop variable would dangle.
        Templates::Register(std::string(kRowRank) + std::to_string(rank),
                            [rank](GameObject& r) { BuildRow(r, kRival, rank); });
        Templates::Register(std::string(kPlayerRowRank) + std::to_string(rank),
                            [rank](GameObject& r) { BuildRow(r, kPlayer, rank); });
    }
    // The pinned row has no medal variants: one template serves the player's row over the list at
    // any rank.
    Templates::Register(kPinnedRow, [](GameObject& r) { BuildRow(r, kPinned, 0); });
    Templates::Register(kPromotionRow,
                        [](GameObject& r) { BuildSeparator(r, kPromotion, "PROMOTION ZONE"); });
    Templates::Register(kDemotionRow, [](GameObject& r) { BuildSeparator(r, kDemotion, "DEMOTION ZONE"); });
    Templates::Register(kDotRow, [](GameObject& r) { BuildSeparator(r, kRival, ". . ."); });
    Templates::Register(kPlainAvatar, BuildPlainAvatar);
    Templates::Register(kLeaderboardMenuTemplate, BuildLeaderboardMenu);
    Templates::Register(kDivisionEntry, [](GameObject& r) { BuildDivisionEntry(r, false); });
    Templates::Register(kDivisionEntryCurrent, [](GameObject& r) { BuildDivisionEntry(r, true); });
    Templates::Register(kRulesPopup, BuildRulesPopup);
    Templates::Register(kRewardsPopup, BuildRewardsPopup);
    Templates::Register(kLeagueRewardPopup, BuildLeagueRewardPopup);
    Templates::Register(kAllDivisionsPopup, BuildAllDivisionsPopup);
    Templates::Register(kStandingsPopup, BuildStandingsPopup);
    Templates::Register(kResultPopup, BuildResultPopup);
    RegisterLeagueCarouselTemplates();
    RegisterCareerTemplates();
}

// Stores the leaderboard menu in the container and lets the carousel and career builders add their
// own panels under the same parent.
void BuildCompetitionPanels(MainMenuUIContainer& container, engine::Transform* panels) {
    const auto panel = [panels](const char* name) { return build::PanelFrom(name, panels); };
    container.divisionMenu = panel(kLeaderboardMenuTemplate);
    BuildLeagueCarouselPanel(container, panels);
    BuildCareerPanel(container, panels);
}

// Kept apart from the panels so that the caller decides when, and under which parent, the popups
// are created. Each container field has to get the template whose panel type it expects, as the
// name is all that links them here.
void BuildCompetitionPopups(MainMenuUIContainer& container, engine::Transform* panels) {
    const auto panel = [panels](const char* name) { return build::PanelFrom(name, panels); };
    container.leaderboardRulesPopup = panel(kRulesPopup);
    container.leaderboardRewardsPopup = panel(kRewardsPopup);
    container.leagueRewardPopup = panel(kLeagueRewardPopup);
    container.allDivisionsPopup = panel(kAllDivisionsPopup);
    container.divisionStandingsPopup = panel(kStandingsPopup);
    container.divisionResultPopup = panel(kResultPopup);
}

}  // namespace scenes
