/*
 * Builds the bag and reward screens in code: bag cells and their panel, the unlock popup, the
 * rewards reveal with its slots and cards, and the 3D bag models. RegisterEconomyTemplates files
 * the builders under string keys, and panels carry those keys to name the cells and slots they
 * use. The bags panel also instantiates a bag cell while being built, so registration has to be
 * complete before panels are created. BuildEconomyStage then fills gaps in the prefab registry and
 * creates the 3D stage. One static set of bag references, shared by pointer, links bag ids to
 * model keys.
 */
#include "scenes/EconomyTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/localization/LocalizedText.h"
#include "frame/ui/BagUIRefs.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "frame/ui/rewards/BagCardUI.h"
#include "frame/ui/rewards/CharacterCardUI.h"
#include "frame/ui/rewards/CurrencyCardUI.h"
#include "frame/ui/rewards/GearCardUI.h"
#include "menus/economy/BagRewardsPopupItemContainer.h"
#include "menus/economy/BagRewardsPopupUIPanel.h"
#include "menus/economy/BagUnlockAnimationController.h"
#include "menus/economy/BagUnlockPopupUIPanel.h"
#include "menus/economy/FtueTapBag.h"
#include "menus/economy/MainMenuBag.h"
#include "menus/economy/MainMenuBagsUIPanel.h"
#include "menus/economy/MainMenuFreeBag.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/EconomyWidgets.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace scenes {
namespace {

using build::AddLabel;
using build::Node;
using build::Stretched;

// These keys are what the panels and the registry store in place of objects, so a key has to be
// registered in RegisterEconomyTemplates before anything is created from it.
constexpr const char* kBagCell = "menu/BagCell";
constexpr const char* kFreeBagCell = "menu/FreeBagCell";
constexpr const char* kLargeRewardSlot = "menu/RewardSlotLarge";
constexpr const char* kSmallRewardSlot = "menu/RewardSlotSmall";
constexpr const char* kCurrencyCard = "menu/Card/Currency";
constexpr const char* kCharacterCard = "menu/Card/Character";
constexpr const char* kGearCard = "menu/Card/Gear";
constexpr const char* kBagCard = "menu/Card/Bag";
// Joined with a bag's id to form the model's key, for example "menu/Bag3D/bag_rare".
// ShippedBagRefs and RegisterEconomyTemplates both build the key this way and have to stay in
// step.
constexpr const char* kBagModelPrefix = "menu/Bag3D/";

const Color kCell{0.12f, 0.16f, 0.34f, 0.96f};
const Color kCellEmpty{0.08f, 0.1f, 0.22f, 0.9f};
const Color kClaim{0.2f, 0.75f, 0.3f, 1.0f};
const Color kUnlocking{0.95f, 0.65f, 0.15f, 1.0f};
const Color kButton{0.16f, 0.45f, 0.9f, 1.0f};
const Color kAd{0.75f, 0.3f, 0.85f, 1.0f};
const Color kPopup{0.1f, 0.13f, 0.3f, 1.0f};
const Color kCard{0.2f, 0.26f, 0.52f, 1.0f};
// The reveal takes the colour from here but sets its own alpha.
const Color kDim{0.0f, 0.0f, 0.05f, 0.85f};

// Ties together the two names a bag can be looked up by and the colour its 3D model is built in.
struct BagArt {
    const char* id;
    const char* model;
    Color color;
};
// Both the references and the model templates are made by looping over this table, so a new entry
// gets both. The default bag id in ShippedBagRefs names an entry here and has to keep matching
// one.
const BagArt kBags[] = {
    {"bag_common", "Bag_Model_Common", {0.55f, 0.6f, 0.65f, 1.0f}},
    {"bag_rare", "Bag_Model_Rare", {0.25f, 0.5f, 0.95f, 1.0f}},
    {"bag_epic", "Bag_Model_Epic", {0.65f, 0.3f, 0.9f, 1.0f}},
};

}  // namespace

// Widgets shared with the other economy screens' templates (EconomyWidgets.h).
namespace economy_ui {

using build::AddLabel;
using build::Node;
using build::Stretched;

// The backdrop is not a raycast target, so it does not catch taps itself; buttons placed on it
// bring their own images for that.
GameObject* Panel(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 position,
                  Color color) {
    GameObject* go = Node(name, parent, size, position);
    AddImage(go, color)->SetRaycastTarget(false);
    return go;
}

// Adds a new Button each time it is called, so it is meant for objects that have none yet. The
// button is returned for panels that need to keep hold of it.
engine::Button* Tappable(GameObject* go, engine::Image* graphic, std::function<void()> click) {
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(graphic);
    button->onClick.AddPersistentListener(std::move(click));
    return button;
}

// Gives the look of a button but no Button component, so the caller chooses how clicks are bound,
// with Tappable or by adding the component itself. The caption is the first child, which the debug
// panel's row relies on to find its label.
GameObject* CaptionButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                          Vector2 size, Vector2 position, Color color, float fontSize) {
    GameObject* go = Node(name, parent, size, position);
    AddImage(go, color, "ui/button");
    AddLabel(go->transform(), "Caption", caption, size, {}, fontSize);
    return go;
}

// An amount beside its currency's icon.
CurrencyAndIconUI* CurrencyRow(GameObject* row, float fontSize) {
    auto* ui = row->AddComponent<CurrencyAndIconUI>();
    // The parts are placed from this size, so the row needs an explicit size before the call; a
    // stretched row with a zero size would give the labels a negative width. For a 160 by 60 row
    // with font size 32, the icon is 38.4 square at x -57.6, and the label is 115.2 wide, shifted
    // right by 22.4.
    const Vector2 size = Rect(row)->sizeDelta();
    const auto iconRow = [&](const char* name, const char* sprite, engine::Ref<engine::GameObject>& container,
                             engine::Ref<engine::Label>& label) {
        GameObject* go = Stretched(name, row->transform());
        GameObject* icon = Node("Icon", go->transform(), {fontSize * 1.2f, fontSize * 1.2f},
                                {-size.x / 2.0f + fontSize * 0.7f, 0.0f});
        AddImage(icon, Color::White(), sprite)->SetRaycastTarget(false);
        label = AddLabel(go->transform(), "Value", "", {size.x - fontSize * 1.4f, size.y},
                         {fontSize * 0.7f, 0.0f}, fontSize);
        // The container and label are references to the component's own fields, so the lambda
        // wires the component as it builds. Each variant starts hidden, which leaves a new row
        // blank until one is switched on.
        container = go;
        go->SetActive(false);
    };
    iconRow("Coins", "icon_gold_small", ui->coinsCostContainer, ui->textCoinsCost);
    iconRow("Gems", "icon_gems_small", ui->gemsCostContainer, ui->textGemsCost);
    iconRow("Ticket", "icon_ticket_small", ui->ticketCostContainer, ui->textTicketCost);
    // The plain text variant has no icon and takes the full row size.
    GameObject* text = Stretched("Text", row->transform());
    ui->textCost = AddLabel(text->transform(), "Value", "", size, {}, fontSize);
    // Texts by id ("BAG_CLAIM", the ad button's) go through it.
    ui->textCost.Get()->gameObject()->AddComponent<LocalizedText>();
    ui->textCostContainer = text;
    text->SetActive(false);
    GameObject* loader = Stretched("Loader", row->transform());
    ui->loaderContainer = loader;
    ui->loaderSpinner = Node("Spinner", loader->transform(), {40.0f, 40.0f})->transform();
    loader->SetActive(false);
    return ui;
}

}  // namespace economy_ui

namespace {

using namespace economy_ui;

// ---- Bag cells ----

// The bag's picture and name, as each look of a cell shows them.
void BagFace(engine::Transform* parent, MainMenuBag* cell, float y) {
    // Called once for each of the three looks that show a bag, so the cell ends up with three
    // icons and three name labels, in the order unlock, unlocking, claim. The name hangs 95 below
    // the icon's centre: with y 60 the icon ends at -5 and the name box starts at -10.
    GameObject* icon = Node("BagIcon", parent, {130.0f, 130.0f}, {0.0f, y});
    cell->bagIcons.emplace_back(AddImage(icon, Color::White(), nullptr));
    icon->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::Label* name = AddLabel(parent, "Name", "", {180.0f, 50.0f}, {0.0f, y - 95.0f}, 30.0f);
    cell->nameLabels.emplace_back(name);
}

void BuildBagCell(GameObject& root) {
    Rect(&root)->SetSizeDelta({190.0f, 390.0f});
    auto* cell = root.AddComponent<MainMenuBag>();
    engine::Image* background = AddImage(&root, kCell, "ui/button");
    // The whole cell is one button. The claim picture that later covers it is not a raycast
    // target, so a tap on it still reaches this one.
    Tappable(&root, background, Bound<MainMenuBag, &MainMenuBag::OnClick>(cell));

    GameObject* empty = Stretched("Empty", root.transform());
    AddLabel(empty->transform(), "Caption", "EMPTY\nSLOT", {170.0f, 120.0f}, {}, 32.0f)
        ->SetColor(Color{0.6f, 0.65f, 0.8f, 1.0f});
    cell->emptyContainer = empty;

    GameObject* unlock = Stretched("Unlock", root.transform());
    BagFace(unlock->transform(), cell, 60.0f);
    engine::Label* duration =
        AddLabel(unlock->transform(), "UnlockDuration", "", {180.0f, 50.0f}, {0.0f, -110.0f}, 32.0f);
    cell->unlockDuration = duration;
    cell->unlockContainer = unlock;

    GameObject* unlocking = Stretched("Unlocking", root.transform());
    BagFace(unlocking->transform(), cell, 80.0f);
    engine::Label* timer =
        AddLabel(unlocking->transform(), "Timer", "", {180.0f, 50.0f}, {0.0f, -65.0f}, 32.0f);
    timer->SetColor(kUnlocking);
    cell->unlockingTimer = timer;
    // A separate button inside the cell: its image stays a raycast target, so a tap here runs
    // OnUnlockNowClick rather than the cell's OnClick.
    GameObject* finish = Node("FinishNow", unlocking->transform(), {170.0f, 70.0f}, {0.0f, -140.0f});
    engine::Image* finishImage = AddImage(finish, kClaim, "ui/button");
    Tappable(finish, finishImage, Bound<MainMenuBag, &MainMenuBag::OnUnlockNowClick>(cell));
    GameObject* cost = Node("Cost", finish->transform(), {160.0f, 60.0f});
    cell->cost = CurrencyRow(cost, 32.0f);
    cell->unlockingContainer = unlocking;

    GameObject* claim = Stretched("Claim", root.transform());
    AddImage(claim, kClaim, "ui/button")->SetRaycastTarget(false);
    BagFace(claim->transform(), cell, 60.0f);
    AddLabel(claim->transform(), "Caption", "OPEN!", {180.0f, 60.0f}, {0.0f, -120.0f}, 40.0f);
    cell->claimContainer = claim;

    // The two tags sit at the same place near the top edge, covering y 148 to 192 of a cell that
    // ends at 195, so they are alternatives rather than a pair.
    GameObject* slotTag = Panel("SlotTag", root.transform(), {150.0f, 44.0f}, {0.0f, 170.0f}, kButton);
    AddLabel(slotTag->transform(), "Caption", "START", {150.0f, 44.0f}, {}, 26.0f);
    cell->slotTagElement = slotTag;
    GameObject* adTag = Panel("AdTag", root.transform(), {150.0f, 44.0f}, {0.0f, 170.0f}, kAd);
    AddLabel(adTag->transform(), "Caption", "AD SKIP", {150.0f, 44.0f}, {}, 26.0f);
    cell->skipWithAdTagElement = adTag;

    // A fresh cell shows its background and nothing else until a look is switched on.
    for (GameObject* look : {empty, unlock, unlocking, claim, slotTag, adTag}) look->SetActive(false);
    // The two time labels are switched off on their own as well, so turning on their container is
    // not enough to show them.
    duration->gameObject()->SetActive(false);
    timer->gameObject()->SetActive(false);
}

void BuildFreeBagCell(GameObject& root) {
    Rect(&root)->SetSizeDelta({190.0f, 390.0f});
    auto* cell = root.AddComponent<MainMenuFreeBag>();
    engine::Image* background = AddImage(&root, kCellEmpty, "ui/button");
    Tappable(&root, background, Bound<MainMenuFreeBag, &MainMenuFreeBag::OnClick>(cell));
    // The name "Title" is used again at the end of this builder to find the label, so renaming it
    // means changing both places.
    AddLabel(root.transform(), "Title", "FREE BAG", {180.0f, 50.0f}, {0.0f, 150.0f}, 32.0f);
    cell->countLabel = AddLabel(root.transform(), "Count", "", {180.0f, 50.0f}, {0.0f, 105.0f}, 28.0f);

    GameObject* empty = Stretched("Empty", root.transform());
    AddLabel(empty->transform(), "Next", "NEXT IN", {180.0f, 40.0f}, {0.0f, -20.0f}, 26.0f);
    cell->timerNoBagAvailableTextRef =
        AddLabel(empty->transform(), "Timer", "", {180.0f, 50.0f}, {0.0f, -65.0f}, 32.0f);
    cell->emptyContainer = empty;

    GameObject* one = Stretched("ClaimOne", root.transform());
    AddImage(one, kClaim, "ui/button")->SetRaycastTarget(false);
    AddLabel(one->transform(), "Caption", "CLAIM!", {180.0f, 60.0f}, {0.0f, 0.0f}, 40.0f);
    cell->timerOneBagAvailableTextRef =
        AddLabel(one->transform(), "Timer", "", {180.0f, 50.0f}, {0.0f, -120.0f}, 30.0f);
    cell->claimOneContainer = one;

    GameObject* both = Stretched("ClaimBoth", root.transform());
    AddImage(both, kClaim, "ui/button")->SetRaycastTarget(false);
    AddLabel(both->transform(), "Caption", "CLAIM!", {180.0f, 60.0f}, {0.0f, 0.0f}, 40.0f);
    cell->claimBothContainer = both;
    // The title and count stay above the claim looks.
    root.transform()->Find("Title")->SetAsLastSibling();
    // Moved after the title, so the count ends up as the topmost child of the cell.
    cell->countLabel.Get()->transform()->SetAsLastSibling();
}

void BuildBagsPanel(GameObject& root) {
    root.SetName("BagsPanel");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<MainMenuBagsUIPanel>();
    panel->myPanelType = UIPanel::MainMenuBagsPanel;
    GameObject* row = GameObject::Create("Container", root.transform());
    RectTransform* rect = Rect(row);
    // Anchors and pivot are at the bottom centre, so the 250 below is the distance from the
    // parent's bottom edge to the row's lower edge, whatever the screen height.
    rect->SetAnchorMin({0.5f, 0.0f});
    rect->SetAnchorMax({0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetSizeDelta({1010.0f, 390.0f});
    rect->SetAnchoredPosition({0.0f, 250.0f});
    // Cells are 190 wide, so five of them with gaps of 14 take 5 * 190 + 4 * 14 = 1006 of the
    // row's 1010 units.
    build::PlaceSideBySide(row, 14.0f);
    auto* animation = row->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::TopBottom;
    panel->animations.emplace_back(animation);
    panel->container = row;
    panel->bagSlotsContainer = row->transform();
    // The panel gets keys for its cells; the row itself is left empty here.
    panel->bagPrefab = kBagCell;
    panel->freeBagPrefab = kFreeBagCell;
    // The first-bag tutorial's cell over the first slot; the tutorial overlay switches it on.
    GameObject* overlay = GameObject::Create("FtueBagOverlay", root.transform());
    // A rect of zero size at the bottom centre, so the cell's position below is measured from the
    // same point as the row's.
    Rect(overlay)->SetRect({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Going through the template rather than calling BuildBagCell also gives the cell its bag
    // references, which the registered wrapper adds. If the key yields nothing, the panel is left
    // without a tutorial cell.
    if (GameObject* cell = engine::Templates::Instantiate(kBagCell, overlay->transform())) {
        // The y of 445 is the middle of the row: its lower edge at 250 plus half of the 390
        // height.
        Rect(cell)->SetAnchoredPosition({-302.0f, 445.0f});
        panel->ftueBag = cell->GetComponent<MainMenuBag>();
        // The tap component and the panel point at the same cell, so both act on one bag.
        cell->AddComponent<FtueTapBag>()->ftueBagRef = panel->ftueBag;
    }
    overlay->SetActive(false);
}

// ---- Unlock popup ----

void BuildBagUnlockPopup(GameObject& root) {
    root.SetName("BagUnlockPopup");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<BagUnlockPopupUIPanel>();
    panel->myPanelType = UIPanel::BagUnlockPopup;
    panel->overlayOptions.showUIContainerOverlay = true;
    GameObject* card = Panel("Container", root.transform(), {900.0f, 1000.0f}, {0.0f, 0.0f}, kPopup);
    auto* animation = card->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = card;
    engine::Transform* c = card->transform();
    AddLabel(c, "Title", "UNLOCK BAG", {800.0f, 90.0f}, {0.0f, 420.0f}, 60.0f);
    GameObject* close =
        CaptionButton(c, "CloseButton", "X", {100.0f, 100.0f}, {390.0f, 440.0f}, kButton, 50.0f);
    Tappable(close, close->GetComponent<engine::Image>(),
             Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
    panel->unlockTimerText = AddLabel(c, "UnlockTimer", "", {800.0f, 80.0f}, {0.0f, 280.0f}, 46.0f);
    GameObject* notice = Panel("OneAtATime", c, {800.0f, 80.0f}, {0.0f, 180.0f}, kCellEmpty);
    AddLabel(notice->transform(), "Caption", "ANOTHER BAG IS UNLOCKING", {780.0f, 70.0f}, {}, 36.0f)
        ->SetColor(kUnlocking);
    panel->oneUnlockAtTheTime = notice;

    // The start and ad buttons share one place, and the claim button further down overlaps them
    // and the currency button. They stand for different states of a bag, which is why the panel
    // keeps each button in a field of its own.
    GameObject* start =
        CaptionButton(c, "StartUnlockButton", "START UNLOCK", {640.0f, 130.0f}, {0.0f, 40.0f}, kButton);
    panel->startUnlockButton =
        Tappable(start, start->GetComponent<engine::Image>(),
                 Bound<BagUnlockPopupUIPanel, &BagUnlockPopupUIPanel::StartUnlock>(panel));
    GameObject* skip = Node("SkipWithAdButton", c, {640.0f, 130.0f}, {0.0f, 40.0f});
    engine::Image* skipImage = AddImage(skip, kAd, "ui/button");
    AddLabel(skip->transform(), "Caption", "WATCH AD", {300.0f, 120.0f}, {-150.0f, 0.0f}, 44.0f);
    panel->skipWithAdReductionTextRef =
        AddLabel(skip->transform(), "Reduction", "", {300.0f, 120.0f}, {150.0f, 0.0f}, 40.0f);
    panel->skipWithAdsButton =
        Tappable(skip, skipImage,
                 Bound<BagUnlockPopupUIPanel, &BagUnlockPopupUIPanel::SkipBagTimerWithAd_UnityAction>(panel));
    GameObject* now = Node("UnlockWithCurrencyButton", c, {640.0f, 130.0f}, {0.0f, -130.0f});
    engine::Image* nowImage = AddImage(now, kClaim, "ui/button");
    AddLabel(now->transform(), "Caption", "OPEN NOW", {320.0f, 120.0f}, {-150.0f, 0.0f}, 44.0f);
    // The cost row is given an explicit size because CurrencyRow measures from it. With the row
    // centred at 170 and the caption at -150, the two lie side by side on the button.
    GameObject* cost = Node("Cost", now->transform(), {260.0f, 100.0f}, {170.0f, 0.0f});
    panel->costText = CurrencyRow(cost, 44.0f);
    panel->unlockWithCurrencyButton = Tappable(
        now, nowImage, Bound<BagUnlockPopupUIPanel, &BagUnlockPopupUIPanel::UnlockWithCurrency>(panel));
    GameObject* claim =
        CaptionButton(c, "ClaimButton", "OPEN!", {640.0f, 150.0f}, {0.0f, -60.0f}, kClaim, 56.0f);
    panel->claimButton = Tappable(claim, claim->GetComponent<engine::Image>(),
                                  Bound<BagUnlockPopupUIPanel, &BagUnlockPopupUIPanel::Claim>(panel));
}

// ---- Rewards reveal ----

void BuildRewardSlot(GameObject& root, bool large) {
    // The small size equals the cell size of the overview grid in BuildRewardsReveal, so the two
    // have to change together.
    const Vector2 size = large ? Vector2{500.0f, 650.0f} : Vector2{230.0f, 300.0f};
    Rect(&root)->SetSizeDelta(size);
    auto* slot = root.AddComponent<BagRewardsPopupItemContainer>();
    // The large slot stands alone on the screen, centred and raised by 60, while the small one is
    // given a size and no position.
    if (large) Rect(&root)->SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, size);
    GameObject* item = Stretched("Item", root.transform());
    slot->itemContainer = Rect(item);
    // Small slots stop here, so their rarity, name and amount labels stay unset, and code that
    // handles both sizes has to allow for that.
    if (!large) return;
    // The rarity and name lie below the slot: its lower edge is at -325, and their boxes start at
    // -340 and -400.
    slot->rarityName = AddLabel(root.transform(), "Rarity", "", {500.0f, 60.0f}, {0.0f, -370.0f}, 40.0f);
    slot->itemName = AddLabel(root.transform(), "Name", "", {500.0f, 60.0f}, {0.0f, -430.0f}, 44.0f);
    slot->amountLabel = AddLabel(root.transform(), "Amount", "", {200.0f, 70.0f}, {180.0f, 290.0f}, 52.0f);
}

// Builds the parts that all reward cards have in common. A card type fits if it has the content,
// title and amount fields assigned below; anything else about the card is its own matter.
template <class Card>
void BuildCard(GameObject& root) {
    // Makes sure the root has a rect before children are stretched to it. No size is set, so the
    // card depends on whatever places it for its dimensions.
    engine::RectTransform::Ensure(&root);
    auto* card = root.AddComponent<Card>();
    AddImage(&root, kCard, "ui/button")->SetRaycastTarget(false);
    GameObject* content = Stretched("Content", root.transform());
    card->contentContainer = content->transform();
    GameObject* titleContainer = GameObject::Create("TitleContainer", root.transform());
    RectTransform* rect = Rect(titleContainer);
    // Stretched along the card's lower edge: the width follows the card, while the pivot at the
    // bottom lets the 70 high strip grow upwards from the edge.
    rect->SetRect({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetSizeDelta({0.0f, 70.0f});
    card->titleContainer = titleContainer->transform();
    GameObject* title = Node("Title", titleContainer->transform(), {200.0f, 60.0f});
    // Centred anchors keep the title at a fixed 200 by 60, the size CurrencyRow reads two lines
    // on.
    Rect(title)->SetAnchorMin({0.5f, 0.5f});
    Rect(title)->SetAnchorMax({0.5f, 0.5f});
    card->title = CurrencyRow(title, 40.0f);
    GameObject* amount = Stretched("Amount", root.transform());
    card->amountContainer = amount;
    card->amountText = AddLabel(amount->transform(), "AmountText", "", {200.0f, 60.0f}, {}, 44.0f);
    // Hidden at first, so a card shows no amount unless it is switched on.
    amount->SetActive(false);
}

void BuildRewardsReveal(GameObject& root) {
    root.SetName("BagRewardsPopup");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<BagRewardsPopupUIPanel>();
    panel->myPanelType = UIPanel::BagRewardsPopup;
    GameObject* screen = Stretched("Container", root.transform());
    // The alpha of 0.35 replaces the 0.85 of kDim, so about two thirds of what lies behind still
    // shows through, which leaves room for the 3D bag.
    engine::Image* dim = build::AddPlainImage(screen, Color{kDim.r, kDim.g, kDim.b, 0.35f});
    // The whole screen is one button, so a tap goes to OnClick wherever it lands, unless something
    // in front catches it.
    Tappable(screen, dim, Bound<BagRewardsPopupUIPanel, &BagRewardsPopupUIPanel::OnClick>(panel));
    auto* animation = screen->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    panel->animations.emplace_back(animation);
    panel->container = screen;
    engine::Transform* s = screen->transform();

    GameObject* rewards = Stretched("Rewards", s);
    panel->rewardContainer = rewards->transform();

    GameObject* all = Stretched("AllRewards", s);
    auto* group = all->AddComponent<engine::CanvasGroup>();
    // Keeps the reward overview from catching taps, so they pass through to the screen button
    // behind it.
    group->SetBlocksRaycasts(false);
    panel->allRewardsCanvasGroup = group;
    AddLabel(all->transform(), "Title", "YOUR REWARDS", {900.0f, 100.0f}, {0.0f, 520.0f}, 70.0f);
    GameObject* grid = Node("Grid", all->transform(), {1000.0f, 700.0f}, {0.0f, 80.0f});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // Four columns take 4 * 230 + 3 * 20 = 980 of the 1000 width and two rows take 620 of the 700
    // height, so eight rewards fit inside the grid's rect.
    layout->SetCellSize({230.0f, 300.0f});
    layout->SetSpacing({20.0f, 20.0f});
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    panel->allRewardsContainer = grid->transform();

    GameObject* count = Node("RewardCount", s, {150.0f, 150.0f}, {330.0f, 420.0f});
    // The badge is not a raycast target, so a tap on it still counts as a tap on the screen.
    AddImage(count, kUnlocking, "ui/circle")->SetRaycastTarget(false);
    panel->rewardCountText = AddLabel(count->transform(), "Count", "", {150.0f, 150.0f}, {}, 70.0f);
    panel->rewardCount = count->transform();
    GameObject* open = Node("TapToOpen", s, {800.0f, 100.0f}, {0.0f, -520.0f});
    AddLabel(open->transform(), "Caption", "TAP TO OPEN", {800.0f, 100.0f}, {}, 64.0f);
    panel->tapToOpen = open->transform();
    GameObject* cont = Node("TapToContinue", s, {800.0f, 100.0f}, {0.0f, -640.0f});
    AddLabel(cont->transform(), "Caption", "TAP TO CONTINUE", {800.0f, 100.0f}, {}, 56.0f);
    panel->tapToContinue = cont->transform();
    GameObject* next = Panel("NextBag", s, {220.0f, 220.0f}, {-380.0f, 560.0f}, kCellEmpty);
    AddLabel(next->transform(), "Caption", "NEXT", {200.0f, 50.0f}, {0.0f, -85.0f}, 34.0f);
    GameObject* nextImage = Node("Image", next->transform(), {140.0f, 140.0f}, {0.0f, 15.0f});
    panel->nextBagImage = AddImage(nextImage, Color::White(), nullptr);
    panel->nextBagContainer = next->transform();
    // Of the parts built here, the next-bag preview alone starts hidden; the count and both
    // captions are left on.
    next->SetActive(false);
    panel->largeItemPrefab = kLargeRewardSlot;
    panel->smallItemPrefab = kSmallRewardSlot;
}

// ---- 3D bags ----

std::shared_ptr<const engine::AnimatorController> BagController() {
    // Made on the first call and then shared by all bag models. It is held as const, since a
    // change would reach each model that uses it.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Bag");
        // The trigger names are the constants of the component that drives the stage, so the names
        // used here and there cannot drift apart.
        c->AddTrigger(BagUnlockAnimationController::openTrigger)
            .AddTrigger(BagUnlockAnimationController::pushItemTrigger)
            .AddTrigger(BagUnlockAnimationController::doneTrigger);
        c->AddState({"Entrance", 0.5f}).AddState({"Idle", 1.0f, 1.0f, true}).AddState({"Open", 0.5f});
        c->AddState({"PushItem", 0.4f}).AddState({"Opened", 1.0f, 1.0f, true});
        // The one transition without a trigger: the entrance passes into Idle by itself, while the
        // others wait for a trigger.
        c->AddTransition({"Entrance", "Idle", {}, true, 1.0f});
        c->AddTransition({"Idle",
                          "Open",
                          {{engine::AnimatorConditionMode::If, BagUnlockAnimationController::openTrigger}}});
        c->AddTransition(
            {"Open",
             "PushItem",
             {{engine::AnimatorConditionMode::If, BagUnlockAnimationController::pushItemTrigger}}});
        // PushItem leads back to itself, so each further trigger replays the push. Three items,
        // for example, run Open, PushItem, PushItem, PushItem.
        c->AddTransition(
            {"PushItem",
             "PushItem",
             {{engine::AnimatorConditionMode::If, BagUnlockAnimationController::pushItemTrigger}}});
        // Allows the bag to finish straight from Open, when no item was pushed. Together with the
        // next transition, it means the done trigger works from either state.
        c->AddTransition({"Open",
                          "Opened",
                          {{engine::AnimatorConditionMode::If, BagUnlockAnimationController::doneTrigger}}});
        c->AddTransition({"PushItem",
                          "Opened",
                          {{engine::AnimatorConditionMode::If, BagUnlockAnimationController::doneTrigger}}});
        // No transition leaves Opened, so the graph has no way back to the entrance once a bag is
        // finished.
        c->SetDefaultState("Entrance");
        return c;
    }();
    return controller;
}

void Primitive(const char* name, engine::Transform* parent, engine::PrimitiveType mesh, Vector3 position,
               Vector3 scale, Color color) {
    GameObject* part = GameObject::Create(name, parent);
    part->transform()->SetLocalPosition(position);
    part->transform()->SetLocalScale(scale);
    part->AddComponent<engine::MeshFilter>(mesh);
    // Each part gets a material of its own, because it is set as a shared material and colouring a
    // common one would recolour the other parts too.
    auto material = std::make_shared<engine::Material>("Bag");
    material->SetColor(color);
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// The animator sits on a Model child with the parts beneath it, which leaves the root's own
// transform to whoever places the bag.
void BuildBagModel(GameObject& root, Color color) {
    GameObject* model = GameObject::Create("Model", root.transform());
    model->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(BagController());
    Primitive("Body", model->transform(), engine::PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, {0.8f, 0.6f, 0.5f},
              color);
    // The lid is centred at 0.36 and 0.12 high, so its underside is at 0.30, exactly the top of
    // the 0.6 high body. Its colour is the bag's at 70 percent: the blue of 0.95 in bag_rare
    // becomes 0.665.
    Primitive("Lid", model->transform(), engine::PrimitiveType::Cube, {0.0f, 0.36f, 0.0f},
              {0.85f, 0.12f, 0.55f}, Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1.0f});
    // At z 0.27 the clasp lies just beyond the body's face at 0.25, so part of the sphere stands
    // out from it.
    Primitive("Clasp", model->transform(), engine::PrimitiveType::Sphere, {0.0f, 0.2f, 0.27f},
              {0.12f, 0.12f, 0.12f}, Color{1.0f, 0.85f, 0.3f, 1.0f});
}

}  // namespace

// Gives the one set of bag references that cells, reveal and stage share. It is a function-local
// static, so it is built on first use and pointers to it stay valid while the program runs
// normally.
const BagUIRefs& ShippedBagRefs() {
    static const BagUIRefs refs = [] {
        BagUIRefs r;
        for (const BagArt& bag : kBags) {
            // Each bag is entered twice, under its id and under its model name, with the same
            // template key: "bag_rare" and "Bag_Model_Rare" both lead to "menu/Bag3D/bag_rare".
            // Only the id entry carries the button sprite.
            r.itemRefs.push_back(
                {bag.id, std::string(kBagModelPrefix) + bag.id, engine::Sprite{"ui/button", 128.0f, 128.0f}});
            r.itemRefs.push_back({bag.model, std::string(kBagModelPrefix) + bag.id, engine::Sprite{}});
        }
        r.defaultBagId = "bag_common";
        // Called once the list and the default id are complete, so whatever it does sees all six
        // entries.
        r.OnEnable();
        return r;
    }();
    return refs;
}

void RegisterEconomyTemplates() {
    using engine::Templates;
    Templates::Register(kBagsPanelTemplate, BuildBagsPanel);
    // The builder leaves the bag references unset, so this wrapper adds them; calling BuildBagCell
    // directly would give a cell without them. The rewards popup below is wrapped for the same
    // reason.
    Templates::Register(kBagCell, [](GameObject& r) {
        BuildBagCell(r);
        r.GetComponent<MainMenuBag>()->bagPrefabs = &ShippedBagRefs();
    });
    Templates::Register(kFreeBagCell, BuildFreeBagCell);
    Templates::Register(kBagUnlockPopupTemplate, BuildBagUnlockPopup);
    Templates::Register(kBagRewardsPopupTemplate, [](GameObject& r) {
        BuildRewardsReveal(r);
        r.GetComponent<BagRewardsPopupUIPanel>()->bagPrefabs = &ShippedBagRefs();
    });
    // One builder serves both slots, and the flag fixes the size and the extra labels.
    Templates::Register(kLargeRewardSlot, [](GameObject& r) { BuildRewardSlot(r, true); });
    Templates::Register(kSmallRewardSlot, [](GameObject& r) { BuildRewardSlot(r, false); });
    Templates::Register(kCurrencyCard, BuildCard<CurrencyCardUI>);
    Templates::Register(kCharacterCard, BuildCard<CharacterCardUI>);
    Templates::Register(kGearCard, BuildCard<GearCardUI>);
    Templates::Register(kBagCard, BuildCard<BagCardUI>);
    for (const BagArt& bag : kBags) {
        // Copied for the lambda, so each model template keeps the colour of its own bag.
        const Color color = bag.color;
        Templates::Register(std::string(kBagModelPrefix) + bag.id,
                            [color](GameObject& r) { BuildBagModel(r, color); });
    }
}

// Prepares what the economy screens need beyond their panels: default card keys in the prefab
// registry and the 3D stage. Without a registry the first part is skipped and the stage is still
// made.
void BuildEconomyStage(MainMenuUIContainer& container) {
    // The reward cards, unless the registry was given others.
    if (UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance()) {
        // Each field is checked on its own, so a registry that was given some cards keeps them and
        // gets defaults for the rest.
        if (registry->currencyCard.empty()) registry->currencyCard = kCurrencyCard;
        if (registry->characterCard.empty()) registry->characterCard = kCharacterCard;
        // The variant with a level falls back to the same card as the plain one, as the gear cards
        // below do. The bag references further down are copied, so the registry owns its set and
        // changes to it do not touch the static one.
        if (registry->characterWithLevelCard.empty()) registry->characterWithLevelCard = kCharacterCard;
        if (registry->gearCard.empty()) registry->gearCard = kGearCard;
        if (registry->gearWithLevelCard.empty()) registry->gearWithLevelCard = kGearCard;
        // The bag pictures other screens show (board rows, reward popups), unless given others.
        if (!registry->bagUIPrefabs) registry->bagUIPrefabs = std::make_shared<BagUIRefs>(ShippedBagRefs());
        if (registry->bagCard.empty()) registry->bagCard = kBagCard;
    }
    (void)container;
    // The 3D bag stage the reveal brings in.
    GameObject* stage = GameObject::Create("BagStage");
    auto* bags = stage->AddComponent<BagUnlockAnimationController>();
    GameObject* bagContainer = GameObject::Create("BagContainer", stage->transform());
    // A world position, set after parenting, so the container ends up at height 0.9 wherever the
    // stage stands.
    bagContainer->transform()->SetPosition({0.0f, 0.9f, 0.0f});
    bags->bagContainer = bagContainer;
    bags->lightsContainer = GameObject::Create("Lights", stage->transform());
    bags->cameraContainer = GameObject::Create("Camera", stage->transform());
    GameObject* shadow = GameObject::Create("Shadow", stage->transform());
    bags->shadowScaleContainer = shadow->transform();
    bags->introParticles = GameObject::Create("IntroParticles", stage->transform());
    bags->idleParticles = GameObject::Create("IdleParticles", stage->transform());
    bags->openParticles = GameObject::Create("OpenParticles", stage->transform());
    bags->bagPrefabs = &ShippedBagRefs();
    // Switched off until the stage is used. The names have to match those given to Create above,
    // because a name that is not found is passed over and its object would stay on; the shadow and
    // particle objects are left as they are.
    for (const char* off : {"Lights", "Camera", "BagContainer"})
        if (engine::Transform* t = stage->transform()->Find(off)) t->gameObject()->SetActive(false);
}

}  // namespace scenes
