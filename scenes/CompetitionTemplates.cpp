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
#include "menus/competition/LeaderboardMenu.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "online/models/LeaderboardRecords.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace scenes {
namespace {

using build::AddLabel;
using build::Node;
using build::Stretched;

constexpr const char* kRow = "menu/Board/Row";
constexpr const char* kRowRank = "menu/Board/RowRank";  // + 1, 2 or 3
constexpr const char* kPlayerRow = "menu/Board/PlayerRow";
constexpr const char* kPlayerRowRank = "menu/Board/PlayerRowRank";
constexpr const char* kPinnedRow = "menu/Board/PinnedRow";
constexpr const char* kPromotionRow = "menu/Board/PromotionRow";
constexpr const char* kDemotionRow = "menu/Board/DemotionRow";
constexpr const char* kDotRow = "menu/Board/DotRow";
constexpr const char* kPlainAvatar = "menu/Board/PlainAvatar";

constexpr float kRowWidth = 960.0f;
constexpr float kRowHeight = 110.0f;
constexpr float kSeparatorHeight = 56.0f;
constexpr float kBoardHeight = 1150.0f;

const Color kRival{0.14f, 0.18f, 0.38f, 1.0f};
const Color kPlayer{0.16f, 0.5f, 0.32f, 1.0f};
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
const char* const kDivisionBackgrounds[] = {"ui/division_bg_1", "ui/division_bg_2", "ui/division_bg_3",
                                            "ui/division_bg_4", "ui/division_bg_5"};
const Color kDivisionPatterns[] = {{0.8f, 0.5f, 0.2f, 1.0f},
                                   {0.75f, 0.78f, 0.82f, 1.0f},
                                   {1.0f, 0.84f, 0.0f, 1.0f},
                                   {0.3f, 0.85f, 0.9f, 1.0f},
                                   {0.7f, 0.4f, 0.95f, 1.0f}};

RectTransform* Rect(GameObject* go) {
    return RectTransform::Ensure(go);
}

engine::Image* AddImage(GameObject* go, Color color, const char* sprite = "ui/panel") {
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    const Vector2 size = Rect(go)->sizeDelta();
    if (sprite != nullptr) image->SetSprite({sprite, size.x, size.y});
    image->SetRaycastTarget(false);
    return image;
}

engine::Button* Tappable(GameObject* go, std::function<void()> click) {
    engine::Image* graphic = go->GetComponent<engine::Image>();
    if (graphic != nullptr) graphic->SetRaycastTarget(true);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(graphic);
    button->onClick.AddPersistentListener(std::move(click));
    return button;
}

template <class T>
std::function<void()> Call(T* target, void (T::*method)()) {
    engine::Ref<T> ref(target);
    return [ref, method] {
        if (T* t = ref.Get()) (t->*method)();
    };
}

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
    Rect(&root)->SetSizeDelta({kRowWidth, kRowHeight});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(kRowHeight);
    auto* row = root.AddComponent<DivisionLeaderboardUIRow>();
    AddImage(&root, background, "ui/button");
    row->container = Rect(&root);
    GameObject* badge = Node("Badge", root.transform(), {90.0f, 90.0f}, {-kRowWidth / 2.0f + 60.0f, 0.0f});
    if (medal > 0) AddImage(badge, kMedals[medal - 1], "ui/circle");
    row->place = AddLabel(badge->transform(), "Place", "", {110.0f, 90.0f}, {}, 44.0f);
    if (medal > 0) row->place.Get()->SetColor(Color{0.1f, 0.1f, 0.15f, 1.0f});
    GameObject* avatar = Node("Avatar", root.transform(), {86.0f, 86.0f}, {-kRowWidth / 2.0f + 165.0f, 0.0f});
    row->avatarIconContainer = avatar->transform();
    for (std::string_view id : Online::Server::Models::DivisionLeaderboardEntry::characterIds)
        row->characterIds.emplace_back(id);
    row->plainAvatarPrefab = kPlainAvatar;
    engine::Label* name = AddLabel(root.transform(), "Name", "", {440.0f, 90.0f}, {-40.0f, 0.0f}, 40.0f);
    name->SetAlignment(engine::Label::Alignment::Left);
    row->nameLabel = name;
    row->score = AddLabel(root.transform(), "Score", "", {170.0f, 90.0f}, {275.0f, 0.0f}, 44.0f);
    GameObject* reward = Node("Reward", root.transform(), {90.0f, 90.0f}, {kRowWidth / 2.0f - 60.0f, 0.0f});
    row->rewardIcon = AddImage(reward, Color::White(), "ui/button");
    Tappable(reward, Call<LeaderboardRowUI>(row, &LeaderboardRowUI::ShowBundleDetailsPopup));
    row->rewardIconContainer = reward;
    reward->SetActive(false);
}

void BuildSeparator(GameObject& root, Color color, const char* caption) {
    Rect(&root)->SetSizeDelta({kRowWidth, kSeparatorHeight});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(kSeparatorHeight);
    AddImage(&root, color, "ui/button");
    AddLabel(root.transform(), "Caption", caption, {kRowWidth, kSeparatorHeight}, {}, 32.0f);
}

void BuildPlainAvatar(GameObject& root) {
    build::Stretched("Face", root.transform());
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddImage(&root, Color{0.85f, 0.88f, 0.95f, 1.0f}, "ui/avatar_plain");
}

// ---- Boards ----

template <class Board>
Board* BuildBoard(GameObject* root) {
    auto* board = root->AddComponent<Board>();
    board->rowPrefab = kRow;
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
    AddImage(viewport, Color{0.0f, 0.0f, 0.0f, 0.25f}, nullptr)->SetRaycastTarget(true);
    GameObject* list = GameObject::Create("List", viewport->transform());
    RectTransform* listRect = Rect(list);
    listRect->SetAnchorMin({0.0f, 1.0f});
    listRect->SetAnchorMax({1.0f, 1.0f});
    listRect->SetPivot({0.5f, 1.0f});
    listRect->SetSizeDelta({0.0f, 0.0f});
    listRect->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(8.0f);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    list->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = shown->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetViewport(Rect(viewport));
    scroll->SetContent(listRect);
    board->scrollList = scroll;
    board->listContainer = listRect;

    // The band in which the player's row counts as in view: the list's top and bottom edges.
    GameObject* top = GameObject::Create("TopLimit", r);
    RectTransform* topRect = Rect(top);
    topRect->SetRect({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, 0.0f});
    topRect->SetPivot({0.5f, 1.0f});
    board->topLimit = topRect;
    GameObject* bottom = GameObject::Create("BottomLimit", r);
    RectTransform* bottomRect = Rect(bottom);
    bottomRect->SetRect({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {kRowWidth, 0.0f});
    bottomRect->SetPivot({0.5f, 0.0f});
    board->bottomLimit = bottomRect;
    GameObject* pinned = Node("PlayerRowOverList", r, {kRowWidth, kRowHeight});
    board->playerRowOverListRT = Rect(pinned);
    pinned->SetActive(false);
    return board;
}

// ---- Menu ----

GameObject* Tab(engine::Transform* parent, const char* name, const char* caption, float x, Color color) {
    GameObject* go = CaptionButton(parent, name, caption, {500.0f, 110.0f}, {x, 0.0f}, color, 44.0f);
    return go;
}

void BuildDivisionTab(GameObject* root, DivisionMenuTab* tab) {
    engine::Transform* r = root->transform();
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
    tab->refreshButton = Tappable(refresh, Call<DivisionMenuTab>(tab, &DivisionMenuTab::RefreshLeaderboard));
    GameObject* all = CaptionButton(header->transform(), "AllDivisionsButton", "DIVISIONS", {200.0f, 80.0f},
                                    {380.0f, -50.0f}, kButton, 32.0f);
    Tappable(all, Call<DivisionMenuTab>(tab, &DivisionMenuTab::ShowAllDivisions));
    for (std::size_t i = 0; i < std::size(kDivisionIcons); ++i) {
        tab->divisionIconSprites.push_back({kDivisionIcons[i], 170.0f, 170.0f});
        tab->divisionBgSprites.push_back({kDivisionBackgrounds[i], 1000.0f, 230.0f});
        tab->patternColours.push_back(kDivisionPatterns[i]);
    }
    GameObject* board = Node("Board", r, {kRowWidth + 40.0f, kBoardHeight}, {0.0f, -70.0f});
    tab->leaderboardUi = BuildBoard<DivisionLeaderboardUI>(board);
}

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
    global->dotRowPrefab = kDotRow;
    tab->leaderboardUi = global;
}

void BuildLeaderboardMenu(GameObject& root) {
    root.SetName("LeaderboardMenu");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* menu = root.AddComponent<LeaderboardMenu>();
    menu->myPanelType = UIPanel::LeaderboardMenu;
    GameObject* screen = Stretched("Container", root.transform());
    AddImage(screen, kPanel, nullptr)->SetRaycastTarget(true);
    auto* animation = screen->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    menu->animations.emplace_back(animation);
    menu->container = screen;
    engine::Transform* s = screen->transform();

    GameObject* tabs = Node("Tabs", s, {1040.0f, 110.0f}, {0.0f, 845.0f});
    GameObject* divisionOn = Tab(tabs->transform(), "DivisionTabActive", "DIVISION", -260.0f, kTabActive);
    GameObject* divisionOff =
        Tab(tabs->transform(), "DivisionTabInactive", "DIVISION", -260.0f, kTabInactive);
    GameObject* globalOn = Tab(tabs->transform(), "GlobalTabActive", "GLOBAL", 260.0f, kTabActive);
    GameObject* globalOff = Tab(tabs->transform(), "GlobalTabInactive", "GLOBAL", 260.0f, kTabInactive);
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
    global->SetActive(false);

    GameObject* close =
        CaptionButton(s, "CloseButton", "CLOSE", {400.0f, 110.0f}, {0.0f, -870.0f}, kButton, 44.0f);
    Tappable(close, Call<BaseUIPanel>(menu, &BaseUIPanel::OnCloseButtonClick));
}

}  // namespace

void RegisterCompetitionTemplates() {
    using engine::Templates;
    Templates::Register(kRow, [](GameObject& r) { BuildRow(r, kRival, 0); });
    Templates::Register(kPlayerRow, [](GameObject& r) { BuildRow(r, kPlayer, 0); });
    for (int rank = 1; rank <= 3; ++rank) {
        Templates::Register(std::string(kRowRank) + std::to_string(rank),
                            [rank](GameObject& r) { BuildRow(r, kRival, rank); });
        Templates::Register(std::string(kPlayerRowRank) + std::to_string(rank),
                            [rank](GameObject& r) { BuildRow(r, kPlayer, rank); });
    }
    Templates::Register(kPinnedRow, [](GameObject& r) { BuildRow(r, kPinned, 0); });
    Templates::Register(kPromotionRow,
                        [](GameObject& r) { BuildSeparator(r, kPromotion, "PROMOTION ZONE"); });
    Templates::Register(kDemotionRow, [](GameObject& r) { BuildSeparator(r, kDemotion, "DEMOTION ZONE"); });
    Templates::Register(kDotRow, [](GameObject& r) { BuildSeparator(r, kRival, ". . ."); });
    Templates::Register(kPlainAvatar, BuildPlainAvatar);
    Templates::Register(kLeaderboardMenuTemplate, BuildLeaderboardMenu);
}

void BuildCompetitionPanels(MainMenuUIContainer& container, engine::Transform* panels) {
    if (GameObject* go = engine::Templates::Instantiate(kLeaderboardMenuTemplate, panels))
        container.divisionMenu = go->GetComponent<BaseUIPanel>();
}

}  // namespace scenes
