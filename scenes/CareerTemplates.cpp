/*
 * Builds the career screen and its repeated pieces out of engine objects and registers each
 * builder under a template key. BuildCareerMenu makes the outer screen: a scrolled ladder, a tap
 * overlay and a strip for unlock columns. Sections, rewards, banners, columns and items are
 * templates of their own, and parents refer to them by key rather than by pointer. Builders create
 * objects, add the component that drives them and store the parts in its fields, leaving changing
 * texts empty. RegisterCareerTemplates has to run before BuildCareerPanel, which asks for the
 * screen by key. Later siblings are drawn above earlier ones, so creation order matters.
 */
#include "scenes/CareerTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/ui/UIPanelAnimation.h"
#include "menus/competition/CareerUIPanel.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace scenes {
namespace {

using build::AddImage;
using build::AddLabel;
using build::Node;
using build::Rect;
using build::Stretched;
using build::Tappable;

// Each key serves both for registration and, for the section, reward and item templates, as the
// value of a prefab field. Use these constants in both places, since a key that differs from the
// registered one finds no builder.
constexpr const char* kSection = "menu/Career/ArenaRewards";
constexpr const char* kReward = "menu/Career/Reward";
constexpr const char* kBanner = "menu/Career/Banner";
constexpr const char* kColumn = "menu/Career/Unlocks";
constexpr const char* kItem = "menu/Career/UnlockItem";
constexpr const char* kItemLarge = "menu/Career/UnlockItemLarge";
constexpr const char* kBackground = "menu/Career/Background";

constexpr float kWidth = 1080.0f;

const Color kScreen{0.05f, 0.07f, 0.18f, 1.0f};
const Color kBarBack{0.03f, 0.04f, 0.1f, 1.0f};
const Color kBest{0.3f, 0.45f, 0.9f, 1.0f};
// Shared by the current progress fill, the rating box, the banner's minimum rating and the check
// mark, so a change recolours all four.
const Color kCurrent{0.2f, 0.75f, 0.35f, 1.0f};
const Color kClaim{0.95f, 0.62f, 0.12f, 1.0f};
const Color kLockedColor{0.25f, 0.27f, 0.35f, 1.0f};
const Color kClaimed{0.2f, 0.5f, 0.3f, 1.0f};
const Color kButton{0.16f, 0.45f, 0.9f, 1.0f};

// Raycasts are switched off so that a decorative box does not swallow taps or drags meant for what
// lies behind it. Boxes that must react, such as the claim state and the close button, are passed
// to Tappable afterwards.
GameObject* Box(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 position,
                Color color, const char* sprite = "ui/button") {
    GameObject* go = Node(name, parent, size, position);
    // Without a sprite: a plain shape (the rewards' connecting lines).
    (sprite ? AddImage(go, color, sprite) : build::AddPlainImage(go, color))->SetRaycastTarget(false);
    return go;
}

// A rectangle anchored across the bottom of its parent whose top anchor is the bar's fill.
RectTransform* Fill(const std::string& name, engine::Transform* parent, Color color, float width) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rect = Rect(go);
    // Both anchors start at the bottom and the height delta is zero, so the bar begins empty.
    // Raising only the top anchor to 0.5 then fills half of the parent, whatever its height.
    rect->SetRect({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {width, 0.0f});
    build::AddPlainImage(go, color)->SetRaycastTarget(false);
    return rect;
}

// Stretches a rectangle across its parent's top edge at a fixed height. With the pivot on the top
// edge, a later change of height moves the bottom and leaves the top in place. The zero width
// delta means exactly the parent's width.
void TopAnchored(RectTransform* rect, float height) {
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0.0f, height});
}

// Builds the locked, claim and claimed looks on top of each other in the same place and leaves all
// three active. The slot component receives every container, so choosing the visible one is done
// through its fields.
void BuildReward(GameObject& root) {
    RectTransform* rect = Rect(&root);
    // The height comes from the section component's constant, so the row and the code that spaces
    // the rows work from one number.
    TopAnchored(rect, CareerUIPanelArenaRewards::rewardHeight);
    auto* slot = root.AddComponent<CareerUIPanelArenaReward>();
    struct StateLook {
        const char* name;
        Color color;
        const char* caption;
    };
    // The order is fixed: the branches below map index 0 to locked, 1 to claim and 2 to claimed.
    // The slot's rarity, label and currency lists are filled in the same order and must be read
    // with the same indices.
    const StateLook looks[] = {
        {"Locked", kLockedColor, "LOCKED"}, {"Claim", kClaim, "CLAIM"}, {"Claimed", kClaimed, "CLAIMED"}};
    for (int i = 0; i < 3; ++i) {
        GameObject* state =
            Box(looks[i].name, root.transform(), {520.0f, 300.0f}, {120.0f, -250.0f}, looks[i].color);
        // The line ends where the box begins: the box is 520 wide around x 120, so its left edge
        // is at -140, and the line is 140 wide around -210, so it runs from -280 to -140. Move or
        // resize them together.
        GameObject* line = Box(std::string(looks[i].name) + "Line", root.transform(), {140.0f, 8.0f},
                               {-210.0f, -250.0f}, looks[i].color, nullptr);
        GameObject* card = Node("Slot", state->transform(), {200.0f, 200.0f}, {-140.0f, 20.0f});
        GameObject* rarity = Node("Rarity", state->transform(), {120.0f, 120.0f}, {-140.0f, 20.0f});
        auto* rarityUi = rarity->AddComponent<CurrencyRarityUI>();
        rarityUi->image = AddImage(rarity, Color::White(), nullptr);
        slot->rarityUI.emplace_back(rarityUi);
        slot->rewardLabels.emplace_back(
            AddLabel(state->transform(), "Label", "", {300.0f, 80.0f}, {90.0f, 40.0f}, 40.0f));
        // Both currency pictures share one spot and start active. The slot gets only their
        // container, so keep the child names and order steady for code that has to tell them
        // apart.
        GameObject* piles = Node("Piles", state->transform(), {120.0f, 120.0f}, {-140.0f, 20.0f});
        AddImage(Node("Currency_Gold", piles->transform(), {120.0f, 120.0f}), Color{1.0f, 0.82f, 0.2f, 1.0f},
                 "ui/circle");
        AddImage(Node("Currency_Gems", piles->transform(), {120.0f, 120.0f}), Color{0.3f, 0.85f, 0.9f, 1.0f},
                 "ui/circle");
        slot->currencyUI.emplace_back(piles);
        GameObject* caption = Node("Caption", state->transform(), {300.0f, 70.0f}, {90.0f, -80.0f});
        AddLabel(caption->transform(), "Text", looks[i].caption, {300.0f, 70.0f}, {}, 40.0f);
        if (i == 0) {
            slot->lockedContainer = state;
            slot->lockedLineContainer = line;
            slot->lockedCharOrGearSlot = card->transform();
        } else if (i == 1) {
            slot->claimContainer = state;
            slot->claimLineContainer = line;
            slot->claimCharOrGearSlot = card->transform();
            // Only the claim look gets a tap handler. The other two remain plain boxes with
            // raycasts off.
            Tappable(state,
                     build::Bound<CareerUIPanelArenaReward, &CareerUIPanelArenaReward::ClaimReward>(slot));
        } else {
            slot->claimedContainer = state;
            slot->claimedLineContainer = line;
            slot->claimedCharOrGearSlot = card->transform();
        }
    }
    // The rating hangs on the root rather than on a state, so it stays visible whichever state is
    // shown.
    slot->ratingLabel = AddLabel(root.transform(), "Rating", "", {160.0f, 60.0f}, {-330.0f, -250.0f}, 36.0f);
}

// Builds one arena's part of the ladder: a background, a vertical progress bar, a container for
// rewards and a rating box that can travel along the bar. Rewards are not created here; the
// component gets their template key instead.
void BuildSection(GameObject& root) {
    RectTransform* rect = Rect(&root);
    TopAnchored(rect, 300.0f);
    auto* section = root.AddComponent<CareerUIPanelArenaRewards>();
    section->rewardPrefab = kReward;
    GameObject* background = Stretched("Background", root.transform());
    section->bgContainer = background->transform();
    GameObject* expand = Stretched("Expand", root.transform());
    RectTransform* expandRect = Rect(expand);
    // Leaves the left 33 percent free, about 356 of 1080 units. BuildCareerMenu places the unlock
    // columns in that same share, so the two fractions have to change together.
    expandRect->SetAnchorMin({0.33f, 0.0f});
    expandRect->SetAnchorMax({1.0f, 1.0f});
    section->expandContainer = expandRect;
    GameObject* bar = GameObject::Create("Bar", expand->transform());
    Rect(bar)->SetRect({0.0f, 0.0f}, {0.0f, 1.0f}, {90.0f, 0.0f}, {40.0f, 0.0f});
    build::AddPlainImage(bar, kBarBack)->SetRaycastTarget(false);
    // The best fill is created first and is wider, so the current fill is drawn over it and 8
    // units of the best colour show on each side: (40 - 24) / 2.
    section->maxProgress = Fill("Best", bar->transform(), kBest, 40.0f);
    section->currentProgress = Fill("Current", bar->transform(), kCurrent, 24.0f);
    GameObject* rewards = Stretched("Rewards", expand->transform());
    section->rewardContainer = rewards->transform();
    GameObject* box = GameObject::Create("RatingBoxContainer", expand->transform());
    // A point of zero size at the bar's own x offset of 90, which keeps the box centred on the
    // bar. Moving its vertical anchors carries the whole rating box up or down.
    Rect(box)->SetRect({0.0f, 0.0f}, {0.0f, 0.0f}, {90.0f, 0.0f}, {0.0f, 0.0f});
    section->ratingBoxContainer = Rect(box);
    GameObject* rating = Box("RatingBox", box->transform(), {200.0f, 90.0f}, {}, kCurrent);
    section->ratingBox = rating->transform();
    section->ratingBoxLabel = AddLabel(rating->transform(), "Value", "", {200.0f, 90.0f}, {}, 48.0f);
    // Hidden at the start, so code that places the box must also activate it.
    box->SetActive(false);
}

// Builds the arena's picture strip with its name, stadium and minimum rating. The rating's box and
// number are stored separately, so the box can be hidden as a whole while the number is set on its
// own.
void BuildBanner(GameObject& root) {
    RectTransform* rect = Rect(&root);
    TopAnchored(rect, CareerUIPanelArenaImage::fixedHeight);
    AddImage(&root, Color{0.12f, 0.2f, 0.45f, 1.0f}, "ui/panel")->SetRaycastTarget(false);
    auto* banner = root.AddComponent<CareerUIPanelArenaImage>();
    banner->arenaName = AddLabel(root.transform(), "Name", "", {900.0f, 120.0f}, {0.0f, 60.0f}, 80.0f);
    banner->arenaStadiumName =
        AddLabel(root.transform(), "Stadium", "", {900.0f, 60.0f}, {0.0f, -40.0f}, 40.0f);
    GameObject* min = Box("MinRating", root.transform(), {300.0f, 80.0f}, {0.0f, -200.0f}, kCurrent);
    banner->minRatingContainer = min;
    banner->minRatingLabel = AddLabel(min->transform(), "Value", "", {300.0f, 80.0f}, {}, 44.0f);
}

void BuildBackground(GameObject& root) {
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // As a full-size backdrop it would otherwise catch touches across its whole area, so raycasts
    // are off.
    build::AddPlainImage(&root, Color{0.08f, 0.1f, 0.26f, 1.0f})->SetRaycastTarget(false);
}

// Builds a square unlock tile whose parts scale with its size. At 150 the content is 120 wide and
// the check mark 45, offset by 52.5; at 300 they are 240, 90 and 105. Without a name the item's
// itemName field stays unset.
void BuildItem(GameObject& root, float size, bool withName) {
    Rect(&root)->SetSizeDelta({size, size});
    AddImage(&root, Color{0.2f, 0.24f, 0.4f, 1.0f}, "ui/button");
    auto* item = root.AddComponent<CareerUIPanelArenaUnlockItem>();
    item->rarityFrame = root.AddComponent<RarityFrameContainer>();
    // Gear and character get separate containers in the same place, both under the check mark,
    // which is created after them.
    item->container = Node("Gear", root.transform(), {size * 0.8f, size * 0.8f})->transform();
    item->characterContainer = Node("Character", root.transform(), {size * 0.8f, size * 0.8f})->transform();
    GameObject* mark = Box("Check", root.transform(), {size * 0.3f, size * 0.3f},
                           {size * 0.35f, size * 0.35f}, kCurrent, "ui/circle");
    item->checkMark = mark;
    if (withName)
        item->itemName = AddLabel(root.transform(), "Name", "", {size, 50.0f}, {0.0f, -size * 0.4f}, 30.0f);
    Tappable(&root, build::Bound<CareerUIPanelArenaUnlockItem, &CareerUIPanelArenaUnlockItem::OnClick>(item));
}

// Builds a column that fills its parent, with a movable panel inside it. The panel offers both a
// grid and a list for unlocks, and the component receives the keys of the small and large item
// templates.
void BuildColumn(GameObject& root) {
    RectTransform* rect = Rect(&root);
    rect->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* column = root.AddComponent<CareerUIPanelArenaUnlocks>();
    column->itemPrefab = kItem;
    column->itemPrefabLarge = kItemLarge;
    GameObject* offset = GameObject::Create("Offset", root.transform());
    RectTransform* offsetRect = Rect(offset);
    TopAnchored(offsetRect, 300.0f);
    column->offsetContainer = offsetRect;
    build::AddPlainImage(offset, Color{0.06f, 0.08f, 0.2f, 0.9f})->SetRaycastTarget(false);
    column->orderLabel = AddLabel(offset->transform(), "Order", "", {200.0f, 80.0f}, {0.0f, -60.0f}, 56.0f);
    RectTransform* orderRect = Rect(column->orderLabel->gameObject());
    // Anchoring the label to the panel's top centre keeps it near the top edge when the panel's
    // height changes. Position and size are given again because they are relative to the new
    // anchors.
    orderRect->SetRect({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {200.0f, 80.0f});
    GameObject* grid = GameObject::Create("Grid", offset->transform());
    Rect(grid)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -130.0f}, {-20.0f, -140.0f});
    auto* gridLayout = grid->AddComponent<engine::GridLayoutGroup>();
    // The cell equals the 150 units of the small item template, so change both together.
    gridLayout->SetCellSize({150.0f, 150.0f});
    gridLayout->SetSpacing({10.0f, 10.0f});
    column->unlockGridContainer = grid->transform();
    GameObject* list = GameObject::Create("List", offset->transform());
    // The list takes the same rectangle as the grid, 20 narrower and 140 shorter than the panel.
    // At the initial height of 300 that leaves 160.
    Rect(list)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -130.0f}, {-20.0f, -140.0f});
    auto* listLayout = list->AddComponent<engine::VerticalLayoutGroup>();
    listLayout->SetSpacing(10.0f);
    listLayout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    column->unlockListContainer = list->transform();
}

void BuildCareerMenu(GameObject& root) {
    CareerUIPanel* panel = nullptr;
    // ScreenPanel sets panel through its last argument, so nothing may use the pointer before this
    // call.
    GameObject* screen = build::ScreenPanel(root, "CareerMenu", UIPanel::CareerMenu, kScreen, panel);
    panel->arenaPanelPrefab = kSection;
    panel->careerUiPanelPrefabs = CareerUiPanelPrefabs::LoadShipped();
    engine::Transform* s = screen->transform();

    GameObject* view = Stretched("Scroll", s);
    Rect(view)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // Clamped stops the content at its ends instead of letting it overshoot and spring back.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    GameObject* viewport = Stretched("Viewport", view->transform());
    viewport->AddComponent<engine::RectMask2D>();
    // The nearly invisible image gives the empty parts of the viewport something to hit, so a drag
    // can start between the sections.
    build::AddPlainImage(viewport, Color{0.0f, 0.0f, 0.0f, 0.01f})->SetRaycastTarget(true);
    GameObject* content = GameObject::Create("Content", viewport->transform());
    RectTransform* contentRect = Rect(content);
    // The height is only a starting value of one screen; the strip has to be resized to fit the
    // sections put into it.
    TopAnchored(contentRect, 1920.0f);
    scroll->SetViewport(Rect(viewport));
    scroll->SetContent(contentRect);
    panel->scrollRect = scroll;
    panel->scrollContent = contentRect;
    // The strip is the scrolled content itself, so its height is what the view scrolls over.
    panel->arenaPanelContainer = contentRect;
    // Created after the scroll view so that, once active, it lies over the ladder and takes the
    // taps. It starts inactive, or it would block scrolling from the beginning.
    GameObject* overlay = Stretched("ExpandedOverlay", s);
    build::AddPlainImage(overlay, Color{0.0f, 0.0f, 0.0f, 0.01f})->SetRaycastTarget(true);
    Tappable(overlay, build::Bound<CareerUIPanel, &CareerUIPanel::OnOverlayClick>(panel));
    panel->expandedClickContainer = overlay;
    overlay->SetActive(false);
    // Above the overlay: the overlay covers the ladder but not the expanded columns.
    GameObject* columns = GameObject::Create("Unlocks", s);
    RectTransform* columnsRect = Rect(columns);
    columnsRect->SetRect({0.0f, 0.0f}, {0.33f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    panel->arenaUnlocksContainer = columnsRect;

    // Created last, so the close button stays above the overlay and can still be tapped while the
    // overlay is active.
    GameObject* close = Box("CloseButton", s, {400.0f, 110.0f}, {0.0f, -880.0f}, kButton);
    AddLabel(close->transform(), "Caption", "CLOSE", {400.0f, 110.0f}, {}, 44.0f);
    Tappable(close, build::Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
}

}  // namespace

// Connects the keys to their builders. The prefab fields hold only keys, so this has to run before
// any of these templates is requested.
void RegisterCareerTemplates() {
    using engine::Templates;
    Templates::Register(kCareerMenuTemplate, BuildCareerMenu);
    Templates::Register(kSection, BuildSection);
    Templates::Register(kReward, BuildReward);
    Templates::Register(kBanner, BuildBanner);
    Templates::Register(kBackground, BuildBackground);
    Templates::Register(kColumn, BuildColumn);
    // A builder takes just the root object, so the lambdas fix the size and the name option for
    // the two item variants.
    Templates::Register(kItem, [](GameObject& r) { BuildItem(r, 150.0f, false); });
    Templates::Register(kItemLarge, [](GameObject& r) { BuildItem(r, 300.0f, true); });
}

void BuildCareerPanel(MainMenuUIContainer& container, engine::Transform* panels) {
    container.careerMenu = build::PanelFrom(kCareerMenuTemplate, panels);
}

}  // namespace scenes
