/*
 * Builds the character menu's screens in code: the main loadout screen, the character carousel,
 * the gear list and the gear popup, plus the cards and tiles repeated inside them. Each screen
 * follows one pattern: the root carries the panel component, a child holds the visible content and
 * its animation, and the panel's fields point to both. Small helpers make buttons, stat rows,
 * scrollers and tutorial highlights. Repeated items are named by template key, so
 * RegisterCharacterMenuTemplates has to run before a screen is requested. Sibling order decides
 * what is drawn on top and receives a tap first, so the order of creation matters.
 */
#include "scenes/CharacterMenuTemplates.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "frame/ui/UIPanelAnimation.h"
#include "menus/economy/CharacterMenuCharacterPreviewCarousel.h"
#include "menus/economy/CharacterMenuCharacterPreviewCarouselItem.h"
#include "menus/economy/CharacterMenuCharacterUIPanel.h"
#include "menus/economy/CharacterMenuCharacterUIPanelPopups.h"
#include "menus/economy/CharacterMenuGearItemUI.h"
#include "menus/economy/CharacterMenuGearPopupUIPanel.h"
#include "menus/economy/CharacterMenuGearRarityTag.h"
#include "menus/economy/CharacterMenuGearUIPanel.h"
#include "menus/economy/CharacterMenuMainScreenStats.h"
#include "menus/economy/CharacterMenuMainScreenStatsRow.h"
#include "menus/economy/CharacterMenuMainScreenUIPanel.h"
#include "menus/economy/CharacterMenuPortraitCarousel.h"
#include "menus/economy/CharacterMenuPortraitCarouselItem.h"
#include "menus/economy/EquipGearFtue.h"
#include "menus/economy/GenericItemAndStatsUI.h"
#include "menus/economy/LoadoutGearFtue.h"
#include "menus/economy/LoadoutPanelCharacterTile.h"
#include "menus/economy/LoadoutPanelGearTile.h"
#include "menus/economy/SelectGearFtue.h"
#include "menus/economy/SwipeController.h"
#include "menus/shell/NotificationDotsManager.h"
#include "scenes/CharacterPortraitTemplates.h"
#include "scenes/EconomyWidgets.h"
#include "scenes/SceneBuildHelpers.h"
#include "scenes/ShellTemplates.h"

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
using build::Stretched;
using economy_ui::Panel;

// The alpha of 0.92 lets a little of what is behind show through the screens, the loadout panel
// and the "coming soon" covers.
const Color kScreen{0.05f, 0.07f, 0.18f, 0.92f};
const Color kTile{0.14f, 0.2f, 0.45f, 1.0f};
const Color kFtue{1.0f, 0.85f, 0.2f, 0.35f};
const Color kBarBack{0.2f, 0.22f, 0.3f, 1.0f};
const Color kBarFill{0.3f, 0.8f, 0.4f, 1.0f};
const Color kUpgrade{0.2f, 0.75f, 0.3f, 1.0f};
const Color kEquip{0.16f, 0.45f, 0.9f, 1.0f};
const Color kHighlight{1.0f, 0.8f, 0.2f, 1.0f};
const Color kBubble{0.85f, 0.25f, 0.25f, 1.0f};

// Gives an object a tile-coloured image and makes it clickable. The image lands on the same object
// as the returned button, and the skin and celebration tiles rely on that to fetch it with
// GetComponent.
engine::Button* Tap(GameObject* go, std::function<void()> click) {
    return economy_ui::Tappable(go, AddImage(go, kTile), std::move(click));
}

// Makes a coloured button with a centred caption of the same size. The image is the button's
// target graphic, so it shows the pressed and disabled tints. Callers that need to switch the
// button later keep the returned pointer.
engine::Button* CaptionButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                              Vector2 size, Vector2 position, Color color, std::function<void()> click) {
    GameObject* go = Node(name, parent, size, position);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(AddImage(go, color));
    button->onClick.AddPersistentListener(std::move(click));
    AddLabel(go->transform(), "Caption", caption, size, {}, 40.0f);
    return button;
}

// Builds one stat line whose name is both the object's name and the text on screen, so renaming
// one changes the other. Positions follow from the width: at 900 the name is centred at -320, the
// bar is 480 wide and the value is centred at 390.
CharacterMenuMainScreenStatsRow* StatRow(engine::Transform* parent, const std::string& name, float y,
                                         float width) {
    GameObject* go = Node(name, parent, {width, 70.0f}, {0.0f, y});
    auto* row = go->AddComponent<CharacterMenuMainScreenStatsRow>();
    AddLabel(go->transform(), "Name", name, {260.0f, 60.0f}, {-width / 2.0f + 130.0f, 0.0f}, 36.0f);
    // The bar gives up 420 units to the name and value beside it, so the width passed in must be
    // well above that.
    GameObject* bar = Panel("Bar", go->transform(), {width - 420.0f, 30.0f}, {10.0f, 0.0f}, kBarBack);
    auto* slider = bar->AddComponent<engine::Slider>();
    GameObject* fill = Stretched("Fill", bar->transform());
    AddImage(fill, kBarFill)->SetRaycastTarget(false);
    slider->SetFillRect(RectTransform::Ensure(fill));
    // The slider serves as a progress bar: setting its value resizes the fill, and the player
    // cannot drag it.
    slider->SetInteractable(false);
    row->progress = slider;
    row->currentValue =
        AddLabel(go->transform(), "Value", "", {120.0f, 60.0f}, {width / 2.0f - 60.0f, 0.0f}, 40.0f);
    return row;
}

// Adds the three stat rows, 80 units apart, and optionally a total above them. Without the total,
// totalStats stays unset, as on the preview cards, so code that writes it has to allow for that.
CharacterMenuMainScreenStats* StatsBlock(GameObject* go, float width, bool withTotal) {
    auto* stats = go->AddComponent<CharacterMenuMainScreenStats>();
    if (withTotal) {
        AddLabel(go->transform(), "TotalCaption", "TOTAL", {300.0f, 60.0f}, {-140.0f, 130.0f}, 40.0f);
        stats->totalStats = AddLabel(go->transform(), "Total", "", {200.0f, 70.0f}, {120.0f, 130.0f}, 56.0f);
    }
    stats->power = StatRow(go->transform(), "POWER", 50.0f, width);
    stats->accuracy = StatRow(go->transform(), "ACCURACY", -30.0f, width);
    stats->curve = StatRow(go->transform(), "CURVE", -110.0f, width);
    return stats;
}

// The shards bubble over a screen.
CharacterMenuCharacterUIPanelPopups* ShortageBubbles(engine::Transform* parent, float y) {
    // Both bubbles take the same place and size, so showing both at once lets the coins bubble
    // cover the shards one. They are left active here, and the popups component holds their
    // transforms to control them.
    GameObject* popupsGo = Stretched("Popups", parent);
    auto* popups = popupsGo->AddComponent<CharacterMenuCharacterUIPanelPopups>();
    GameObject* shards =
        Panel("NotEnoughShards", popupsGo->transform(), {700.0f, 110.0f}, {-100.0f, y}, kBubble);
    popups->notEnoughShardsLabel = AddLabel(shards->transform(), "Text", "", {680.0f, 100.0f}, {}, 38.0f);
    popups->notEnoughShardsPopup = shards->transform();
    GameObject* coins =
        Panel("NotEnoughCoins", popupsGo->transform(), {700.0f, 110.0f}, {-100.0f, y}, kBubble);
    popups->notEnoughCoinsPopup = coins->transform();
    return popups;
}

// A see-through tutorial tap target; the tutorial binds its clicks itself.
engine::Button* FtueTap(GameObject* go) {
    // No listener is attached here. The gear popup adds one to the returned button, while the
    // other callers drop the result.
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(AddImage(go, kFtue));
    return button;
}

// The gear tutorial's highlights on the loadout: a tappable frame for the ball tile and one for the shoes.
LoadoutGearFtue* GearFtueHighlights(GameObject& parent, LoadoutPanelGearTile* ball,
                                    LoadoutPanelGearTile* shoes) {
    GameObject* root = Stretched("GearFtue", parent.transform());
    auto* ftue = root->AddComponent<LoadoutGearFtue>();
    // Makes one hidden highlight of 460 by 220, which leaves a margin of 10 around a gear tile of
    // 440 by 200. Its position is left at the default, because the tile to cover is passed on as a
    // position reference.
    const auto highlight = [&](const char* name) {
        GameObject* go = Node(name, root->transform(), {460.0f, 220.0f});
        FtueTap(go);
        AddLabel(go->transform(), "Caption", "TAP", {200.0f, 60.0f}, {0.0f, 80.0f}, 36.0f);
        go->SetActive(false);
        return go;
    };
    ftue->ballObject = highlight("BallHighlight");
    ftue->ballPositionReference = ball->transform();
    ftue->shoeObject = highlight("ShoeHighlight");
    ftue->shoePositionReference = shoes->transform();
    // The tiles are listed as ball, then shoes, the same order as the paired fields above.
    ftue->gearTiles = {ball, shoes};
    return ftue;
}

// The gear tutorial's highlight in the gear list: the pending item's name and icon in a tappable frame.
SelectGearFtue* GearListFtueHighlight(GameObject& screen) {
    GameObject* go = Node("GearFtueHighlight", screen.transform(), {320.0f, 320.0f});
    // The component sits on the screen and not on the highlight, so it stays on an active object
    // while the highlight is hidden.
    auto* ftue = screen.AddComponent<SelectGearFtue>();
    FtueTap(go);
    ftue->ftueItemRectTransform = RectTransform::Ensure(go);
    GameObject* icon = Node("Icon", go->transform(), {180.0f, 180.0f}, {0.0f, 30.0f});
    // The icon starts without a sprite and the title without text; both are kept as references
    // because they depend on the item being pointed out.
    ftue->iconRef = AddImage(icon, Color::White(), nullptr);
    ftue->titleRef = AddLabel(go->transform(), "Title", "", {300.0f, 60.0f}, {0.0f, -110.0f}, 32.0f);
    go->SetActive(false);
    return ftue;
}

// Builds the loadout screen: a drag area for the character on top, and below it the character
// tile, two gear tiles, two small tiles and the stats.
void BuildMainScreen(GameObject& root) {
    root.SetName("CharacterMenuMain");
    // Anchors at opposite corners with zero offsets make the root fill its parent at any
    // resolution.
    RectTransform::Ensure(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<CharacterMenuMainScreenUIPanel>();
    panel->myPanelType = UIPanel::CharacterMenu_Main;
    GameObject* screen = Stretched("Container", root.transform());
    auto* animation = screen->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    // The panel plays only the animations in this list, so adding the component to the container
    // is not enough by itself.
    panel->animations.emplace_back(animation);
    panel->container = screen;
    engine::Transform* s = screen->transform();

    // The 3D character stands above the loadout; a drag over it spins it.
    GameObject* turntable = Node("Turntable", s, {1080.0f, 900.0f}, {0.0f, 450.0f});
    // A fully transparent image is still a target for raycasts, and without one the drag area
    // would receive no touches.
    turntable->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    turntable->AddComponent<SwipeController>();

    // The loadout at the bottom.
    GameObject* loadout = Panel("Loadout", s, {1000.0f, 880.0f}, {0.0f, -380.0f}, kScreen);
    engine::Transform* l = loadout->transform();
    AddLabel(l, "Title", "LOADOUT", {600.0f, 70.0f}, {0.0f, 390.0f}, 52.0f);

    GameObject* character = Node("CharacterTile", l, {440.0f, 420.0f}, {-250.0f, 120.0f});
    auto* characterTile = character->AddComponent<LoadoutPanelCharacterTile>();
    Tap(character, Bound<LoadoutPanelCharacterTile, &LoadoutPanelCharacterTile::OnClick>(characterTile));
    characterTile->cardContainer =
        Node("Card", character->transform(), {360.0f, 320.0f}, {0.0f, 30.0f})->transform();
    characterTile->nameLabel =
        AddLabel(character->transform(), "Name", "", {420.0f, 60.0f}, {0.0f, -175.0f}, 36.0f);
    panel->characterTile = characterTile;

    // Makes the ball and shoe tiles, which differ in type and height only. At y 230 and 10 they
    // are 20 apart and together span 330 to -90, exactly the height of the character tile beside
    // them.
    const auto gearTile = [&](const std::string& name, LoadoutPanelGearTile::GearType type, float y) {
        GameObject* go = Node(name, l, {440.0f, 200.0f}, {250.0f, y});
        auto* tile = go->AddComponent<LoadoutPanelGearTile>();
        tile->gearType = type;
        Tap(go, Bound<LoadoutPanelGearTile, &LoadoutPanelGearTile::OnClick>(tile));
        // The card container comes before the label so that the name stays readable above whatever
        // card is put in.
        tile->cardContainer = Stretched("Card", go->transform())->transform();
        tile->nameLabel = AddLabel(go->transform(), "Name", "", {420.0f, 190.0f}, {}, 36.0f);
        return tile;
    };
    panel->ballTile = gearTile("BallTile", LoadoutPanelGearTile::GearType::Ball, 230.0f);
    panel->shoesTile = gearTile("ShoesTile", LoadoutPanelGearTile::GearType::Shoe, 10.0f);
    // Skin and celebration: fixed pictures beside the title; no screen of theirs exists yet.
    const auto screenTile = [&](const std::string& name, const std::string& caption, float x) {
        GameObject* go = Node(name, l, {200.0f, 70.0f}, {x, 390.0f});
        AddLabel(go->transform(), "Caption", caption, {190.0f, 60.0f}, {}, 28.0f);
        return go;
    };
    GameObject* skin = screenTile("SkinTile", "SKIN", -390.0f);
    auto* skinTile = skin->AddComponent<LoadoutPanelSkinTile>();
    // The handler is bound through the common base class, so both small tiles share one click
    // method. The picture field takes the image that Tap has just added.
    skinTile->skinImage = Tap(skin, Bound<LoadoutPanelScreenTile, &LoadoutPanelScreenTile::OnClick>(skinTile))
                              ->GetComponent<engine::Image>();
    panel->skinTile = skinTile;
    GameObject* celebration = screenTile("CelebrationTile", "CELEBRATION", 390.0f);
    auto* celebrationTile = celebration->AddComponent<LoadoutPanelCelebrationTile>();
    celebrationTile->celebrationImage =
        Tap(celebration, Bound<LoadoutPanelScreenTile, &LoadoutPanelScreenTile::OnClick>(celebrationTile))
            ->GetComponent<engine::Image>();
    panel->celebrationTile = celebrationTile;
    // Both gear tiles must exist by now, since the highlights read their transforms. Being created
    // after the tiles also puts the highlights above them, where they can take the tap.
    panel->loadoutGearFtue = GearFtueHighlights(*loadout, panel->ballTile.Get(), panel->shoesTile.Get());

    GameObject* stats = Node("Stats", l, {900.0f, 320.0f}, {0.0f, -250.0f});
    panel->stats = StatsBlock(stats, 900.0f, true);
}

// Builds one character card for the carousel. Two alternative faces, "coming soon" and the default
// one, fill the same area, and the card component holds both so it can switch between them.
void BuildPreviewCard(GameObject& root) {
    root.SetName("CharacterPreviewCard");
    RectTransform::Ensure(&root)->SetSizeDelta({860.0f, 1300.0f});
    auto* element = root.AddComponent<engine::LayoutElement>();
    // The carousel's layout group sets child widths from these values, so the size set above is
    // not enough by itself. The 860 must also match itemWidth in BuildCharacterPanel.
    element->SetMinWidth(860.0f);
    element->SetPreferredWidth(860.0f);
    auto* card = root.AddComponent<CharacterMenuCharacterPreviewCarouselItem>();
    engine::Transform* r = root.transform();

    // It is 20 units larger than the card and created first, so only a border of 10 shows around
    // the card's face.
    GameObject* highlight = Panel("SelectedHighlight", r, {880.0f, 1320.0f}, {}, kHighlight);
    highlight->SetActive(false);
    card->selectedHighlight = highlight;

    // The default face is created later and is opaque, so this one can be seen only after the
    // default face has been hidden.
    GameObject* soon = Panel("ComingSoon", r, {860.0f, 1300.0f}, {}, kScreen);
    AddLabel(soon->transform(), "Caption", "COMING SOON", {800.0f, 120.0f}, {}, 70.0f);
    soon->SetActive(false);
    card->comingSoonContainer = soon;

    GameObject* main = Panel("Default", r, {860.0f, 1300.0f}, {}, kTile);
    card->defaultContainer = main;
    engine::Transform* m = main->transform();
    card->characterName = AddLabel(m, "Name", "", {800.0f, 90.0f}, {0.0f, 580.0f}, 72.0f);
    card->charUIContainer = Node("Art", m, {500.0f, 420.0f}, {0.0f, 320.0f})->transform();
    // Has the art's exact rectangle and follows it in order, so it dims whatever is placed in the
    // art container.
    GameObject* locked =
        Panel("LockedOverlay", m, {500.0f, 420.0f}, {0.0f, 320.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
    AddLabel(locked->transform(), "Caption", "LOCKED", {480.0f, 90.0f}, {}, 60.0f);
    locked->SetActive(false);
    card->characterPreviewLockedOverlay = locked;
    card->backstory = AddLabel(m, "Backstory", "", {800.0f, 90.0f}, {0.0f, 80.0f}, 28.0f);
    card->gender = AddLabel(m, "Gender", "", {200.0f, 60.0f}, {-300.0f, 10.0f}, 34.0f);
    card->age = AddLabel(m, "Age", "", {200.0f, 60.0f}, {-100.0f, 10.0f}, 34.0f);
    card->height = AddLabel(m, "Height", "", {200.0f, 60.0f}, {100.0f, 10.0f}, 34.0f);
    card->foot = AddLabel(m, "Foot", "", {200.0f, 60.0f}, {300.0f, 10.0f}, 34.0f);
    GameObject* stats = Node("Stats", m, {800.0f, 260.0f}, {0.0f, -190.0f});
    // Cards show no total, so this stats component has an unset totalStats.
    card->stats = StatsBlock(stats, 800.0f, false);
    card->levelLabel = AddLabel(m, "Level", "", {800.0f, 60.0f}, {0.0f, -360.0f}, 40.0f);

    card->upgradeButton =
        CaptionButton(m, "Upgrade", "UPGRADE", {360.0f, 130.0f}, {-200.0f, -520.0f}, kUpgrade,
                      Bound<CharacterMenuCharacterPreviewCarouselItem,
                            &CharacterMenuCharacterPreviewCarouselItem::UpgradeCharacter>(card));
    // The cost is a child of the button, so it moves and hides with it. The offset of -40 puts it
    // below the caption.
    card->upgradeGoldCost = AddLabel(card->upgradeButton.Get()->transform(), "GoldCost", "", {340.0f, 44.0f},
                                     {0.0f, -40.0f}, 32.0f);
    // Over the upgrade button while it cannot be used: says why on a tap.
    GameObject* overlay = Node("UpgradeOverlay", m, {360.0f, 130.0f}, {-200.0f, -520.0f});
    auto* overlayButton = overlay->AddComponent<engine::Button>();
    auto* overlayImage = AddImage(overlay, {0.0f, 0.0f, 0.0f, 0.45f});
    overlayButton->SetTargetGraphic(overlayImage);
    overlayButton->onClick.AddPersistentListener(
        Bound<CharacterMenuCharacterPreviewCarouselItem,
              &CharacterMenuCharacterPreviewCarouselItem::OnUpgradeOverlayClick>(card));
    card->upgradeOverlayButton = overlayButton;
    card->equipButton =
        CaptionButton(m, "Equip", "EQUIP", {360.0f, 130.0f}, {200.0f, -520.0f}, kEquip,
                      Bound<CharacterMenuCharacterPreviewCarouselItem,
                            &CharacterMenuCharacterPreviewCarouselItem::EquipCharacter>(card));
}

// A horizontal scroll view whose content lays its children out in a row and grows with them.
struct HorizontalScroller {
    // These are plain pointers into the object tree. The struct deletes nothing and is only a way
    // to return several parts at once.
    GameObject* view = nullptr;
    engine::ScrollRect* scroll = nullptr;
    GameObject* viewport = nullptr;
    RectTransform* content = nullptr;
};

// Makes the row used by both the character cards and the portraits. Its content has to be filled
// with children that state a width through a LayoutElement, because the layout group takes control
// of widths.
HorizontalScroller Scroller(const std::string& name, engine::Transform* parent, Vector2 size,
                            Vector2 position, float contentHeight, float spacing) {
    HorizontalScroller made;
    made.view = Node(name, parent, size, position);
    made.scroll = made.view->AddComponent<engine::ScrollRect>();
    made.scroll->SetHorizontal(true);
    made.scroll->SetVertical(false);
    made.viewport = Stretched("Viewport", made.view->transform());
    made.viewport->AddComponent<engine::RectMask2D>();
    // Almost transparent, but enough to catch a drag that starts in a gap between the children.
    AddImage(made.viewport, {0.0f, 0.0f, 0.0f, 0.01f});
    GameObject* content = Node("Content", made.viewport->transform(), {size.x, contentHeight});
    made.content = RectTransform::Ensure(content);
    // With anchors and pivot at the left middle, the content grows to the right as children are
    // added and its first child stays at the left edge.
    made.content->SetAnchorMin({0.0f, 0.5f});
    made.content->SetAnchorMax({0.0f, 0.5f});
    made.content->SetPivot({0.0f, 0.5f});
    auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(spacing);
    // Widths come from the children's layout values and are not stretched to fill spare room,
    // while heights are left as each child set them.
    layout->SetChildControlWidth(true);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildControlHeight(false);
    // Resizes the content to the sum of its children and gaps, which is what the view scrolls
    // over. Three cards of 860 with gaps of 40 give 2660. The initial width is therefore only a
    // placeholder until the first layout.
    content->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    made.scroll->SetViewport(RectTransform::Ensure(made.viewport));
    made.scroll->SetContent(made.content);
    return made;
}

// Builds one square portrait for the strip, with the same switch between a default and a "coming
// soon" face as on the cards. Here the latter is created second, so it covers the portrait when
// shown.
void BuildPortraitTile(GameObject& root) {
    RectTransform::Ensure(&root)->SetSizeDelta({140.0f, 140.0f});
    auto* element = root.AddComponent<engine::LayoutElement>();
    // As with the cards, the strip's layout group reads the width from here, so keep it equal to
    // the size above.
    element->SetMinWidth(140.0f);
    element->SetPreferredWidth(140.0f);
    auto* tile = root.AddComponent<CharacterMenuPortraitCarouselItem>();
    tile->button = Tap(
        &root, Bound<CharacterMenuPortraitCarouselItem, &CharacterMenuPortraitCarouselItem::OnClick>(tile));
    GameObject* shown = Stretched("Default", root.transform());
    tile->defaultContainer = shown;
    tile->portraitContainer = Stretched("Portrait", shown->transform())->transform();
    GameObject* soon = Panel("ComingSoon", root.transform(), {140.0f, 140.0f}, {}, kScreen);
    AddLabel(soon->transform(), "Caption", "SOON", {130.0f, 60.0f}, {}, 30.0f);
    soon->SetActive(false);
    tile->comingSoonContainer = soon;
    // Cleared when the cards settle on this character.
    tile->notificationDotUI = AddNotificationDot(
        root.transform(), NotificationTrigger::NewCharacter | NotificationTrigger::CharacterUpgrade);
    // The dot may be missing, so it is checked before its option is set.
    if (NotificationDotUI* dot = tile->notificationDotUI.Get()) dot->resetTriggerOnClick = true;
}

// The strip of portraits above the cards, which follows them while it is wider than its view.
CharacterMenuPortraitCarousel* PortraitStrip(engine::Transform* parent) {
    // Tiles of 140 with gaps of 20 make four portraits 620 wide, which fits into 700. Five need
    // 780, and from then on the strip can scroll.
    const HorizontalScroller view =
        Scroller("Portraits", parent, {700.0f, 170.0f}, {170.0f, 760.0f}, 150.0f, 20.0f);
    auto* strip = view.view->AddComponent<CharacterMenuPortraitCarousel>();
    // The container and contentRectTransform below are the same object, once as the parent for new
    // tiles and once as the rectangle to move.
    strip->container = view.content->transform();
    strip->itemPrefab = kCharacterPortraitTileTemplate;
    strip->scrollRect = view.scroll;
    strip->viewportRectTransform = RectTransform::Ensure(view.viewport);
    strip->contentRectTransform = view.content;
    return strip;
}

// Builds the screen for browsing characters: a strip of portraits at the top and large cards
// below. Both rows start empty and get the template key of the item they are to hold.
void BuildCharacterPanel(GameObject& root) {
    root.SetName("CharacterMenuCharacter");
    RectTransform::Ensure(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<CharacterMenuCharacterUIPanel>();
    panel->myPanelType = UIPanel::CharacterMenu_Character;
    GameObject* screen = Stretched("Container", root.transform());
    build::AddPlainImage(screen, kScreen);
    auto* animation = screen->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    panel->animations.emplace_back(animation);
    panel->container = screen;
    engine::Transform* s = screen->transform();

    const HorizontalScroller cards =
        Scroller("Carousel", s, {1080.0f, 1340.0f}, {0.0f, -40.0f}, 1300.0f, 40.0f);
    auto* carousel = cards.view->AddComponent<CharacterMenuCharacterPreviewCarousel>();
    carousel->scrollRect = cards.scroll;
    carousel->itemContainer = cards.content->transform();
    carousel->itemPrefab = kCharacterPreviewCardTemplate;
    // These two repeat numbers set elsewhere: the card's layout width and the spacing passed to
    // Scroller above. Together they give a step of 900 from one card to the next, so a mismatch
    // would make the carousel's positions drift further with each card.
    carousel->itemWidth = 860.0f;
    carousel->spacing = 40.0f;
    panel->characterCarousel = carousel;

    // Created after the carousel so that the bubbles appear over the cards.
    carousel->popups = ShortageBubbles(s, -350.0f);

    panel->portraitCarousel = PortraitStrip(s);

    CaptionButton(s, "Back", "BACK", {260.0f, 110.0f}, {-380.0f, 850.0f}, kEquip,
                  Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
}

// Builds one gear tile for the list. The equipped badge and the locked cover are both left active,
// so the item component has to set each of them when it is given its data.
void BuildGearItem(GameObject& root) {
    RectTransform::Ensure(&root)->SetSizeDelta({300.0f, 300.0f});
    auto* item = root.AddComponent<CharacterMenuGearItemUI>();
    Tap(&root, Bound<CharacterMenuGearItemUI, &CharacterMenuGearItemUI::OnClick>(item));
    item->nameLabel = AddLabel(root.transform(), "Name", "", {280.0f, 120.0f}, {0.0f, 40.0f}, 34.0f);
    item->levelLabel = AddLabel(root.transform(), "Level", "", {280.0f, 60.0f}, {0.0f, -60.0f}, 34.0f);
    GameObject* selected = Panel("Equipped", root.transform(), {200.0f, 50.0f}, {0.0f, -120.0f}, kUpgrade);
    AddLabel(selected->transform(), "Caption", "EQUIPPED", {200.0f, 50.0f}, {}, 30.0f);
    item->selectedContainer = selected;
    // Covers the full tile and comes last, so it dims the name, level and badge beneath it.
    GameObject* locked = Panel("Locked", root.transform(), {300.0f, 300.0f}, {}, {0.0f, 0.0f, 0.0f, 0.55f});
    AddLabel(locked->transform(), "Caption", "LOCKED", {280.0f, 60.0f}, {0.0f, 100.0f}, 34.0f);
    item->lockedContainer = locked;
}

// Builds the gear screen: a heading with a count, and a grid that scrolls vertically. The grid
// starts empty and the panel gets the key of the item template.
void BuildGearList(GameObject& root) {
    root.SetName("CharacterMenuGear");
    RectTransform::Ensure(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<CharacterMenuGearUIPanel>();
    panel->myPanelType = UIPanel::CharacterMenu_Gear;
    panel->gearItemPrefab = kGearItemTemplate;
    GameObject* screen = Stretched("Container", root.transform());
    build::AddPlainImage(screen, kScreen);
    auto* animation = screen->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    panel->animations.emplace_back(animation);
    panel->container = screen;
    engine::Transform* s = screen->transform();
    panel->typeLabel = AddLabel(s, "Type", "", {500.0f, 90.0f}, {0.0f, 760.0f}, 64.0f);
    panel->unlockedCount = AddLabel(s, "Count", "", {300.0f, 70.0f}, {0.0f, 680.0f}, 44.0f);

    GameObject* view = Node("List", s, {1000.0f, 1300.0f}, {0.0f, -40.0f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    GameObject* viewport = Stretched("Viewport", view->transform());
    viewport->AddComponent<engine::RectMask2D>();
    AddImage(viewport, {0.0f, 0.0f, 0.0f, 0.01f});
    GameObject* content = Node("Grid", viewport->transform(), {1000.0f, 1300.0f});
    RectTransform* contentRect = RectTransform::Ensure(content);
    // Anchors and pivot at the top centre make the grid grow downwards, so its first row stays at
    // the top of the view.
    contentRect->SetAnchorMin({0.5f, 1.0f});
    contentRect->SetAnchorMax({0.5f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    // Three cells of 300 and two gaps of 30 take 960 of the 1000 available. The cell size
    // overrides the size of the items, so it should match the one set in BuildGearItem.
    grid->SetCellSize({300.0f, 300.0f});
    grid->SetSpacing({30.0f, 30.0f});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    // The height follows the number of rows: seven items make three rows, which is 3 * 300 + 2 *
    // 30 = 960. Without the fitter the view would not know how far to scroll.
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(RectTransform::Ensure(viewport));
    scroll->SetContent(contentRect);
    panel->scrollRect = scroll;
    panel->gridContainer = content->transform();
    panel->grid = grid;
    // The highlight goes on the screen and not into the grid, where the layout would treat it as
    // another item and the mask would clip it.
    panel->selectGearFtue = GearListFtueHighlight(*screen);

    CaptionButton(s, "Back", "BACK", {260.0f, 110.0f}, {-380.0f, 850.0f}, kEquip,
                  Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
}

// The item details around a name label and a stats block: description, rarity tag, maximum level and card.
GenericItemAndStatsUI* ItemDetailsBlock(GameObject& body, engine::Label* name,
                                        CharacterMenuMainScreenStats* stats) {
    // The name label and stats block belong to the caller and are only referenced here, so both
    // must be created first. The rest is added to the same body.
    engine::Transform* b = body.transform();
    auto* block = body.AddComponent<GenericItemAndStatsUI>();
    block->itemNameLabel = name;
    block->stats = stats;
    block->itemDescriptionLabel = AddLabel(b, "Description", "", {800.0f, 50.0f}, {0.0f, -75.0f}, 30.0f);
    // Caption and value share this container, so both can be hidden in one step.
    GameObject* max = Node("MaxLevelText", b, {240.0f, 60.0f}, {-300.0f, -165.0f});
    AddLabel(max->transform(), "Caption", "MAX LV", {140.0f, 60.0f}, {-50.0f, 0.0f}, 30.0f);
    block->maxLevelLabelTextContainer = max;
    block->maxLevelLabelText = AddLabel(max->transform(), "Value", "", {100.0f, 60.0f}, {80.0f, 0.0f}, 34.0f);
    GameObject* tagRoot = Node("RarityTag", b, {260.0f, 60.0f}, {0.0f, -165.0f});
    auto* tag = tagRoot->AddComponent<CharacterMenuGearRarityTag>();
    const struct {
        const char* name;
        const char* rarity;
        Color color;
    } kFrames[] = {{"COMMON", "Rarity_Common_Gear", {0.55f, 0.55f, 0.6f, 1.0f}},
                   {"RARE", "Rarity_Rare_Gear", {0.2f, 0.5f, 0.95f, 1.0f}},
                   {"EPIC", "Rarity_Epic_Gear", {0.6f, 0.3f, 0.9f, 1.0f}},
                   {"LEGENDARY", "Rarity_Legendary_Gear", {0.95f, 0.6f, 0.15f, 1.0f}}};
    for (const auto& frame : kFrames) {
        GameObject* go = Panel(frame.name, tagRoot->transform(), {260.0f, 60.0f}, {}, frame.color);
        AddLabel(go->transform(), "Caption", frame.name, {250.0f, 60.0f}, {}, 32.0f);
        // Derives the character's rarity name from the gear's: "Rarity_Common_Gear" becomes
        // "Rarity_Common_Character". A new row must contain "Gear", because find would otherwise
        // return npos and replace would throw.
        const std::string character =
            std::string(frame.rarity).replace(std::string(frame.rarity).find("Gear"), 4, "Character");
        // One frame answers to both rarity names, so gear and characters share the same four
        // looks. All frames overlap and start hidden, which leaves it to the tag to show the one
        // that matches.
        tag->frames.push_back({{frame.rarity, character}, go});
        go->SetActive(false);
    }
    block->rarityTag = tag;
    block->cardUIContainer = Node("Card", b, {120.0f, 120.0f}, {330.0f, -165.0f})->transform();
    return block;
}

// Builds the details popup for one gear item with its stats, an upgrade and an equip button.
// Unlike the full screens, the visible body has a fixed size of 900 by 1100 in the middle of a
// root that fills the parent.
void BuildGearPopup(GameObject& root) {
    root.SetName("CharacterMenuGearPopup");
    RectTransform::Ensure(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<CharacterMenuGearPopupUIPanel>();
    panel->myPanelType = UIPanel::CharacterMenu_Gear_Popup;
    panel->overlayOptions.showUIContainerOverlay = true;
    GameObject* body = Panel("Container", root.transform(), {900.0f, 1100.0f}, {}, kTile);
    auto* animation = body->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = body;
    engine::Transform* b = body->transform();
    panel->nameLabel = AddLabel(b, "Name", "", {800.0f, 90.0f}, {0.0f, 460.0f}, 64.0f);
    panel->levelLabel = AddLabel(b, "Level", "", {800.0f, 60.0f}, {0.0f, 380.0f}, 44.0f);
    GameObject* stats = Node("Stats", b, {800.0f, 320.0f}, {0.0f, 120.0f});
    panel->stats = StatsBlock(stats, 800.0f, true);
    // Has to come after the two assignments above, since it takes the label and the stats block
    // out of the panel's fields.
    panel->itemAndStatsUI = ItemDetailsBlock(*body, panel->nameLabel.Get(), panel->stats.Get());
    // The caption sits where the upgrade button is, so the two are alternatives for the same spot.
    // It starts hidden.
    GameObject* max = Stretched("MaxLevel", b);
    AddLabel(max->transform(), "Caption", "MAX LEVEL", {400.0f, 80.0f}, {-200.0f, -300.0f}, 44.0f);
    max->SetActive(false);
    panel->maxLevelLabel = max;
    panel->upgradeButton = CaptionButton(
        b, "Upgrade", "UPGRADE", {360.0f, 130.0f}, {-200.0f, -300.0f}, kUpgrade,
        Bound<CharacterMenuGearPopupUIPanel, &CharacterMenuGearPopupUIPanel::UpgradeItem>(panel));
    panel->upgradeButtonCost = AddLabel(panel->upgradeButton.Get()->transform(), "GoldCost", "",
                                        {340.0f, 44.0f}, {0.0f, -40.0f}, 32.0f);
    // Same arrangement as on the character card: an equal rectangle above the upgrade button that
    // takes the tap and reports it to a handler of its own.
    GameObject* overlay = Node("UpgradeOverlay", b, {360.0f, 130.0f}, {-200.0f, -300.0f});
    auto* overlayButton = overlay->AddComponent<engine::Button>();
    overlayButton->SetTargetGraphic(AddImage(overlay, {0.0f, 0.0f, 0.0f, 0.45f}));
    overlayButton->onClick.AddPersistentListener(
        Bound<CharacterMenuGearPopupUIPanel, &CharacterMenuGearPopupUIPanel::OnUpgradeOverlayClick>(panel));
    panel->upgradeOvelayButton = overlayButton;
    panel->equipButton =
        CaptionButton(b, "Equip", "EQUIP", {360.0f, 130.0f}, {200.0f, -300.0f}, kEquip,
                      Bound<CharacterMenuGearPopupUIPanel, &CharacterMenuGearPopupUIPanel::EquipItem>(panel));
    CaptionButton(b, "Close", "CLOSE", {300.0f, 100.0f}, {0.0f, -470.0f}, kEquip,
                  Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
    // Added after the buttons and details, so a bubble is drawn over them.
    panel->popups = ShortageBubbles(b, -160.0f);
    // The gear tutorial's last step: a tap target over the equip button.
    GameObject* equipFtue = Node("EquipFtue", b, {380.0f, 150.0f}, {200.0f, -300.0f});
    auto* equipGearFtue = equipFtue->AddComponent<EquipGearFtue>();
    // The tutorial step works on the popup through this reference, so it has to be set before the
    // first tap.
    equipGearFtue->popupPanelRef = panel;
    FtueTap(equipFtue)->onClick.AddPersistentListener(
        Bound<EquipGearFtue, &EquipGearFtue::OnFtueEquipClicked>(equipGearFtue));
    // Unlike the other highlights, the component sits on the hidden object itself, so the panel's
    // reference is the way to reach and activate it.
    equipFtue->SetActive(false);
    panel->equipGearFtue = equipGearFtue;
}

}  // namespace

// Connects the template keys to their builders. The screens name their cards, tiles and gear items
// by key only, so all of these have to be registered before a screen starts to fill its lists.
void RegisterCharacterMenuTemplates() {
    engine::Templates::Register(kGearListTemplate, BuildGearList);
    engine::Templates::Register(kGearItemTemplate, BuildGearItem);
    engine::Templates::Register(kGearPopupTemplate, BuildGearPopup);
    engine::Templates::Register(kCharacterMenuMainTemplate, BuildMainScreen);
    engine::Templates::Register(kCharacterMenuCharacterTemplate, BuildCharacterPanel);
    engine::Templates::Register(kCharacterPreviewCardTemplate, BuildPreviewCard);
    engine::Templates::Register(kCharacterPortraitTileTemplate, BuildPortraitTile);
    // The portrait templates live in a module of their own and are registered from here, so one
    // call prepares the whole character menu.
    RegisterCharacterPortraitTemplates();
}

}  // namespace scenes
