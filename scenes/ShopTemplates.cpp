/*
 * Builds the shop's UI in code: the scrolling shop screen, its tabs and tiles, the purchase
 * confirmations and the popups for missing currency or videos. RegisterShopTemplates files the
 * builders under template names, and BuildShopScreen and BuildShopPopups create panels by those
 * names and store them in the MainMenuUIContainer, so registration comes first. Tabs, tiles and
 * fillers are passed on as names, which lets the shop panel create as many as it needs. The
 * builders set up structure and starting visibility; prices, titles and amounts are mostly left as
 * empty labels whose references go to the panel or tile component.
 */
#include "scenes/ShopTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/widgets/AnimateSpinner.h"
#include "menus/economy/ConfirmBagPurchaseUIPanel.h"
#include "menus/economy/ConfirmCoinPurchaseUIPanel.h"
#include "menus/economy/ConfirmSingleItemPurchaseUIPanel.h"
#include "menus/economy/GenericItemAndStatsUI.h"
#include "menus/economy/MainMenuNotEnoughCurrencyBuyUIPanel.h"
#include "menus/economy/MainMenuNotEnoughGemsBuyUIPanel.h"
#include "menus/economy/NotEnoughCurrencyPopup.h"
#include "menus/economy/ShopItemLayout.h"
#include "menus/economy/ShopUIPanel.h"
#include "menus/economy/ShopUIPanelLargeItem.h"
#include "menus/economy/ShopUIPanelTab.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/EconomyWidgets.h"
#include "scenes/MenuTemplates.h"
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
using namespace economy_ui;

constexpr const char* kTab = "menu/Shop/Tab";
constexpr const char* kTile = "menu/Shop/Tile";
constexpr const char* kLargeTile = "menu/Shop/LargeTile";
constexpr const char* kFiller = "menu/Shop/Filler";
constexpr const char* kTileLayout = "menu/Shop/TileLayout";
// Completed with a slot count from 1 to kCountLayouts, for example "menu/Shop/Layout3".
// Registration and BuildShopScreen both build the name this way and have to agree.
constexpr const char* kCountLayoutPrefix = "menu/Shop/Layout";
constexpr int kCountLayouts = 5;

const Color kTabColor{0.1f, 0.13f, 0.3f, 0.96f};
const Color kTileColor{0.18f, 0.24f, 0.5f, 1.0f};
const Color kLargeColor{0.32f, 0.18f, 0.5f, 1.0f};
const Color kBuy{0.2f, 0.75f, 0.3f, 1.0f};
const Color kTag{0.95f, 0.65f, 0.15f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
const Color kGems{0.4f, 0.85f, 1.0f, 1.0f};
const Color kPopup{0.1f, 0.13f, 0.3f, 1.0f};
const Color kClose{0.16f, 0.45f, 0.9f, 1.0f};
// Black at a little over half opacity, laid over a buy button to dim it.
const Color kOff{0.0f, 0.0f, 0.0f, 0.55f};

void Horizontal(GameObject* go, float spacing) {
    build::PlaceSideBySide(go, spacing);
}

// A row of card slots, one per bundle entry.
void BuildLayout(GameObject& root, int slots, Vector2 slot) {
    // Stretches to whatever container the layout is placed in, while the slots keep their fixed
    // size.
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* layout = root.AddComponent<ShopItemLayout>();
    Horizontal(&root, 16.0f);
    // Slots are stored in the order they are created, so containers[0] is the first in the row.
    // Five slots of 170 with gaps of 16 need 914, which fits the 960 wide layout area of a large
    // tile.
    for (int i = 0; i < slots; ++i)
        layout->containers.emplace_back(
            Node("Slot" + std::to_string(i), root.transform(), slot)->transform());
}

// Price, tag, cap and buy button, shared by both tile sizes.
void TileParts(ShopUIBaseItem* tile, engine::Transform* t, Vector2 size, float font) {
    // Everything is placed from the size passed in, which need not be the tile's real size. For
    // 320 by 500 the tag is centred at y 230, the cap at -100 and the buy button at -185; the 50
    // high tag thus rises 5 above the tile's edge.
    GameObject* tag = Panel("Tag", t, {size.x * 0.9f, 50.0f}, {0.0f, size.y / 2.0f - 20.0f}, kTag);
    tile->tagText = AddLabel(tag->transform(), "Text", "", {size.x * 0.9f, 50.0f}, {}, 26.0f);
    tile->tagContainer = tag;
    tag->SetActive(false);

    GameObject* cap = Node("PurchaseCap", t, {size.x - 20.0f, 44.0f}, {0.0f, -size.y / 2.0f + 150.0f});
    tile->purchaseCapText = AddLabel(cap->transform(), "Left", "", {size.x - 20.0f, 44.0f}, {}, 30.0f);
    // The "ONLY ONCE" text is a child of the cap and both start hidden, so both have to be
    // switched on before it can be seen.
    GameObject* single = Node("SinglePurchase", cap->transform(), {size.x - 20.0f, 44.0f});
    AddLabel(single->transform(), "Text", "ONLY ONCE", {size.x - 20.0f, 44.0f}, {}, 30.0f)->SetColor(kTag);
    tile->singlePurchaseText = single;
    tile->purchaseCapContainer = cap;
    cap->SetActive(false);
    single->SetActive(false);

    GameObject* buy = Node("BuyButton", t, {size.x - 40.0f, 100.0f}, {0.0f, -size.y / 2.0f + 65.0f});
    engine::Image* buyImage = AddImage(buy, kBuy, "ui/button");
    // Bound through the base class, so small and large tiles react to the buy button with the same
    // OnClick.
    tile->buyButton = Tappable(buy, buyImage, Bound<ShopUIBaseItem, &ShopUIBaseItem::OnClick>(tile));
    GameObject* cost = Node("Cost", buy->transform(), {size.x - 60.0f, 90.0f});
    tile->cost = CurrencyRow(cost, font);
    // Added after the cost row so that it dims the price as well. It ignores raycasts, so it
    // changes the look alone and taps still reach the button underneath.
    GameObject* overlay = Stretched("Overlay", buy->transform());
    AddImage(overlay, kOff, "ui/button")->SetRaycastTarget(false);
    tile->buyButtonOverlay = overlay;
    overlay->SetActive(false);
}

void BuildTile(GameObject& root) {
    const Vector2 size{320.0f, 500.0f};
    // The same 320 by 500 as the grid cell in BuildTab; the gems offer also counts on this width
    // when it puts three tiles in a row.
    Rect(&root)->SetSizeDelta(size);
    auto* tile = root.AddComponent<ShopUIBaseItem>();
    AddImage(&root, kTileColor, "ui/button")->SetRaycastTarget(false);
    GameObject* layout = Node("Layout", root.transform(), {280.0f, 260.0f}, {0.0f, 45.0f});
    // Left empty: this is where a layout template with the card slots goes. The one-slot layout,
    // 240 by 250, fits into its 280 by 260.
    tile->layoutContainer = layout->transform();
    TileParts(tile, root.transform(), size, 40.0f);
}

void BuildLargeTile(GameObject& root) {
    const Vector2 size{1020.0f, 640.0f};
    Rect(&root)->SetSizeDelta(size);
    auto* tile = root.AddComponent<ShopUIPanelLargeItem>();
    AddImage(&root, kLargeColor, "ui/button")->SetRaycastTarget(false);
    tile->title = AddLabel(root.transform(), "Title", "", {900.0f, 70.0f}, {0.0f, 240.0f}, 54.0f);
    tile->timer = AddLabel(root.transform(), "Timer", "", {600.0f, 50.0f}, {0.0f, 185.0f}, 34.0f);
    // The timer's own object is switched off, not just left blank, so whoever sets its text also
    // has to activate it.
    tile->timer.Get()->gameObject()->SetActive(false);
    GameObject* layout = Node("Layout", root.transform(), {960.0f, 280.0f}, {0.0f, 20.0f});
    tile->layoutContainer = layout->transform();
    // Passes a width of 600 although the tile is 1020 wide, which keeps the tag, cap and buy
    // button compact in the middle. The height is the real one, so they still line up with the top
    // and bottom edges.
    TileParts(tile, root.transform(), {600.0f, size.y}, 44.0f);
}

void BuildTab(GameObject& root) {
    Rect(&root)->SetSizeDelta({1040.0f, 670.0f});
    auto* tab = root.AddComponent<ShopUIPanelTab>();
    AddImage(&root, kTabColor, "ui/panel")->SetRaycastTarget(false);
    // Makes one hidden background that fills the tab. The four are created before the header and
    // the grid, so whichever is shown stays behind them.
    const auto gradient = [&](const char* name, Color color) {
        GameObject* go = Stretched(name, root.transform());
        AddImage(go, color, "ui/panel")->SetRaycastTarget(false);
        go->SetActive(false);
        return engine::Ref<GameObject>(go);
    };
    tab->goldTabBgGradient = gradient("GoldBg", Color{0.35f, 0.27f, 0.08f, 0.9f});
    tab->gemsTabBgGradient = gradient("GemsBg", Color{0.08f, 0.25f, 0.38f, 0.9f});
    tab->bagsTabBgGradient = gradient("BagsBg", Color{0.25f, 0.12f, 0.35f, 0.9f});
    tab->dailyOffersTabBgGradient = gradient("DailyBg", Color{0.1f, 0.3f, 0.15f, 0.9f});

    GameObject* head = GameObject::Create("Head", root.transform());
    RectTransform* headRect = Rect(head);
    // Anchored to the tab's top edge at full width: a height of 150 centred 75 below the edge
    // fills exactly the top 150.
    headRect->SetRect({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -75.0f}, {0.0f, 150.0f});
    tab->title = AddLabel(head->transform(), "Title", "", {1000.0f, 70.0f}, {0.0f, 25.0f}, 56.0f);
    tab->timer = AddLabel(head->transform(), "Timer", "", {1000.0f, 44.0f}, {0.0f, -35.0f}, 32.0f);
    tab->timer.Get()->gameObject()->SetActive(false);

    GameObject* grid = GameObject::Create("Items", root.transform());
    RectTransform* gridRect = Rect(grid);
    // Takes the rest of the tab: 150 less in height and shifted down by 75 leaves the header free,
    // and 40 less in width gives 1000.
    gridRect->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -75.0f}, {-40.0f, -150.0f});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // Three cells of 320 with two gaps of 20 fill the 1000 wide grid exactly, so a wider cell or
    // gap would cost a column. One row takes 650 of the tab's 670 with the header; each further
    // row needs another 535.
    layout->SetCellSize({320.0f, 500.0f});
    layout->SetSpacing({20.0f, 35.0f});
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    tab->itemContainer = grid->transform();
    // A template name; tiles are made from it and belong under itemContainer, where the grid
    // arranges them.
    tab->itemPrefab = kTile;
}

void BuildShopMenu(GameObject& root) {
    root.SetName("ShopMenu");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<ShopUIPanel>();
    panel->myPanelType = UIPanel::ShopMenu;
    GameObject* screen = Stretched("Container", root.transform());
    // Covers the home screen's buttons (and their taps) while the shop is up.
    build::AddPlainImage(screen, kMenuBackdropColor);
    // The fade runs on the container, which is also what the panel shows and hides, and not on the
    // root that carries the panel component.
    auto* animation = screen->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    panel->animations.emplace_back(animation);
    panel->container = screen;

    // Between the bars: the top bar takes 230 reference pixels, the bottom bar 240.
    GameObject* body = GameObject::Create("Body", screen->transform());
    // The two bars add up to the 470 taken from the height. Since the bottom bar is 10 taller than
    // the top one, the area's centre moves up by half of that, 5.
    Rect(body)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 5.0f}, {0.0f, -470.0f});

    GameObject* shop = Stretched("Shop", body->transform());
    panel->shopContainer = shop;
    GameObject* viewport = Stretched("Viewport", shop->transform());
    // Clips the tabs to the area between the bars while they scroll.
    viewport->AddComponent<engine::RectMask2D>();
    build::AddPlainImage(viewport, Color{0.0f, 0.0f, 0.0f, 0.01f});
    GameObject* content = GameObject::Create("Content", viewport->transform());
    RectTransform* contentRect = Rect(content);
    contentRect->SetRect({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // With anchor and pivot at the top, the content grows downwards as tabs are added and the
    // first one stays in place. The height set above is zero because the size fitter below
    // supplies it.
    contentRect->SetPivot({0.5f, 1.0f});
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(30.0f);
    column->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The column positions its children but leaves their sizes alone, since tabs, large tiles and
    // fillers each bring their own. Turning control or expansion on would stretch them.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetPadding({0, 0, 10, 10});
    // Makes the content as tall as its children, which is what gives the scroll view its range.
    // One tab and one filler come to 10 + 670 + 30 + 60 + 10 = 780.
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = shop->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(Rect(viewport));
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    panel->shopItemsContainer = content->transform();
    // The shop list, the not-available text and the loader fill the same area and all start
    // hidden. The panel has a reference to each and shows what fits its state.
    shop->SetActive(false);

    GameObject* none = Stretched("NotAvailable", body->transform());
    AddLabel(none->transform(), "Text", "THE SHOP IS NOT AVAILABLE RIGHT NOW", {1000.0f, 100.0f}, {}, 44.0f);
    panel->notAvailableContainer = none;
    none->SetActive(false);

    GameObject* loader = Stretched("Loader", body->transform());
    GameObject* spinner = Node("Spinner", loader->transform(), {140.0f, 140.0f});
    AddImage(spinner, Color::White(), "ui/spinner")->SetRaycastTarget(false);
    // Sits on the loader but turns the child, so it is inactive together with the loader. The
    // speed comes from ShopUIPanel, so it is changed there.
    auto* spin = loader->AddComponent<AnimateSpinner>();
    spin->spinner = spinner->transform();
    spin->spinnerSpeed = ShopUIPanel::spinnerSpeed;
    panel->loaderContainer = loader;
    loader->SetActive(false);

    // Names, not objects. All three must be registered before the panel fills its list.
    panel->shopTabPrefab = kTab;
    panel->shopSingleItemPrefab = kLargeTile;
    panel->shopBottomFillerPrefab = kFiller;
}

// The popup frame: a card with a title, a close button and a buy button carrying the price.
template <class Panel>
Panel* PopupFrame(GameObject& root, const char* name, UIPanel id, const std::string& title) {
    root.SetName(name);
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Panel must derive from ConfirmPurchaseUIPanel, because both buttons are bound to that
    // class's methods, and it must offer the cost member set below.
    auto* panel = root.AddComponent<Panel>();
    panel->myPanelType = id;
    // The namespace is needed here: inside this template Panel means the template parameter, which
    // hides the helper function of the same name.
    GameObject* card = economy_ui::Panel("Container", root.transform(), {860.0f, 980.0f}, {}, kPopup);
    auto* animation = card->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = card;
    engine::Transform* c = card->transform();
    // The title ends at y 365 and the buy button begins at -310, so the builders that use this
    // frame have the space in between for their own content.
    AddLabel(c, "Title", title, {700.0f, 90.0f}, {0.0f, 410.0f}, 58.0f);
    GameObject* close =
        CaptionButton(c, "CloseButton", "X", {100.0f, 100.0f}, {370.0f, 430.0f}, kClose, 50.0f);
    // CaptionButton returns the object without a click, so the tap is attached here, with the
    // image it already carries as the target graphic.
    Tappable(close, close->GetComponent<engine::Image>(),
             Bound<ConfirmPurchaseUIPanel, &ConfirmPurchaseUIPanel::OnCloseButtonClick>(panel));
    GameObject* buy = Node("BuyButton", c, {560.0f, 140.0f}, {0.0f, -380.0f});
    engine::Image* buyImage = AddImage(buy, kBuy, "ui/button");
    Tappable(buy, buyImage, Bound<ConfirmPurchaseUIPanel, &ConfirmPurchaseUIPanel::OnPurchaseClick>(panel));
    GameObject* cost = Node("Cost", buy->transform(), {500.0f, 120.0f});
    // The price row is part of the buy button, and the panel keeps what CurrencyRow returns so
    // that it can fill in the price.
    panel->cost = CurrencyRow(cost, 56.0f);
    return panel;
}

void BuildConfirmBag(GameObject& root) {
    auto* panel = PopupFrame<ConfirmBagPurchaseUIPanel>(root, "ConfirmBagPurchasePopup",
                                                        UIPanel::ConfirmBagPurchasePopup, "BUY OFFER");
    // Own content goes under the frame's container, so it appears, hides and animates with the
    // card.
    engine::Transform* c = panel->container.Get()->transform();
    panel->bundleName = AddLabel(c, "BundleName", "", {760.0f, 70.0f}, {0.0f, 300.0f}, 46.0f);
    // An empty area for the offer's contents, reaching from y 230 down to -190 and so clear of the
    // buy button.
    panel->contentsContainer = Node("Contents", c, {800.0f, 420.0f}, {0.0f, 20.0f})->transform();
}

void BuildConfirmCoins(GameObject& root) {
    auto* panel = PopupFrame<ConfirmCoinPurchaseUIPanel>(root, "ConfirmCoinPurchasePopup",
                                                         UIPanel::ConfirmCoinPurchasePopup, "BUY GOLD");
    engine::Transform* c = panel->container.Get()->transform();
    // Makes one set of six piles and appends them to the vector passed in, smallest first, so the
    // index is the size step. Pile and holder both start hidden, and both have to be active for a
    // pile to be seen.
    const auto row = [&](const char* name, Color color, std::vector<engine::Ref<GameObject>>& icons) {
        GameObject* holder = Node(name, c, {500.0f, 420.0f}, {0.0f, 90.0f});
        for (int i = 0; i < 6; ++i) {
            // Piles grow with the amount: more and bigger coins.
            GameObject* pile = Stretched("Pile" + std::to_string(i), holder->transform());
            // Pile i has i + 1 coins. For i = 2 the coins are 150 wide with centres at x -80, 0
            // and 80, and the middle one is 20 lower; starting at -40 * i keeps every pile
            // centred.
            for (int k = 0; k <= i; ++k) {
                const float d = 110.0f + 20.0f * static_cast<float>(i);
                GameObject* coin = Node("Coin" + std::to_string(k), pile->transform(), {d, d},
                                        {-40.0f * static_cast<float>(i) + 80.0f * static_cast<float>(k),
                                         -20.0f * static_cast<float>(k % 2)});
                AddImage(coin, color, "ui/circle")->SetRaycastTarget(false);
            }
            pile->SetActive(false);
            icons.emplace_back(pile);
        }
        holder->SetActive(false);
        return engine::Ref<GameObject>(holder);
    };
    // Gold and gems use the same place for their piles and for their amount labels, so the two
    // kinds are meant to be shown one at a time.
    panel->coinIconsContainer = row("CoinIcons", kGold, panel->coinIcons);
    panel->gemIconsContainer = row("GemIcons", kGems, panel->gemIcons);
    panel->coinsAmountLabel = AddLabel(c, "CoinsAmount", "", {700.0f, 90.0f}, {0.0f, -200.0f}, 72.0f);
    panel->coinsAmountLabel.Get()->SetColor(kGold);
    panel->gemsAmountLabel = AddLabel(c, "GemsAmount", "", {700.0f, 90.0f}, {0.0f, -200.0f}, 72.0f);
    panel->gemsAmountLabel.Get()->SetColor(kGems);
}

void BuildConfirmItem(GameObject& root) {
    auto* panel = PopupFrame<ConfirmSingleItemPurchaseUIPanel>(
        root, "ConfirmItemPurchasePopup", UIPanel::ConfirmItemPurchasePopup, "BUY CARDS");
    engine::Transform* c = panel->container.Get()->transform();
    panel->itemName = AddLabel(c, "ItemName", "", {760.0f, 70.0f}, {0.0f, 300.0f}, 46.0f);
    panel->cardContainer = Node("Card", c, {300.0f, 400.0f}, {0.0f, 40.0f})->transform();
    panel->amountLabel = AddLabel(c, "Amount", "", {700.0f, 70.0f}, {0.0f, -220.0f}, 50.0f);
    // The item in full around its name and card: description and maximum level.
    auto* details = panel->container.Get()->AddComponent<GenericItemAndStatsUI>();
    // Panel and details share the same name label and card container. What one of them writes
    // there replaces what the other wrote, so the order of their updates matters.
    details->itemNameLabel = panel->itemName;
    details->cardUIContainer = panel->cardContainer;
    details->itemDescriptionLabel = AddLabel(c, "Description", "", {700.0f, 50.0f}, {0.0f, -165.0f}, 30.0f);
    GameObject* max = Node("MaxLevel", c, {300.0f, 50.0f}, {0.0f, 245.0f});
    // Caption and value are both children of this node, so the whole line can be hidden at once
    // for items without it.
    details->maxLevelLabelTextContainer = max;
    AddLabel(max->transform(), "Caption", "MAX LV", {160.0f, 50.0f}, {-60.0f, 0.0f}, 30.0f);
    details->maxLevelLabelText =
        AddLabel(max->transform(), "Value", "", {100.0f, 50.0f}, {80.0f, 0.0f}, 32.0f);
    panel->itemAndStatsUI = details;
}

// A plain popup card with its title and a close button bound to the close handler.
template <class P, class Owner, void (Owner::*CloseMethod)()>
P* ShortageFrame(GameObject& root, const char* name, UIPanel id, const std::string& title, Vector2 size) {
    // Owner and CloseMethod are template parameters because Bound takes the method at compile
    // time. This lets popups with a Close of their own use the frame as well as those content with
    // the base handler.
    root.SetName(name);
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<P>();
    panel->myPanelType = id;
    // Marks the panel as a popup and not a screen, and asks for the dimming overlay behind it.
    // PopupFrame sets neither of these.
    panel->isMainScreenPanel = false;
    panel->overlayOptions.showUIContainerOverlay = true;
    GameObject* card = economy_ui::Panel("Container", root.transform(), size, {}, kPopup);
    auto* animation = card->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = card;
    engine::Transform* c = card->transform();
    AddLabel(c, "Title", title, {size.x - 200.0f, 90.0f}, {0.0f, size.y / 2.0f - 80.0f}, 54.0f);
    GameObject* close = CaptionButton(c, "CloseButton", "X", {100.0f, 100.0f},
                                      {size.x / 2.0f - 70.0f, size.y / 2.0f - 70.0f}, kClose, 50.0f);
    // For an 800 by 500 card the button's centre is at (330, 180), always 70 in from the top and
    // right edges.
    Tappable(close, close->GetComponent<engine::Image>(), Bound<Owner, CloseMethod>(panel));
    return panel;
}

void BuildNotEnoughCurrency(GameObject& root) {
    auto* panel = ShortageFrame<NotEnoughCurrencyPopup, BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(
        root, "NotEnoughCurrencyPopup", UIPanel::NotEnoughCurrencyPopup, "NOT ENOUGH", {800.0f, 500.0f});
    engine::Transform* c = panel->container.Get()->transform();
    // Both messages fill the same rectangle. The generic one has its text from the start and the
    // custom one is empty, so a custom text calls for hiding the generic label first.
    panel->genericMessage =
        AddLabel(c, "Generic", "You don't have enough currency.", {700.0f, 200.0f}, {}, 42.0f);
    panel->customMessage = AddLabel(c, "Custom", "", {700.0f, 200.0f}, {}, 42.0f);
}

void BuildAdNotAvailable(GameObject& root) {
    // Needs no panel class of its own: BaseUIPanel supplies the closing, and the message never
    // changes after it is built.
    auto* panel = ShortageFrame<BaseUIPanel, BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(
        root, "AdNotAvailablePopup", UIPanel::AdNotAvailablePopup, "NO VIDEO", {800.0f, 500.0f});
    // The text is looked up once, while the popup is being built, so the localization data must be
    // loaded by then. Nothing here updates it if the language changes later.
    AddLabel(panel->container.Get()->transform(), "Message", LocalizationManager::Text("AD_NOT_AVAILABLE"),
             {700.0f, 220.0f}, {}, 40.0f)
        ->SetEnableWordWrapping(true);
}

void BuildGoldOffer(GameObject& root) {
    auto* panel = ShortageFrame<MainMenuNotEnoughCurrencyBuyUIPanel, MainMenuNotEnoughCurrencyBuyUIPanel,
                                &MainMenuNotEnoughCurrencyBuyUIPanel::Close>(
        root, "NotEnoughCurrencyBuyPopup", UIPanel::NotEnoughCurrencyBuyPopup, "MORE GOLD", {800.0f, 760.0f});
    engine::Transform* c = panel->container.Get()->transform();
    // Coin and amount are grouped under one node, which the panel receives as layoutContainer, so
    // they can be handled as a unit.
    GameObject* layout = Node("Layout", c, {500.0f, 260.0f}, {0.0f, 80.0f});
    GameObject* coin = Node("Coin", layout->transform(), {200.0f, 200.0f}, {-120.0f, 0.0f});
    AddImage(coin, kGold, "ui/circle")->SetRaycastTarget(false);
    panel->layoutContainer = layout->transform();
    panel->coinsAmount = AddLabel(layout->transform(), "Amount", "", {260.0f, 100.0f}, {120.0f, 0.0f}, 72.0f);
    panel->coinsAmount.Get()->SetColor(kGold);
    // This frame has no buy button of its own, unlike PopupFrame, so the button and its price row
    // are added here.
    GameObject* buy = Node("BuyButton", c, {520.0f, 140.0f}, {0.0f, -240.0f});
    engine::Image* buyImage = AddImage(buy, kBuy, "ui/button");
    Tappable(
        buy, buyImage,
        Bound<MainMenuNotEnoughCurrencyBuyUIPanel, &MainMenuNotEnoughCurrencyBuyUIPanel::OnBuyClick>(panel));
    panel->cost = CurrencyRow(Node("Cost", buy->transform(), {460.0f, 120.0f}), 56.0f);
}

void BuildGemsOffer(GameObject& root) {
    auto* panel = ShortageFrame<MainMenuNotEnoughGemsBuyUIPanel, MainMenuNotEnoughGemsBuyUIPanel,
                                &MainMenuNotEnoughGemsBuyUIPanel::Close>(
        root, "NotEnoughGemsBuyPopup", UIPanel::NotEnoughGemsBuyPopup, "MORE GEMS", {1060.0f, 820.0f});
    engine::Transform* c = panel->container.Get()->transform();
    // Three tiles of 320 with two gaps of 20 take 1000 of the row's 1020, and the row fits into
    // the 1060 wide card.
    GameObject* row = Node("Offers", c, {1020.0f, 520.0f}, {0.0f, -60.0f});
    Horizontal(row, 20.0f);
    // Pointers to the panel's three references let one loop fill them in order from left to right.
    // The tile template must be registered by now; a tile that cannot be created leaves its slot
    // unset.
    engine::Ref<ShopUIBaseItem>* slots[] = {&panel->item1, &panel->item2, &panel->item3};
    for (auto* slot : slots)
        if (GameObject* tile = engine::Templates::Instantiate(kTile, row->transform()))
            *slot = tile->GetComponent<ShopUIBaseItem>();
    GameObject* tag = Panel("SpecialTag", c, {420.0f, 60.0f}, {0.0f, 250.0f}, kTag);
    AddLabel(tag->transform(), "Text", "SPECIAL OFFER", {420.0f, 60.0f}, {}, 36.0f);
    panel->specialTag = tag;
    // Hidden until the panel turns it on through specialTag.
    tag->SetActive(false);
}

}  // namespace

void RegisterShopTemplates() {
    using engine::Templates;
    Templates::Register(kShopMenuTemplate, BuildShopMenu);
    Templates::Register(kTab, BuildTab);
    Templates::Register(kTile, BuildTile);
    Templates::Register(kLargeTile, BuildLargeTile);
    // A blank block with a size and no graphics, which adds 60 of empty space to the shop's
    // column.
    Templates::Register(kFiller, [](GameObject& r) { Rect(&r)->SetSizeDelta({1040.0f, 60.0f}); });
    // A single, wider slot for the small tiles; the counted layouts below use 170 wide slots so
    // that five fit side by side.
    Templates::Register(kTileLayout, [](GameObject& r) { BuildLayout(r, 1, {240.0f, 250.0f}); });
    for (int n = 1; n <= kCountLayouts; ++n)
        Templates::Register(kCountLayoutPrefix + std::to_string(n), [n](GameObject& r) {
            // n is captured by value, since this runs after the loop has ended. Each template
            // keeps its own slot count.
            BuildLayout(r, n, {170.0f, 250.0f});
        });
    Templates::Register(kConfirmBagPurchaseTemplate, BuildConfirmBag);
    Templates::Register(kConfirmCoinPurchaseTemplate, BuildConfirmCoins);
    Templates::Register(kConfirmItemPurchaseTemplate, BuildConfirmItem);
    Templates::Register(kNotEnoughCurrencyTemplate, BuildNotEnoughCurrency);
    Templates::Register(kAdNotAvailableTemplate, BuildAdNotAvailable);
    Templates::Register(kGoldOfferTemplate, BuildGoldOffer);
    // This builder creates kTile templates itself. Its place after the tile's registration is not
    // what matters, but both have to be registered before the popup is created.
    Templates::Register(kGemsOfferTemplate, BuildGemsOffer);
}

void BuildShopScreen(MainMenuUIContainer& container, engine::Transform* panels) {
    // Fills in the layout names before the shop panel is created. Values already present in the
    // registry are kept, and without a registry the shop panel is still built.
    if (UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance()) {
        if (registry->tabItemLayout.empty()) registry->tabItemLayout = kTileLayout;
        // Position n - 1 holds the layout with n slots, so three entries are served by index 2,
        // "menu/Shop/Layout3".
        if (registry->itemCountLayouts.empty())
            for (int n = 1; n <= kCountLayouts; ++n)
                registry->itemCountLayouts.push_back(kCountLayoutPrefix + std::to_string(n));
    }
    // Assigned just when a panel was made, so a failure leaves the container's earlier value in
    // place.
    if (BaseUIPanel* shop = build::PanelFrom(kShopMenuTemplate, panels)) container.shopMenu = shop;
}

void BuildShopPopups(MainMenuUIContainer& container, engine::Transform* panels) {
    // Unlike the shop menu, these results are stored unchecked, so a popup that could not be
    // created ends up as null in the container.
    const auto make = [panels](const char* name) { return build::PanelFrom(name, panels); };
    container.confirmBagPurchasePopup = make(kConfirmBagPurchaseTemplate);
    container.confirmCoinPurchasePopup = make(kConfirmCoinPurchaseTemplate);
    container.confirmSingleItemPurchasePopup = make(kConfirmItemPurchaseTemplate);
    container.notEnoughCurrencyPopup = make(kNotEnoughCurrencyTemplate);
    container.adNotAvailablePopup = make(kAdNotAvailableTemplate);
    container.notEnoughCurrencyBuyPopup = make(kGoldOfferTemplate);
    container.notEnoughGemsBuyPopup = make(kGemsOfferTemplate);
}

}  // namespace scenes
