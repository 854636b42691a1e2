/*
 * Builds the battle pass interface in code: the functions create trees of game objects, add the
 * behaviours that run them and store the parts each behaviour drives in its public fields.
 * Builders that take a GameObject& fill a root they are handed, so they run when a template is
 * instantiated and not when it is registered. The two popups are only frames, and their contents
 * come from separate templates. Objects that stand for a state, such as captions, badges and the
 * purchased label, start inactive and wait to be switched on.
 */
#include "scenes/BattlePassTemplates.h"

#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "menus/competition/BattlePassDetailsBehaviour.h"
#include "menus/competition/BattlePassMenu.h"
#include "menus/competition/BattlePassNotification.h"
#include "menus/competition/BattlePassPurchaseContents.h"
#include "menus/competition/BattlePassPurchasePopupBehaviour.h"
#include "menus/competition/BattlePassRewardUiBehaviour.h"
#include "menus/competition/BattlePassRulesPopupBehaviour.h"
#include "menus/competition/BattlePassTrackReward.h"
#include "menus/competition/EventSubMenuButton.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/SceneBuildHelpers.h"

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

// The three cells of a row need 3 * 280 = 840 units and the Tracks node is 1000 - 120 = 880 wide,
// which leaves 40 for the gaps. A wider cell or a fourth track needs a wider row too.
constexpr float kRowWidth = 1000.0f;
constexpr float kRowHeight = 240.0f;
constexpr float kCellWidth = 280.0f;

const Color kScreen{0.06f, 0.08f, 0.2f, 1.0f};
const Color kCell{0.16f, 0.2f, 0.42f, 1.0f};
// Partly transparent, so the reward under the dimmer can still be seen.
const Color kBlocked{0.0f, 0.0f, 0.0f, 0.55f};
const Color kClaim{0.2f, 0.7f, 0.35f, 1.0f};
const Color kPremium{0.95f, 0.7f, 0.15f, 1.0f};
// Also the fill colour of the progress bar, so a change here reaches further than the line between
// rows.
const Color kSeparator{1.0f, 0.99f, 0.57f, 1.0f};
const Color kBarBack{0.05f, 0.06f, 0.14f, 1.0f};

// Creates every form a reward can take (bag, currency line, portraits, grid) up front and stores
// each in the component. The forms overlap in the same 240-wide area, so only one is meant to be
// visible at a time.
RankingRewardDetailsUI* RewardWidget(engine::Transform* parent) {
    GameObject* root = Node("Reward", parent, {kCellWidth - 40.0f, 150.0f}, {0.0f, 20.0f});
    auto* details = root->AddComponent<RankingRewardDetailsUI>();
    GameObject* bag = Node("Bag", root->transform(), {140.0f, 140.0f});
    details->bagContainer = bag;
    details->bagIcon =
        AddImage(Node("BagIcon", bag->transform(), {130.0f, 130.0f}), Color::White(), "icon_bag");
    GameObject* currency = Node("CurrencyLine", root->transform(), {kCellWidth - 40.0f, 80.0f});
    // This is a live child of the widget, not a template held elsewhere, so destroying the widget
    // takes it along.
    details->currencyDetailsPrefab = currency;
    // The icon covers x from -112 to -48 and the amount from -40 to 120, so they sit side by side.
    // The gold and gem icons share one position and would stack if both were shown.
    details->goldIcon = AddImage(Node("Gold", currency->transform(), {64.0f, 64.0f}, {-80.0f, 0.0f}),
                                 Color::White(), "icon_gold_small");
    details->gemIcon = AddImage(Node("Gems", currency->transform(), {64.0f, 64.0f}, {-80.0f, 0.0f}),
                                Color::White(), "icon_gems_small");
    details->currencyText =
        AddLabel(currency->transform(), "Amount", "", {160.0f, 70.0f}, {40.0f, 0.0f}, 40.0f);
    details->portraitContainer = Node("Portraits", root->transform(), {140.0f, 140.0f})->transform();
    details->gridContainer =
        engine::RectTransform::Ensure(Node("Grid", root->transform(), {kCellWidth - 40.0f, 140.0f}));
    return details;
}

// One track's cell; every state has its own caption, so a screenshot tells the states apart.
BattlePassTrackReward* Cell(engine::Transform* row, const char* name) {
    GameObject* root = Node(name, row, {kCellWidth, kRowHeight - 20.0f});
    // The preferred size repeats the node's own 280 x 220, so a layout that goes by preferred
    // sizes gives the cell the same space as one that reads its rectangle.
    auto* element = root->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(kCellWidth);
    element->SetPreferredHeight(kRowHeight - 20.0f);
    auto* cell = root->AddComponent<BattlePassTrackReward>();
    AddImage(root, kCell, "ui/button");
    // The whole cell is the claim button. That is why the dimmer and the lock below are not
    // raycast targets: they cover part of it and would otherwise take the tap.
    build::Tappable(root, Bound<BattlePassTrackReward, &BattlePassTrackReward::OnClaimClick>(cell));
    cell->rewardLayout = RewardWidget(root->transform());
    // Created after the reward and before the lock and captions. Where later siblings draw over
    // earlier ones, this dims the reward but leaves the lock and the caption bright.
    GameObject* blocked = Stretched("Blocked", root->transform());
    build::AddPlainImage(blocked, kBlocked)->SetRaycastTarget(false);
    cell->blockedBackground = blocked;
    GameObject* lock = Node("Lock", root->transform(), {60.0f, 60.0f}, {kCellWidth / 2.0f - 40.0f, 80.0f});
    AddImage(lock, kPremium, "ui/circle")->SetRaycastTarget(false);
    cell->lockedContainer = lock;
    // Adds one state caption to the list the cell keeps for that state. The lists hold references,
    // so a state can own more objects than its caption. All captions share one position and start
    // hidden, so two states switched on together would print over each other. Capturing by
    // reference is fine because the lambda is only called inside this function.
    const auto caption = [&](const char* text, Color color, std::vector<engine::Ref<GameObject>>& list) {
        engine::Label* label = AddLabel(root->transform(), std::string("State_") + text, text,
                                        {kCellWidth, 50.0f}, {0.0f, -85.0f}, 32.0f);
        label->SetColor(color);
        label->gameObject()->SetActive(false);
        list.emplace_back(label->gameObject());
    };
    caption("LOCKED", Color::White(), cell->NotEnoughAndlockedContainers);
    caption("PREMIUM", kPremium, cell->EnoughButLockedContainers);
    caption("IN PROGRESS", Color::White(), cell->InProgressContainers);
    caption("CLAIM", kClaim, cell->EnoughToClaimContainers);
    caption("CLAIMED", kClaim, cell->ClaimedContainers);
    return cell;
}

// Fills the root of one tier row and wires it to its behaviour. The number column is centred at x
// = -450 and the Tracks node covers -380 to 500, so the two do not collide.
void BuildRewardRow(GameObject& root) {
    Rect(&root)->SetSizeDelta({kRowWidth, kRowHeight});
    auto* element = root.AddComponent<engine::LayoutElement>();
    element->SetPreferredHeight(kRowHeight);
    element->SetPreferredWidth(kRowWidth);
    auto* row = root.AddComponent<BattlePassRewardUiBehaviour>();
    engine::Transform* r = root.transform();
    row->indexText = AddLabel(r, "Index", "", {80.0f, 80.0f}, {-450.0f, 0.0f}, 48.0f);
    GameObject* ball = Node("Ball", r, {70.0f, 70.0f}, {-450.0f, 0.0f});
    AddImage(ball, Color::White(), "ui/circle")->SetRaycastTarget(false);
    row->ball = ball;
    // A tier shows a cell only for the tracks it has a reward on; the shown ones sit side by side.
    GameObject* tracks = Node("Tracks", r, {kRowWidth - 120.0f, kRowHeight}, {60.0f, 0.0f});
    build::PlaceSideBySide(tracks, 14.0f);
    // All three cells are created for every row, whatever rewards the tier has; the behaviour gets
    // a pointer to each so that unused ones can be hidden.
    row->freeTrack = Cell(tracks->transform(), "FreeTrack");
    row->adsTrack = Cell(tracks->transform(), "AdsTrack");
    row->premiumTrack = Cell(tracks->transform(), "PremiumTrack");
    // Centred on the row's top edge, y = 240 / 2 = 120, so half of its 8 units reach into the
    // space above the row. It stays hidden until the row is told to show it.
    GameObject* line = Node("LastLine", r, {kRowWidth, 8.0f}, {0.0f, kRowHeight / 2.0f});
    build::AddPlainImage(line, kSeparator)->SetRaycastTarget(false);
    line->SetActive(false);
    row->lastLine = line;
}

// Returns the fill and not the background, because the fill amount is what the caller has to
// change. The bar covers x from -280 to 280, which leaves room for the tier numbers that
// BuildDetails places at -340 and 340.
engine::Image* ProgressBar(engine::Transform* parent) {
    GameObject* back = Node("ProgressBar", parent, {560.0f, 44.0f}, {0.0f, 560.0f});
    AddImage(back, kBarBack)->SetRaycastTarget(false);
    engine::Image* fill = AddImage(Stretched("Fill", back->transform()), kSeparator);
    // The fill amount only matters for an image of type Filled; it then sets the share of the
    // width that is drawn. Starting at 0 avoids showing a full bar before any progress is known.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
    return fill;
}

// Fills the root of the goals pass view. The behaviour receives pointers to the texts, the bar and
// the list, so a part that is rebuilt or moved has to be stored in its field again.
void BuildDetails(GameObject& root) {
    root.SetName("BattlePassGoals");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The background takes raycasts, so taps on empty areas stop here and do not reach what lies
    // behind the view.
    build::AddPlainImage(&root, kScreen)->SetRaycastTarget(true);
    auto* details = root.AddComponent<BattlePassDetailsBehaviour>();
    // Ties this look to the goals missions. A template for another pass has to set its own group
    // here.
    details->battlePassType = Missions::MissionGroup::Group_BattlePass_Goals;
    engine::Transform* r = root.transform();
    details->titleText = AddLabel(r, "Title", "GOALS PASS", {600.0f, 90.0f}, {-80.0f, 840.0f}, 60.0f);
    engine::Label* ends = AddLabel(r, "EndsIn", "", {600.0f, 60.0f}, {-80.0f, 760.0f}, 36.0f);
    ends->gameObject()->SetActive(false);
    details->endsInText = ends;
    details->prevIndexText = AddLabel(r, "PrevIndex", "", {100.0f, 80.0f}, {-340.0f, 560.0f}, 48.0f);
    GameObject* prevBall = Node("PrevBall", r, {60.0f, 60.0f}, {-340.0f, 560.0f});
    AddImage(prevBall, Color::White(), "ui/circle")->SetRaycastTarget(false);
    details->prevBall = prevBall;
    details->nextIndexText = AddLabel(r, "NextIndex", "", {100.0f, 80.0f}, {340.0f, 560.0f}, 48.0f);
    details->progressBar = ProgressBar(r);
    details->progressText = AddLabel(r, "ProgressText", "", {400.0f, 60.0f}, {0.0f, 500.0f}, 36.0f);

    // The button sits inside a wrapper, and the field points to the wrapper. The view starts in
    // its not purchased form: this node is on, while PremiumPurchased is off.
    GameObject* buy = Node("ActivatePremium", r, {340.0f, 100.0f}, {330.0f, 800.0f});
    AddButton(buy->transform(), "BuyButton", "PREMIUM", {340.0f, 100.0f}, {}, kPremium,
              Bound<BattlePassDetailsBehaviour, &BattlePassDetailsBehaviour::OnPurchaseClick>(details));
    details->activatePremium = buy;
    GameObject* purchased = Node("PremiumPurchased", r, {340.0f, 60.0f}, {0.0f, 700.0f});
    AddLabel(purchased->transform(), "Caption", "PREMIUM ACTIVE", {340.0f, 60.0f}, {}, 36.0f)
        ->SetColor(kPremium);
    purchased->SetActive(false);
    details->premiumPurchased = purchased;

    // The list covers y from -740 to 420, between the progress text, which ends at 470, and the
    // close button, which starts at -815.
    GameObject* view = Node("Scroll", r, {kRowWidth + 40.0f, 1160.0f}, {0.0f, -160.0f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    GameObject* viewport = Stretched("Viewport", view->transform());
    viewport->AddComponent<engine::RectMask2D>();
    // A nearly invisible surface that takes raycasts, so a drag that starts in the gap between two
    // rows still lands on the scroll area.
    build::AddPlainImage(viewport, Color{0.0f, 0.0f, 0.0f, 0.01f})->SetRaycastTarget(true);
    GameObject* content = GameObject::Create("Content", viewport->transform());
    engine::RectTransform* contentRect = Rect(content);
    // Anchored to the top edge with the pivot at the top, so the content grows downwards and the
    // first tier stays at the top as rows are added. The zero width delta makes it as wide as the
    // viewport.
    contentRect->SetAnchorMin({0.0f, 1.0f});
    contentRect->SetAnchorMax({1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetSizeDelta({0.0f, 0.0f});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(12.0f);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The group places the rows but leaves their size alone, so each keeps the 1000 x 240 that
    // BuildRewardRow sets. The fitter below then takes the height from the rows: ten of them need
    // 10 * 240 + 9 * 12 = 2508 units, of which the viewport shows 1160.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(Rect(viewport));
    scroll->SetContent(contentRect);
    details->scrollList = scroll;
    details->rewardContainer = content->transform();

    AddButton(r, "RulesButton", "?", {100.0f, 100.0f}, {-440.0f, 840.0f}, kCell,
              Bound<BattlePassDetailsBehaviour, &BattlePassDetailsBehaviour::OnRulesClick>(details));
    AddButton(r, "CloseButton", "CLOSE", {400.0f, 110.0f}, {0.0f, -870.0f}, kCell,
              Bound<BattlePassDetailsBehaviour, &BattlePassDetailsBehaviour::OnCloseButtonClick>(details));
}

// A framework popup whose contents are the pass's own template, spawned under `container`.
template <class Popup>
void BuildPassPopup(GameObject& root, const char* name, UIPanel id) {
    root.SetName(name);
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* popup = root.AddComponent<Popup>();
    // The builder is shared by both popups, so the panel's identity has to come from the caller
    // and must belong to the Popup type it is paired with.
    popup->myPanelType = id;
    popup->isMainScreenPanel = false;
    popup->overlayOptions.showUIContainerOverlay = true;
    // Contents that stretch over this node get 900 x 1100 units. The purchase contents rely on
    // that: their X button reaches 430 to the right and 530 up, just inside the limits of 450 and
    // 550.
    GameObject* body = Node("Container", root.transform(), {900.0f, 1100.0f}, {});
    auto* animation = body->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    popup->animations.emplace_back(animation);
    popup->container = body;
}

// Stretches over its parent instead of setting a size, so the offsets below assume the 900 x 1100
// container from BuildPassPopup.
void BuildPurchaseContents(GameObject& root) {
    root.SetName("GoalsPremium");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddImage(&root, kScreen, "ui/panel")->SetRaycastTarget(true);
    auto* contents = root.AddComponent<BattlePassPurchaseContents>();
    engine::Transform* r = root.transform();
    AddLabel(r, "Title", "GOALS PASS PREMIUM", {800.0f, 90.0f}, {0.0f, 430.0f}, 56.0f)->SetColor(kPremium);
    AddLabel(r, "Text", "Unlock the premium track's rewards", {800.0f, 200.0f}, {0.0f, 150.0f}, 40.0f);
    engine::Label* ends = AddLabel(r, "EndsIn", "", {800.0f, 60.0f}, {0.0f, 320.0f}, 36.0f);
    ends->gameObject()->SetActive(false);
    contents->endsInText = ends;
    AddButton(r, "BuyButton", "BUY", {400.0f, 110.0f}, {0.0f, -250.0f}, kPremium,
              Bound<BattlePassPurchaseContents, &BattlePassPurchaseContents::OnClick>(contents));
    AddButton(r, "CloseButton", "X", {100.0f, 100.0f}, {380.0f, 480.0f}, kCell,
              Bound<BattlePassPurchaseContents, &BattlePassPurchaseContents::OnClose>(contents));
}

// Has no behaviour of its own. The OK button is created with a null callback and recognised by
// being the first button, so a button added ahead of it would take over its role.
void BuildRules(GameObject& root) {
    root.SetName("GoalsRules");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddImage(&root, kScreen, "ui/panel")->SetRaycastTarget(true);
    engine::Transform* r = root.transform();
    // The first button is the way back.
    AddButton(r, "BackButton", "OK", {400.0f, 110.0f}, {0.0f, -420.0f}, kClaim, nullptr);
    AddLabel(r, "Title", "HOW IT WORKS", {800.0f, 90.0f}, {0.0f, 430.0f}, 56.0f);
    AddLabel(r, "Text",
             "Claim task XP to climb the tiers. Every tier holds a free reward, and a premium one once the "
             "premium track is unlocked.",
             {800.0f, 600.0f}, {0.0f, 50.0f}, 38.0f);
}

}  // namespace

// The root carries the menu and stays separate from the Container child, which is what the panel
// shows, hides and fades. The details view goes under that same child, so it follows the fade.
BattlePassMenu* BuildBattlePassSubMenu(engine::Transform* parent) {
    GameObject* root = Stretched("BattlePassMenu", parent);
    auto* menu = root->AddComponent<BattlePassMenu>();
    menu->isMainScreenPanel = false;
    GameObject* screen = Stretched("Container", root->transform());
    auto* animation = screen->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    menu->animations.emplace_back(animation);
    menu->container = screen;
    menu->detailsContainer = screen->transform();
    return menu;
}

// Adds the three badges to an event row. They overlap near the row's right end, so they are meant
// to appear one at a time, and all start hidden.
void AddPassBadges(EventSubMenuButton& row) {
    auto* badge = row.gameObject()->AddComponent<BattlePassNotification>();
    badge->eventSubMenuButton = &row;
    engine::Transform* r = row.transform();
    const auto pill = [r](const char* name, const char* caption, Color color) {
        GameObject* go = Node(name, r, {150.0f, 60.0f}, {380.0f, 70.0f});
        AddImage(go, color, "ui/button")->SetRaycastTarget(false);
        AddLabel(go->transform(), "Caption", caption, {150.0f, 60.0f}, {}, 30.0f);
        go->SetActive(false);
        return go;
    };
    badge->enterEvent = pill("BadgeNew", "NEW", kPremium);
    badge->finished = pill("BadgeFinished", "DONE", kClaim);
    GameObject* claim = Node("BadgeClaim", r, {70.0f, 70.0f}, {430.0f, 70.0f});
    AddImage(claim, Color{0.9f, 0.2f, 0.2f, 1.0f}, "ui/circle")->SetRaycastTarget(false);
    badge->nRewards = AddLabel(claim->transform(), "Count", "", {70.0f, 70.0f}, {}, 36.0f);
    claim->SetActive(false);
    badge->claimReward = claim;
    // Must stay last: the refresh works on the button and badge fields, which are assigned above.
    badge->Refresh();
}

// The templates are registered first because PanelFrom refers to them by name. Only the two frames
// are set up here; what they display is registered in RegisterBattlePassTemplates.
void BuildBattlePassPanels(MainMenuUIContainer& container, engine::Transform* panels) {
    engine::Templates::Register(kBattlePassRulesTemplate, [](GameObject& r) {
        BuildPassPopup<BattlePassRulesPopupBehaviour>(r, "BattlePassRules", UIPanel::BattlePassRules);
    });
    engine::Templates::Register(kBattlePassPurchaseTemplate, [](GameObject& r) {
        BuildPassPopup<BattlePassPurchasePopupBehaviour>(r, "BattlePassPurchase",
                                                         UIPanel::BattlePassPurchase);
    });
    container.battlePassRulesPopup = build::PanelFrom(kBattlePassRulesTemplate, panels);
    container.battlePassPurchaseDetailsPopup = build::PanelFrom(kBattlePassPurchaseTemplate, panels);
}

// Each template is entered twice: Templates ties the name to its builder, and the catalogue ties
// an address to that name. Address and name are the same string, such as battlepass/Goals/Details,
// so renaming a constant changes both, and any data that lists the address must follow.
void RegisterBattlePassTemplates(engine::AssetCatalogue& catalogue) {
    engine::Templates::Register(kBattlePassGoalsDetailsTemplate, BuildDetails);
    engine::Templates::Register(kBattlePassGoalsRewardTemplate, BuildRewardRow);
    catalogue.RegisterTemplate(kBattlePassGoalsDetailsTemplate, kBattlePassGoalsDetailsTemplate);
    catalogue.RegisterTemplate(kBattlePassGoalsRewardTemplate, kBattlePassGoalsRewardTemplate);
    engine::Templates::Register(kBattlePassGoalsPurchaseTemplate, BuildPurchaseContents);
    engine::Templates::Register(kBattlePassGoalsRulesTemplate, BuildRules);
    catalogue.RegisterTemplate(kBattlePassGoalsPurchaseTemplate, kBattlePassGoalsPurchaseTemplate);
    catalogue.RegisterTemplate(kBattlePassGoalsRulesTemplate, kBattlePassGoalsRulesTemplate);
}

}  // namespace scenes
