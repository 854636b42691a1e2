/*
 * Registers named builder functions for the tournament screens and creates the rules popup for the
 * menu and for a match. Each builder receives an empty root object, adds the objects and
 * components under it, and stores pointers to them in the fields of the panel, row or footer
 * component that later drives them. Texts that depend on a tournament are left blank, and many
 * alternative states are built together in one place, with some hidden at the start. The round
 * lists and the reward list hold template names rather than rows, so those names must be
 * registered before rows are made from them.
 */
#include "scenes/TournamentTemplates.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "frame/ui/rewards/RankingRowUI.h"
#include "match/ui/GameplayUIContainer.h"
#include "menus/competition/ActiveTournamentContainer.h"
#include "menus/competition/TournamentInfoPopupBehaviour.h"
#include "menus/competition/TournamentRoundSummary.h"
#include "menus/competition/TournamentRoundSummaryList.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace scenes {
namespace {

using build::AddImage;
using build::AddLabel;
using build::Node;
using build::Rect;

// Width shared by round lines, reward rows, lists and most full-width labels. The popup card is
// 960 wide, so a centred line of 860 leaves a margin of 50 on each side.
constexpr float kLineWidth = 860.0f;
constexpr float kLineHeight = 90.0f;
// The same round line is built with either of these two backgrounds, and the tabs reuse the pair:
// the brighter one marks the current round or the selected tab.
const Color kLine{0.14f, 0.18f, 0.38f, 1.0f};
const Color kLineCurrent{0.2f, 0.45f, 0.9f, 1.0f};
const Color kCard{0.08f, 0.1f, 0.24f, 1.0f};
const Color kButton{0.16f, 0.45f, 0.9f, 1.0f};
const Color kMark{0.2f, 0.75f, 0.35f, 1.0f};
// Used opaque for the tag on a round line and again at 0.4 alpha for the wash behind its text, so
// the two marks keep the same hue.
const Color kNotQualified{0.85f, 0.25f, 0.25f, 1.0f};

// Returns its argument so that a node can be created, hidden and stored in one expression.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// One round line: "QUALIFYING" or "FINALS", its dates, a tick for a passed round, the not-qualified marks.
void BuildRoundLine(GameObject& root, Color background) {
    // The rect and the layout element get the same height, so the line measures 90 whether it is
    // read by its own size or by the vertical list that stacks it.
    Rect(&root)->SetSizeDelta({kLineWidth, kLineHeight});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(kLineHeight);
    AddImage(&root, background, "ui/button");
    auto* line = root.AddComponent<TournamentRoundSummary>();
    // Created before the labels and the marks, so it comes first among the children and the red
    // wash lies behind the text instead of over it.
    GameObject* bg = Hidden(build::Stretched("NotQualifiedBg", root.transform()));
    build::AddPlainImage(bg, {kNotQualified.r, kNotQualified.g, kNotQualified.b, 0.4f});
    line->notQualifiedBg = bg;
    // Positions are offsets from the centre of the line, whose edges are at -430 and 430. The name
    // covers -410 to -110 and the duration ends at 340, just short of the mark on the right, which
    // starts at 350.
    engine::Label* name =
        AddLabel(root.transform(), "Name", "", {300.0f, kLineHeight}, {-260.0f, 0.0f}, 34.0f);
    name->SetAlignment(engine::Label::Alignment::Left);
    line->name = name;
    line->duration = AddLabel(root.transform(), "Duration", "", {460.0f, kLineHeight}, {110.0f, 0.0f}, 30.0f);
    // The centre is at 860 / 2 - 50 = 380, so the 60 wide mark ends 20 before the right edge.
    GameObject* tick =
        Hidden(Node("Checkmark", root.transform(), {60.0f, 60.0f}, {kLineWidth / 2.0f - 50.0f, 0.0f}));
    AddImage(tick, kMark, "ui/circle");
    line->checkmarkIcon = tick;
    // Takes exactly the same spot as the tick. Both start hidden, and showing them together would
    // put one over the other, so a line should show at most one.
    GameObject* tag =
        Hidden(Node("NotQualifiedTag", root.transform(), {60.0f, 60.0f}, {kLineWidth / 2.0f - 50.0f, 0.0f}));
    AddImage(tag, kNotQualified, "ui/circle");
    line->notQualifiedTag = tag;
}

// One reward row: the place and what it wins.
void BuildRewardRow(GameObject& root) {
    Rect(&root)->SetSizeDelta({kLineWidth, kLineHeight});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(kLineHeight);
    AddImage(&root, kLine, "ui/button");
    auto* row = root.AddComponent<RankingRowUI>();
    // The row is its own container: the component points back at the rect of the object it sits
    // on.
    row->container = Rect(&root);
    // The centre is at -430 + 100 = -330, so the 160 wide label runs from -410 to -250 and stays
    // clear of the reward area, which starts at -130.
    row->place = AddLabel(root.transform(), "Place", "", {160.0f, kLineHeight},
                          {-kLineWidth / 2.0f + 100.0f, 0.0f}, 40.0f);
    // What the place wins: a bag, or a currency with its amount; a tap lists the bundle.
    GameObject* reward = Node("Reward", root.transform(), {500.0f, kLineHeight}, {120.0f, 0.0f});
    auto* details = reward->AddComponent<RankingRewardDetailsUI>();
    // The bag and the currency line are both centred in the reward area and both are active after
    // building, so whichever does not apply has to be hidden when the row is filled.
    GameObject* bag = Node("Bag", reward->transform(), {80.0f, 80.0f});
    details->bagContainer = bag;
    details->bagIcon =
        AddImage(Node("BagIcon", bag->transform(), {76.0f, 76.0f}), Color::White(), "icon_bag");
    GameObject* currency = Node("CurrencyLine", reward->transform(), {400.0f, kLineHeight});
    // Despite the field's name, this is a live child of the row and not a template to copy.
    details->currencyDetailsPrefab = currency;
    // The gold and gem icons share one position to the left of the amount, so a single label
    // serves either currency and only one icon should be visible.
    details->goldIcon = AddImage(Node("Gold", currency->transform(), {60.0f, 60.0f}, {-60.0f, 0.0f}),
                                 Color::White(), "icon_gold_small");
    details->gemIcon = AddImage(Node("Gems", currency->transform(), {60.0f, 60.0f}, {-60.0f, 0.0f}),
                                Color::White(), "icon_gems_small");
    details->currencyText =
        AddLabel(currency->transform(), "Amount", "", {200.0f, kLineHeight}, {60.0f, 0.0f}, 40.0f);
    details->portraitContainer = Node("Portraits", reward->transform(), {80.0f, 80.0f})->transform();
    details->gridContainer =
        engine::RectTransform::Ensure(Node("Grid", reward->transform(), {500.0f, kLineHeight}));
    row->details = details;
    // The tap target is the whole row, not just the reward, and it calls the row component rather
    // than the details component.
    build::Tappable(&root, build::Bound<RankingRowUI, &RankingRowUI::ShowBundleDetailsPopup>(row));
}

// A vertical list that grows with its lines, anchored at the top of its parent.
engine::RectTransform* VerticalList(const char* name, engine::Transform* parent, Vector2 position) {
    // Starts with zero height; the stacking helper below is what lets it take its size from its
    // lines.
    GameObject* list = Node(name, parent, {kLineWidth, 0.0f}, position);
    engine::RectTransform* rect = Rect(list);
    // With the pivot on the top edge, the given position is where the first line starts, and added
    // lines extend the list downwards without moving those already there.
    rect->SetPivot({0.5f, 1.0f});
    build::StackRowsVertically(list, 8.0f);
    return rect;
}

// Builds an empty round list. The component gets two template names, one for ordinary rounds and
// one for the current round, and uses its own rect as the parent for the lines, so the lines are
// stacked by the layout added in VerticalList.
TournamentRoundSummaryList* RoundList(engine::Transform* parent, Vector2 position) {
    engine::RectTransform* rect = VerticalList("Rounds", parent, position);
    auto* list = rect->gameObject()->AddComponent<TournamentRoundSummaryList>();
    list->templateGeneric = kTournamentRoundLineTemplate;
    list->templateCurrent = kTournamentRoundLineCurrentTemplate;
    list->container = rect;
    return list;
}

// The rules popup: a card with the tournament's name, how many rounds, the round list, and a note on
// promotion shown only for tournaments of several rounds.
void BuildInfoPopup(GameObject& root) {
    root.SetName("EventInfoPopup");
    // Anchors from corner to corner with zero offsets make the root fill its parent, while the
    // card inside keeps a fixed size at the centre.
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<TournamentInfoPopupBehaviour>();
    panel->myPanelType = UIPanel::EventInfoPopup;
    panel->overlayOptions.showUIContainerOverlay = true;
    const Vector2 size{960.0f, 1300.0f};
    GameObject* card = Node("Container", root.transform(), size, {0.0f, 0.0f});
    // The card accepts touches itself, so a tap on its empty area stops there and does not reach
    // what lies behind.
    AddImage(card, kCard)->SetRaycastTarget(true);
    // The animation sits on the card, not on the root, so it is the card that moves; the panel
    // reaches it through its animations list.
    auto* animation = card->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = card;
    engine::Transform* c = card->transform();
    // The offsets give 480 - 70 = 410 and 650 - 70 = 580, which leaves the 100 wide button 20
    // inside the card's top right corner.
    GameObject* close =
        Node("CloseButton", c, {100.0f, 100.0f}, {size.x / 2.0f - 70.0f, size.y / 2.0f - 70.0f});
    AddImage(close, kButton, "ui/button");
    AddLabel(close->transform(), "Caption", "X", {100.0f, 100.0f}, {}, 50.0f);
    build::Tappable(close, build::Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));

    // The body's top edge is at 650 - 140 = 510, and the close button ends at 530, so the title
    // starts 20 below it. Children are stacked in the order they are created here: title,
    // description, rounds, note.
    engine::RectTransform* body = VerticalList("Body", c, {0.0f, size.y / 2.0f - 140.0f});
    panel->parent = body;
    engine::Label* title = AddLabel(body->transform(), "Title", "", {kLineWidth, 90.0f}, {}, 56.0f);
    title->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(90.0f);
    panel->title = title;
    engine::Label* description =
        AddLabel(body->transform(), "Description", "", {kLineWidth, 200.0f}, {}, 36.0f);
    description->SetEnableWordWrapping(true);
    // Unlike the title and the note, this element gets no preferred height here. It is handed to
    // the panel through elements, because the wrapped text differs in length between tournaments.
    auto* descriptionHeight = description->gameObject()->AddComponent<engine::LayoutElement>();
    panel->elements.emplace_back(descriptionHeight);
    panel->descriptionTop = description;
    // This is a list nested in a list: the body's layout places it, so no position is needed, and
    // its own layout stacks the round lines.
    panel->roundSummaryList = RoundList(body->transform(), {});
    engine::Label* promotion =
        AddLabel(body->transform(), "PromotionNote", "The best of each round go on to the next.",
                 {kLineWidth, 120.0f}, {}, 34.0f);
    promotion->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(120.0f);
    // Being in showSections puts the note's visibility in the panel's hands; nothing here checks
    // the number of rounds.
    panel->showSections.emplace_back(promotion->gameObject());
}

// One footer state container: its timer, and the plain, coin-cost and ticket-cost action groups.
ActiveTournamentFooterAction* FooterAction(engine::Transform* parent, const char* name, const char* caption,
                                           std::function<void()> click) {
    GameObject* go = build::Stretched(name, parent);
    auto* action = go->AddComponent<ActiveTournamentFooterAction>();
    action->timer = AddLabel(go->transform(), "Timer", "", {kLineWidth, 60.0f}, {0.0f, 90.0f}, 34.0f);
    // Makes one button-shaped group. All groups of a footer state have the same size and place, so
    // only one should be visible at a time. The lambda captures by reference and must not outlive
    // this call.
    const auto group = [&](const char* groupName) {
        GameObject* g = Node(groupName, go->transform(), {600.0f, 130.0f}, {0.0f, -20.0f});
        AddImage(g, kButton, "ui/button");
        // Passing nullptr as the click gives an empty function, which tests false here, so states
        // such as "RESULTS SOON" look like a button but get no tap handler. Otherwise each group
        // receives its own copy of the same action.
        if (click) build::Tappable(g, click);
        return g;
    };
    // The plain group is the one left visible, so it is what appears if the state is turned on
    // without choosing a cost.
    GameObject* plain = group("NoSub");
    action->noSubContainer = plain;
    action->actionTextNoSub = AddLabel(plain->transform(), "Text", caption, {600.0f, 130.0f}, {}, 44.0f);
    GameObject* coins = Hidden(group("WithSub"));
    action->withSubContainer = coins;
    // The caption is narrower than in the plain group and shifted left, ending at 120, to make
    // room for the icon centred at 160 and the amount, which ends at the button's right edge at
    // 300.
    action->actionTextWithSub =
        AddLabel(coins->transform(), "Text", caption, {400.0f, 130.0f}, {-80.0f, 0.0f}, 40.0f);
    // The cost's own glyph next to its amount.
    AddImage(Node("Icon", coins->transform(), {56.0f, 56.0f}, {160.0f, 0.0f}), Color::White(),
             "icon_gold_small")
        ->SetRaycastTarget(false);
    action->feeText = AddLabel(coins->transform(), "Fee", "", {120.0f, 130.0f}, {240.0f, 0.0f}, 40.0f);
    GameObject* tickets = Hidden(group("WithTicket"));
    action->withTicketContainer = tickets;
    action->actionTextWitTicket =
        AddLabel(tickets->transform(), "Text", caption, {400.0f, 130.0f}, {-80.0f, 0.0f}, 40.0f);
    AddImage(Node("Icon", tickets->transform(), {56.0f, 56.0f}, {160.0f, 0.0f}), Color::White(),
             "icon_ticket_small")
        ->SetRaycastTarget(false);
    action->ticketText =
        AddLabel(tickets->transform(), "Tickets", "", {120.0f, 130.0f}, {240.0f, 0.0f}, 40.0f);
    // Hides the whole state, including the plain group inside it; the footer has to turn it on.
    go->SetActive(false);
    return action;
}

// Makes a footer state that only shows text, also hidden at first. The label must stay the first
// child, because BuildFooter fetches it by index for the level message.
GameObject* FooterMessage(engine::Transform* parent, const char* name, const char* text) {
    GameObject* go = build::Stretched(name, parent);
    AddLabel(go->transform(), "Text", text, {kLineWidth, 120.0f}, {}, 40.0f);
    go->SetActive(false);
    return go;
}

// Builds every footer state up front, stacked over the same area and all hidden, so changing state
// means switching objects on and off. Only the two join states and the play state get an action;
// the others pass nullptr or are plain messages.
void BuildFooter(ActiveTournamentContainer& container, engine::Transform* parent) {
    GameObject* go = Node("Footer", parent, {1000.0f, 260.0f}, {0.0f, -800.0f});
    auto* footer = go->AddComponent<ActiveTournamentFooter>();
    engine::Transform* f = go->transform();
    footer->joinContainer = FooterAction(
        f, "Join", "JOIN", build::Bound<ActiveTournamentFooter, &ActiveTournamentFooter::Join>(footer));
    // Runs the same Join as the ordinary state; it is a separate object so that it can be shown on
    // its own.
    footer->ftueJoinContainer = FooterAction(
        f, "FtueJoin", "JOIN", build::Bound<ActiveTournamentFooter, &ActiveTournamentFooter::Join>(footer));
    footer->playContainer = FooterAction(
        f, "Play", "PLAY", build::Bound<ActiveTournamentFooter, &ActiveTournamentFooter::Play>(footer));
    footer->maxMatchesContainer = FooterAction(f, "MaxMatches", "ALL MATCHES PLAYED", nullptr);
    footer->pendingRoundContainer = FooterAction(f, "PendingRound", "NEXT ROUND SOON", nullptr);
    footer->pendingFinishContainer = FooterAction(f, "PendingFinish", "RESULTS SOON", nullptr);
    footer->missedJoinContainer = FooterAction(f, "MissedJoin", "NEXT CUP SOON", nullptr);
    footer->pendingJoinContainer = FooterAction(f, "PendingJoin", "STARTS SOON", nullptr);
    footer->nothingContainer = FooterMessage(f, "Nothing", "NO CUP RIGHT NOW");
    footer->lostRoundContainer = FooterMessage(f, "LostRound", "NOT QUALIFIED");
    footer->finishedContainer = FooterMessage(f, "Finished", "CUP OVER");
    // Created with no text because the message is written later through levelText.
    GameObject* level = FooterMessage(f, "LevelTooLow", "");
    footer->levelTooLow = level;
    // Child 0 is the label FooterMessage has just added. Putting another child ahead of it there
    // would make this lookup return the wrong object's component.
    footer->levelText = level->transform()->GetChild(0)->gameObject()->GetComponent<engine::Label>();
    container.footerUI = footer;
}

// A larger top lowers only the upper edge. With 0 the area runs from 270 down to -660; with 100
// the height is 830 and the centre -245, so it runs from 170 to the same -660. The footer's top
// edge is at -670, which leaves a gap of 10.
engine::RectTransform* BodyRect(const char* name, engine::Transform* parent, float top) {
    // Between the round's name and the footer (the round's name stays, with or without the tabs).
    GameObject* go = Node(name, parent, {kLineWidth + 100.0f, 930.0f - top}, {0.0f, -195.0f - top / 2.0f});
    return Rect(go);
}

// The tournament body: header (name, timer, rounds), the two tabs, the round's name, the board or the
// rewards, the footer. The board uses the ranking screens' row templates.
void BuildActiveContainer(GameObject& root) {
    root.SetName("ActiveTournament");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* container = root.AddComponent<ActiveTournamentContainer>();
    engine::Transform* r = root.transform();
    container->eventName = AddLabel(r, "EventName", "", {kLineWidth, 90.0f}, {0.0f, 820.0f}, 56.0f);
    // "STARTS IN" and "ENDS IN" occupy the same place to the left of one shared timer, and both
    // are active after building, so one must be hidden once the tournament's state is known.
    container->startsInText =
        AddLabel(r, "StartsIn", "STARTS IN", {300.0f, 60.0f}, {-160.0f, 740.0f}, 34.0f)->gameObject();
    container->endsInText =
        AddLabel(r, "EndsIn", "ENDS IN", {300.0f, 60.0f}, {-160.0f, 740.0f}, 34.0f)->gameObject();
    container->eventTimer = AddLabel(r, "EventTimer", "", {300.0f, 60.0f}, {160.0f, 740.0f}, 34.0f);
    // The list grows down from 700 and the tabs begin at 470, which leaves 230 units: room for two
    // lines of 90, but not for three.
    container->roundSummaryList = RoundList(r, {0.0f, 700.0f});
    // Builds one look of one tab. The caption follows from the sign of x, so -210 gives "STANDING"
    // and 210 gives "REWARDS"; moving a tab across the centre would change its text.
    const auto tab = [&](const char* name, float x, Color color, auto method) {
        GameObject* go = Node(name, r, {400.0f, 100.0f}, {x, 420.0f});
        AddImage(go, color, "ui/button");
        AddLabel(go->transform(), "Caption", x < 0.0f ? "STANDING" : "REWARDS", {400.0f, 100.0f}, {}, 40.0f);
        // The handler keeps a reference object instead of the raw pointer and does nothing when it
        // no longer yields a container.
        build::Tappable(go, [ref = engine::Ref<ActiveTournamentContainer>(container), method] {
            if (ActiveTournamentContainer* c = ref.Get()) (c->*method)();
        });
        return go;
    };
    // Each tab exists twice at one position, bright for selected and dark for not selected, and
    // switching tabs means showing one of each pair. Both looks call the same method, so tapping
    // the selected tab simply asks for it again.
    container->leaderboardButtonActive =
        tab("LeaderboardTabActive", -210.0f, kLineCurrent, &ActiveTournamentContainer::ShowLeaderboardTab);
    container->leaderboardButtonInactive =
        tab("LeaderboardTab", -210.0f, kLine, &ActiveTournamentContainer::ShowLeaderboardTab);
    container->rewardsButtonActive =
        tab("RewardsTabActive", 210.0f, kLineCurrent, &ActiveTournamentContainer::ShowRewardsTab);
    container->rewardsButtonInactive =
        tab("RewardsTab", 210.0f, kLine, &ActiveTournamentContainer::ShowRewardsTab);
    container->roundName = AddLabel(r, "RoundName", "", {kLineWidth, 70.0f}, {0.0f, 330.0f}, 40.0f);
    GameObject* rules = Node("RulesButton", r, {100.0f, 100.0f}, {kLineWidth / 2.0f, 820.0f});
    AddImage(rules, kButton, "ui/button");
    AddLabel(rules->transform(), "Caption", "?", {100.0f, 100.0f}, {}, 50.0f);
    build::Tappable(
        rules, build::Bound<ActiveTournamentContainer, &ActiveTournamentContainer::ShowRules>(container));

    // This rect, the next one and RoundBody all pass 0 as top and therefore cover the same area.
    // These two start hidden, and the board and the rewards are attached only to RoundBody.
    container->bodyWithHeaders =
        Hidden(BodyRect("BodyWithHeaders", r, 0.0f)->gameObject())->GetComponent<engine::RectTransform>();
    container->bodyNoHeaders =
        Hidden(BodyRect("BodyNoHeaders", r, 0.0f)->gameObject())->GetComponent<engine::RectTransform>();
    engine::RectTransform* body = BodyRect("RoundBody", r, 0.0f);
    container->roundBody = body;

    GameObject* boardObject = build::Stretched("Leaderboard", body->transform());
    auto* board = boardObject->AddComponent<TournamentLeaderboardUI>();
    // Rows are chosen by name: separate templates for the first three places, a second set for the
    // player's own row, and one for the promotion row. Renaming a ranking row template means
    // changing the text here too.
    board->rowPrefab = "menu/Board/Row";
    board->rowPrefabRank1 = "menu/Board/RowRank1";
    board->rowPrefabRank2 = "menu/Board/RowRank2";
    board->rowPrefabRank3 = "menu/Board/RowRank3";
    board->rowPlayerPrefab = "menu/Board/PlayerRow";
    board->rowPlayerPrefabRank1 = "menu/Board/PlayerRowRank1";
    board->rowPlayerPrefabRank2 = "menu/Board/PlayerRowRank2";
    board->rowPlayerPrefabRank3 = "menu/Board/PlayerRowRank3";
    board->rowPromotionPrefab = "menu/Board/PromotionRow";
    // Starts visible while the no-data message starts hidden, so a board without an answer yet
    // does not claim to be empty.
    GameObject* loading = build::Stretched("Loading", boardObject->transform());
    board->loadingContainer = loading;
    GameObject* empty = Hidden(build::Stretched("NoData", boardObject->transform()));
    AddLabel(empty->transform(), "Caption", "NO STANDING YET", {700.0f, 80.0f}, {}, 44.0f);
    board->noDataContainer = empty;
    GameObject* shown = build::Stretched("Default", boardObject->transform());
    board->defaultContainer = shown;
    // The rows scroll inside the body, from its top, clipped above the footer.
    const build::ScrollList rows =
        build::VerticalScrollList(shown, "List", 8.0f, Color{0.0f, 0.0f, 0.0f, 0.01f});
    board->scrollList = rows.scroll;
    board->listContainer = Rect(rows.content);
    // A marker of zero height pinned to the board's top edge; with BottomLimit it gives the board
    // the two ends of the visible area as rects, which follow if the body is resized.
    GameObject* top = GameObject::Create("TopLimit", boardObject->transform());
    Rect(top)->SetRect({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {kLineWidth, 0.0f});
    Rect(top)->SetPivot({0.5f, 1.0f});
    board->topLimit = Rect(top);
    GameObject* bottom = GameObject::Create("BottomLimit", boardObject->transform());
    Rect(bottom)->SetRect({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {kLineWidth, 0.0f});
    Rect(bottom)->SetPivot({0.5f, 0.0f});
    board->bottomLimit = Rect(bottom);
    // Hidden holder for a player row shown over the list. It is created after the list, so it
    // comes later among the children and lies on top of the scrolling rows.
    board->playerRowOverListRT =
        Rect(Hidden(Node("PlayerRowOverList", boardObject->transform(), {kLineWidth, 110.0f})));
    container->leaderboardUI = board;

    // Fills the same area as the leaderboard and is also active after building, so the tab methods
    // have to leave just one of the two visible.
    GameObject* rewardsObject = build::Stretched("Rewards", body->transform());
    auto* rewards = rewardsObject->AddComponent<TournamentRewardUI>();
    rewards->listContainer =
        Rect(build::VerticalScrollList(rewardsObject, "List", 8.0f, Color{0.0f, 0.0f, 0.0f, 0.01f}).content);
    // The list of templates by order has a single entry, so no place gets a row design of its own
    // here.
    rewards->rowTemplatesInOrder = {kTournamentRewardRowTemplate};
    container->rewardUI = rewards;
    BuildFooter(*container, r);
}

}  // namespace

// Ties each template name to its builder. Nothing is built at this point; a builder runs when an
// object is made from its name. The two round line templates share one builder and differ only in
// the background their lambdas pass.
void RegisterTournamentTemplates() {
    using engine::Templates;
    Templates::Register(kTournamentRoundLineTemplate, [](GameObject& r) { BuildRoundLine(r, kLine); });
    Templates::Register(kTournamentRoundLineCurrentTemplate,
                        [](GameObject& r) { BuildRoundLine(r, kLineCurrent); });
    Templates::Register(kTournamentRewardRowTemplate, BuildRewardRow);
    Templates::Register(kTournamentInfoPopupTemplate, BuildInfoPopup);
    Templates::Register(kActiveTournamentContainerTemplate, BuildActiveContainer);
}

// Makes the rules popup for the menu under the given parent. It does not register anything, so
// RegisterTournamentTemplates must have run earlier for the name to be found.
void BuildTournamentPopups(MainMenuUIContainer& container, engine::Transform* panels) {
    container.eventInfoPopup = build::PanelFrom(kTournamentInfoPopupTemplate, panels);
}

// Makes the same popup for a match, but registers the templates first, so it does not depend on
// the menu having been set up before.
void BuildTournamentMatchPopups(GameplayUIContainer& container, engine::Transform* canvas) {
    RegisterTournamentTemplates();
    container.eventInfoPopup = build::PanelFrom(kTournamentInfoPopupTemplate, canvas);
}

}  // namespace scenes
