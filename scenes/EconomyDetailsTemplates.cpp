/*
 * Builds the popups that show what a bundle holds: a details popup, the item line that its lists
 * repeat, and two designs of a full-screen offer. The builders create the objects and hand them to
 * the popup and details components through their fields, leaving the changing texts empty.
 * RegisterOfferTemplates also registers the details templates, so one call covers everything, and
 * it has to run before a popup is created from its key.
 */
#include "scenes/EconomyDetailsTemplates.h"

#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/rewards/BundleItemDetails.h"
#include "frame/ui/rewards/CurrencyRarityUI.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "menus/economy/BundleDetailsPopupUIPanel.h"
#include "menus/economy/BundleDetailsUI.h"
#include "menus/economy/MainMenuTriggeredBundleOfferPopup.h"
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
using build::Stretched;
using namespace economy_ui;

const Color kPopup{0.1f, 0.13f, 0.3f, 1.0f};
const Color kLine{0.18f, 0.24f, 0.5f, 1.0f};
const Color kClose{0.16f, 0.45f, 0.9f, 1.0f};
const Color kBuy{0.2f, 0.75f, 0.3f, 1.0f};
const Color kTag{0.95f, 0.65f, 0.15f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
const Color kGems{0.4f, 0.85f, 1.0f, 1.0f};
const Color kDim{0.0f, 0.0f, 0.0f, 0.6f};

// A button whose clicks the popup binds itself (the base popup binds the close button).
engine::Button* PlainButton(GameObject* go) {
    // An object that already has a Button keeps it, graphic included. Otherwise the image must be
    // on the object first, because it becomes the target graphic.
    auto* button = go->GetComponent<engine::Button>();
    if (button == nullptr) {
        button = go->AddComponent<engine::Button>();
        button->SetTargetGraphic(go->GetComponent<engine::Image>());
    }
    return button;
}

// An amount beside a rarity icon.
BundleItemDetails* ItemLine(GameObject& root, Vector2 size) {
    // All measures scale from size, so one builder serves both the 420 by 120 total and the 200 by
    // 200 list line. For 420 by 120 the icon is 84 square at x -105, the amount box is 210 wide at
    // x 84, and the font size is 48.
    Rect(&root)->SetSizeDelta(size);
    AddImage(&root, kLine)->SetRaycastTarget(false);
    auto* line = root.AddComponent<BundleItemDetails>();
    GameObject* icon =
        Node("Icon", root.transform(), {size.y * 0.7f, size.y * 0.7f}, {-size.x * 0.25f, 0.0f});
    auto* rarity = icon->AddComponent<CurrencyRarityUI>();
    rarity->image = AddImage(icon, Color::White(), nullptr);
    rarity->image.Get()->SetRaycastTarget(false);
    line->rarityUI = rarity;
    line->amountLabel = AddLabel(root.transform(), "Amount", "", {size.x * 0.5f, size.y},
                                 {size.x * 0.2f, 0.0f}, size.y * 0.4f);
    return line;
}

void BuildBundleDetailsPopup(GameObject& root) {
    root.SetName("BundleDetailsPopup");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<BundleDetailsPopupUIPanel>();
    GameObject* card =
        Panel("Container", root.transform(), {900.0f, BundleDetailsUI::baseHeight}, {}, kPopup);
    auto* animation = card->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = card;
    panel->offsetContainer = Rect(card);
    engine::Transform* c = card->transform();
    auto* details = card->AddComponent<BundleDetailsUI>();
    panel->bundleDetails = details;
    // The panel's offset container and the details' height container are the same rect, so a
    // change made through one is seen through the other.
    details->heightContainer = Rect(card);
    // Laid out from the top, so a taller card grows downwards.
    const auto top = [](GameObject* go, float y) {
        engine::RectTransform* rect = Rect(go);
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        rect->SetAnchoredPosition({0.0f, y});
        return go;
    };
    GameObject* close = CaptionButton(c, "CloseButton", "X", {100.0f, 100.0f}, {}, kClose, 50.0f);
    // The helper centres whatever it moves, so the x of 380 has to be set after it. The -70 is
    // repeated because setting the position replaces both axes.
    Rect(top(close, -70.0f))->SetAnchoredPosition({380.0f, -70.0f});
    Tappable(close, close->GetComponent<engine::Image>(),
             Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
    // The empty position is a placeholder: the next line sets it, after moving the anchors to the
    // card's top edge.
    details->bundleName = AddLabel(c, "Name", "", {760.0f, 90.0f}, {}, 60.0f);
    top(details->bundleName.Get()->gameObject(), -150.0f);
    details->bundleSubtitle = AddLabel(c, "Subtitle", "", {760.0f, 60.0f}, {}, 38.0f);
    top(details->bundleSubtitle.Get()->gameObject(), -230.0f);
    GameObject* icon = top(Node("BagIcon", c, {360.0f, 360.0f}), -470.0f);
    details->bundleIcon = AddImage(icon, Color::White(), nullptr);
    details->bundleIcon.Get()->SetRaycastTarget(false);
    GameObject* total = top(Node("Total", c, {420.0f, 120.0f}), -760.0f);
    details->totalDetails = ItemLine(*total, {420.0f, 120.0f});
    AddLabel(top(Node("TotalCaption", c, {600.0f, 60.0f}), -880.0f)->transform(), "Caption", "ITEMS",
             {600.0f, 60.0f}, {}, 36.0f);
    // With centred pivots the block covers 980 to 1320 units below the card's top edge, clear of
    // the "ITEMS" caption, which ends at 910. It is switched off at the end of this builder, so a
    // bundle shows it only once it is turned on.
    GameObject* block = top(Node("Guaranteed", c, {860.0f, 340.0f}), -1150.0f);
    AddLabel(block->transform(), "Caption", "GUARANTEED", {800.0f, 60.0f}, {0.0f, 140.0f}, 38.0f);
    GameObject* grid = Node("Grid", block->transform(), {860.0f, 240.0f}, {0.0f, -30.0f});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // Four columns need 4 * 200 + 3 * 10 = 830 of the grid's 860 units, and a fifth would need
    // 1040. The cell size matches the 200 by 200 at which the item line template is registered.
    layout->SetCellSize({200.0f, 200.0f});
    layout->SetSpacing({10.0f, 40.0f});
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(BundleDetailsUI::columns);
    details->guaranteedItemsContainer = block;
    details->gridContainer = Rect(grid);
    details->itemDetailsPrefab = kBundleItemLineTemplate;
    block->SetActive(false);
}

// One promotion design: title, tag, the bundle's contents, price and countdown.
void BuildOffer(GameObject& root, const std::string& name, Color body, float width) {
    root.SetName(name);
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* popup = root.AddComponent<MainMenuTriggeredBundleOfferPopup>();
    // The dim is created before the card, so as the earlier sibling it lies beneath it and the
    // card's buttons stay reachable. Its button has no transition, which keeps the whole screen
    // from changing tint on a press.
    GameObject* dim = Stretched("Overlay", root.transform());
    engine::Image* dimImage = build::AddPlainImage(dim, kDim);
    auto* overlay = dim->AddComponent<engine::Button>();
    overlay->SetTargetGraphic(dimImage);
    overlay->SetTransition(engine::Selectable::Transition::None);
    popup->overlay = overlay;
    GameObject* card = Panel("Body", root.transform(), {width, 1000.0f}, {}, body);
    popup->mainPanel = card;
    engine::Transform* c = card->transform();
    // The x follows the card's width: 410 on a 960 wide card, 340 on an 820 wide one. The title's
    // width follows it too, so the title ends where this button begins, at 360 and 290.
    GameObject* close =
        CaptionButton(c, "CloseButton", "X", {100.0f, 100.0f}, {width / 2.0f - 70.0f, 430.0f}, kClose, 50.0f);
    popup->closeButton = PlainButton(close);
    popup->titleTextRef = AddLabel(c, "Title", "", {width - 240.0f, 100.0f}, {0.0f, 400.0f}, 64.0f);
    GameObject* tag = Panel("Tag", c, {420.0f, 70.0f}, {0.0f, 300.0f}, kTag);
    popup->specialObject = tag;
    popup->specialTextRef = AddLabel(tag->transform(), "Text", "", {400.0f, 70.0f}, {}, 38.0f);

    GameObject* contents = Node("Contents", c, {width - 80.0f, 400.0f}, {0.0f, 40.0f});
    auto* details = contents->AddComponent<RankingRewardDetailsUI>();
    popup->rewardDetails = details;
    GameObject* grid = Stretched("Grid", contents->transform());
    auto* row = grid->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(20.0f);
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The row spaces the item lines without resizing them, since their inner layout was worked out
    // for the size they were built with.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    details->gridContainer = Rect(grid);
    details->itemDetailsPrefab = kBundleItemLineTemplate;
    GameObject* currency = Node("Currency", contents->transform(), {420.0f, 140.0f}, {0.0f, -150.0f});
    // This is a live object under the contents, unlike the item line, which is passed as a
    // template key.
    details->currencyDetailsPrefab = currency;
    GameObject* gold = Node("Gold", currency->transform(), {110.0f, 110.0f}, {-140.0f, 0.0f});
    details->goldIcon = AddImage(gold, kGold, "ui/circle");
    // The gold and gem icons take the same place beside one amount label, so showing both at once
    // would overlap them.
    GameObject* gems = Node("Gems", currency->transform(), {110.0f, 110.0f}, {-140.0f, 0.0f});
    details->gemIcon = AddImage(gems, kGems, "ui/circle");
    details->currencyText =
        AddLabel(currency->transform(), "Amount", "", {260.0f, 120.0f}, {60.0f, 0.0f}, 60.0f);
    details->portraitContainer =
        Node("Portraits", contents->transform(), {width - 80.0f, 200.0f}, {0.0f, 100.0f})->transform();

    GameObject* buy = Node("BuyButton", c, {520.0f, 140.0f}, {0.0f, -300.0f});
    // The image goes on before PlainButton runs, because PlainButton looks it up as the button's
    // target graphic.
    engine::Image* buyImage = AddImage(buy, kBuy, "ui/button");
    (void)buyImage;
    popup->buyButtonRef = PlainButton(buy);
    popup->buyButtonTextRef = CurrencyRow(Node("Price", buy->transform(), {460.0f, 120.0f}), 56.0f);
    popup->expiresInRef = AddLabel(c, "ExpiresIn", "", {width - 80.0f, 70.0f}, {0.0f, -430.0f}, 40.0f);
}

// One entry describes a whole design: the id becomes part of its address, and the colour and width
// go to BuildOffer, which derives the inner positions from the width.
struct OfferDesign {
    const char* id;
    Color body;
    float width;
};
// The promotion designs of the configuration's records.
constexpr OfferDesign kOfferDesigns[] = {
    {"Promo_Variant_Big", {0.32f, 0.18f, 0.5f, 1.0f}, 960.0f},
    {"Promo_Variant_Small", {0.12f, 0.3f, 0.45f, 1.0f}, 820.0f},
};

}  // namespace

void RegisterEconomyDetailsTemplates() {
    using engine::Templates;
    Templates::Register(kBundleDetailsPopupTemplate, BuildBundleDetailsPopup);
    Templates::Register(kBundleItemLineTemplate, [](GameObject& r) {
        r.SetName("BundleItemLine");
        ItemLine(r, {200.0f, 200.0f});
    });
}

void RegisterOfferTemplates(engine::AssetCatalogue& catalogue) {
    RegisterEconomyDetailsTemplates();
    for (const OfferDesign& design : kOfferDesigns) {
        const std::string address = std::string(kOfferTemplatePrefix) + design.id;
        // The builder carries its own copy of the design. The id in it is still a pointer, but to
        // a string literal, which lives as long as the program.
        const OfferDesign copy = design;
        engine::Templates::Register(address,
                                    [copy](GameObject& r) { BuildOffer(r, copy.id, copy.body, copy.width); });
        // The catalogue address and the template key are the same string, so both have to change
        // together.
        catalogue.RegisterTemplate(address, address);
    }
}

// Places the details popup alone; the offers are registered above but not created here.
void BuildEconomyDetailsPopups(MainMenuUIContainer& container, engine::Transform* panels) {
    container.bundleDetailsPopup = build::PanelFrom(kBundleDetailsPopupTemplate, panels);
}

}  // namespace scenes
