/*
 * Builds the menu shell's UI in code: the options screen with its inner popups, the change-name
 * popup, the inbox, the tutorial layer and the notification dots. RegisterShellTemplates files
 * builder functions under template names, and BuildShellMenuParts then creates the panels by those
 * names and stores them in the MainMenuUIContainer. Registration therefore has to come first. The
 * container's belowTopBar, bottomBar and overlays must also be filled before the build call,
 * because the inbox button and dots are skipped when their parents are missing. A typical builder
 * creates nodes, adds the component that drives them and gives it references to its labels and
 * containers.
 */
#include "scenes/ShellTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIContainerOverlay.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/widgets/AnimatedToggle.h"
#include "menus/shell/BlockInputInFtue.h"
#include "menus/shell/ChangeNamePopup.h"
#include "menus/shell/CheckAtStartMainMenu.h"
#include "menus/shell/FtuePopupBehaviour.h"
#include "menus/shell/HandMoveBehaviour.h"
#include "menus/shell/InboxHolder.h"
#include "menus/shell/InboxItemUI.h"
#include "menus/shell/InboxMenu2UIPanel.h"
#include "menus/shell/LeagueRewardMessagePopups.h"
#include "menus/shell/LegalPopup.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "menus/shell/NotificationDotUI.h"
#include "menus/shell/OptionsUIPanel.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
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

// Keys shared by registration and creation. The three card names are also passed to the inbox
// panel as plain strings, so the panel holds template names, not objects.
constexpr const char* kOptionsPanel = "menu/shell/OptionsMenu";
constexpr const char* kChangeNamePopup = "menu/shell/ChangeNamePopup";
constexpr const char* kInboxPanel = "menu/shell/InboxMenu2";
constexpr const char* kInboxRewardCard = "menu/shell/InboxRewardCard";
constexpr const char* kInboxClaimedCard = "menu/shell/InboxClaimedCard";
constexpr const char* kInboxMessageCard = "menu/shell/InboxMessageCard";

const Color kScreen{0.08f, 0.1f, 0.24f, 1.0f};
const Color kCard{0.14f, 0.18f, 0.38f, 1.0f};
const Color kButton{0.16f, 0.45f, 0.9f, 1.0f};
const Color kClaim{0.2f, 0.7f, 0.35f, 1.0f};
const Color kBadge{0.9f, 0.2f, 0.2f, 1.0f};

// Shared by the card templates and the message list, which is made 40 wider (1000) so that a card
// has 20 spare on both sides.
constexpr float kCardWidth = 960.0f;

// A full-screen panel: its root, a container that fades in, and (by its caller) a close button.
template <class Panel>
Panel* ScreenPanel(GameObject& root, const char* name, UIPanel id, GameObject*& body) {
    // The null pointer also tells build::ScreenPanel which panel type to create, since the type is
    // deduced from this argument. The node to fill with content comes back through body.
    Panel* panel = nullptr;
    body = build::ScreenPanel(root, name, id, kScreen, panel);
    return panel;
}

// Takes the base class so that full screens and popup cards can share it. The position is the
// button's centre relative to the parent.
void CloseButton(engine::Transform* parent, BaseUIPanel* panel, Vector2 position) {
    AddButton(parent, "CloseButton", "X", {110.0f, 110.0f}, position, kButton,
              Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
}

// A popup card over the dimming overlay, with its close button.
template <class Panel>
Panel* PopupPanel(GameObject& root, const char* name, UIPanel id, Vector2 size, GameObject*& card) {
    Panel* panel = nullptr;
    card = build::PopupCard(root, name, id, size, kScreen, panel);
    // Keeps the button inside the top right corner at any card size: a 900 by 760 card puts its
    // centre at (380, 310), which leaves 15 between the 110 wide button and the card's edges.
    CloseButton(card->transform(), panel, {size.x / 2.0f - 70.0f, size.y / 2.0f - 70.0f});
    return panel;
}

// ---- Options ----

const Color kSwitchOn{0.2f, 0.75f, 0.35f, 1.0f};
// Switched-off look; the caption still says OFF, so the state does not depend on colour alone.
const Color kSwitchOff{0.45f, 0.47f, 0.55f, 1.0f};
const Color kField{0.95f, 0.95f, 1.0f, 1.0f};
const Color kDark{0.1f, 0.1f, 0.2f, 1.0f};

// Centre height of row 0 on the options screen; later rows step down from it by kRowStep.
constexpr float kRowTop = 560.0f;
constexpr float kRowStep = 125.0f;

// Row 0 lies at 560, row 1 at 435 and row 7 at -315. Rows 0 to 6 hold settings; row 7 is the base
// for the buttons below them and for the tutorial hint, so changing the top or the step moves all
// of these together.
float RowY(int row) {
    return kRowTop - kRowStep * static_cast<float>(row);
}

void RowCaption(engine::Transform* parent, const std::string& caption, int row) {
    // The caption text doubles as the node name, so "Sound" gives a node called "SoundCaption".
    // The label spans x -480 to -20 and so ends just short of the dropdowns, which begin at -10.
    engine::Label* label =
        AddLabel(parent, caption + "Caption", caption, {460.0f, 100.0f}, {-250.0f, RowY(row)}, 44.0f);
    label->SetAlignment(engine::Label::Alignment::Left);
}

// A switch: two looks that cross-fade, the whole of it tappable.
AnimatedToggle* Switch(engine::Transform* parent, const std::string& name, int row,
                       void (OptionsUIPanel::*handler)(bool), OptionsUIPanel* panel) {
    // A tap runs through three stages: the button calls AnimatedToggle::OnClick, the toggle raises
    // ToggleEvent, and the listener below passes the new state to the panel's handler. The name
    // serves as both the visible caption and the node name prefix.
    RowCaption(parent, name, row);
    GameObject* go = Node(name + "Switch", parent, {220.0f, 90.0f}, {300.0f, RowY(row)});
    // Fully transparent, so it shows nothing, but it is the button's target graphic and covers the
    // whole switch. The two looks above it ignore raycasts to let taps through to it.
    engine::Image* hit = AddImage(go, Color{1.0f, 1.0f, 1.0f, 0.0f}, nullptr);
    auto* toggle = go->AddComponent<AnimatedToggle>();
    // Builds one of the two looks and returns its CanvasGroup, which lets the toggle fade picture
    // and caption as one. Both looks fill the same 220 by 90 area, one on top of the other.
    const auto look = [&](const char* lookName, Color color, const char* caption) {
        GameObject* shown = Node(lookName, go->transform(), {220.0f, 90.0f});
        AddImage(shown, color, "ui/button")->SetRaycastTarget(false);
        AddLabel(shown->transform(), "Caption", caption, {220.0f, 90.0f}, {}, 40.0f);
        return shown->AddComponent<engine::CanvasGroup>();
    };
    toggle->onContainer = look("On", kSwitchOn, "ON");
    toggle->offContainer = look("Off", kSwitchOff, "OFF");
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(hit);
    button->onClick.AddPersistentListener(Bound<AnimatedToggle, &AnimatedToggle::OnClick>(toggle));
    // The listener captures a Ref instead of the raw pointer and looks it up at each event, so an
    // event that arrives when the panel is gone does nothing.
    const engine::Ref<OptionsUIPanel> ref(panel);
    toggle->ToggleEvent.AddPersistentListener([ref, handler](bool on) {
        if (OptionsUIPanel* target = ref.Get()) (target->*handler)(on);
    });
    return toggle;
}

engine::Dropdown* Choice(engine::Transform* parent, engine::Transform* listParent, const std::string& name,
                         int row, std::vector<std::string> entries, void (OptionsUIPanel::*handler)(int),
                         OptionsUIPanel* panel) {
    // The field goes into the row, but its open list goes under listParent. That parent is created
    // after the rows, which puts an open list over the rows beneath it instead of behind them.
    RowCaption(parent, name, row);
    constexpr float width = 420.0f;
    constexpr float rowHeight = 80.0f;
    GameObject* go = Node(name + "Dropdown", parent, {width, 96.0f}, {200.0f, RowY(row)});
    engine::Image* background = AddImage(go, kField, "ui/button");
    auto* dropdown = go->AddComponent<engine::Dropdown>();
    dropdown->SetTargetGraphic(background);
    engine::Label* caption = AddLabel(go->transform(), "Caption", "", {width - 20.0f, 90.0f}, {}, 40.0f);
    caption->SetColor(kDark);
    dropdown->SetCaptionText(caption);
    // Has to be computed before the entries are moved into the dropdown further down; after the
    // move the size can no longer be relied on.
    const float height = rowHeight * static_cast<float>(entries.size());
    // Hangs the list directly under the field. For Quality, three entries give a height of 240 and
    // a centre at 560 - 48 - 120 = 392, so its top edge is 512, exactly the bottom of the 96 high
    // field.
    GameObject* list =
        Node(name + "List", listParent, {width, height}, {200.0f, RowY(row) - 48.0f - height / 2.0f});
    // The list takes raycasts itself, so a tap on it does not fall through to the rows it covers.
    build::AddPlainImage(list, kDark)->SetRaycastTarget(true);
    // Must stay the same row height the list was sized with, or the entries would no longer fill
    // it exactly.
    dropdown->SetRowHeight(rowHeight);
    dropdown->SetList(list);
    dropdown->SetOptions(std::move(entries));
    const engine::Ref<OptionsUIPanel> ref(panel);
    // The handler receives just the index of the chosen entry. The order of the entries passed in
    // is therefore part of the agreement with the handler, and reordering them changes what a
    // choice means.
    dropdown->onValueChanged.AddPersistentListener([ref, handler](int index) {
        if (OptionsUIPanel* target = ref.Get()) (target->*handler)(index);
    });
    return dropdown;
}

engine::Button* WideButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                           Vector2 position, std::function<void()> click) {
    // At x -240 and 240, two of these 440 wide buttons stand side by side with a gap of 40.
    return AddButton(parent, name, caption, {440.0f, 110.0f}, position, kButton, std::move(click));
}

// A popup inside the options screen: a card over the screen, with its own close.
GameObject* InnerPopup(engine::Transform* parent, const char* name, Vector2 size,
                       std::function<void()> close) {
    // The cover fills the parent and takes raycasts, so the options behind the card cannot be
    // tapped while it is up.
    GameObject* cover = Stretched(name, parent);
    build::AddPlainImage(cover, Color{0.0f, 0.0f, 0.0f, 0.6f})->SetRaycastTarget(true);
    GameObject* card = Node("Card", cover->transform(), size);
    AddImage(card, kCard, "ui/panel")->SetRaycastTarget(true);
    AddButton(card->transform(), "CloseButton", "X", {100.0f, 100.0f},
              {size.x / 2.0f - 65.0f, size.y / 2.0f - 65.0f}, kButton, std::move(close));
    // Starts hidden. The cover is what has to be switched on and off, yet the card is what gets
    // returned, so callers reach the cover through the card's parent.
    cover->SetActive(false);
    return card;
}

void BuildLegalPopup(engine::Transform* parent, OptionsUIPanel* panel) {
    // The component sits on the parent, not on the popup it controls, so it stays active while the
    // cover is hidden. It is created first because the close button handed to InnerPopup needs it.
    auto* legal = parent->gameObject()->AddComponent<LegalPopup>();
    GameObject* card =
        InnerPopup(parent, "LegalPopup", {820.0f, 1000.0f}, Bound<LegalPopup, &LegalPopup::Hide>(legal));
    // The container is the cover, one level above the card, so hiding it removes the dimming and
    // the input block together with the card.
    legal->container = card->transform()->parent()->gameObject();
    LegalPopup::LoadSites(legal->makerSite, legal->gameSite);
    AddLabel(card->transform(), "Title", "LEGAL", {600.0f, 90.0f}, {0.0f, 400.0f}, 60.0f);
    WideButton(card->transform(), "TermsButton", "TERMS OF SERVICE", {0.0f, 240.0f},
               Bound<LegalPopup, &LegalPopup::OnTosClick>(legal));
    WideButton(card->transform(), "PrivacyButton", "PRIVACY POLICY", {0.0f, 100.0f},
               Bound<LegalPopup, &LegalPopup::OnPpClick>(legal));
    WideButton(card->transform(), "FaqButton", "FAQ", {0.0f, -40.0f},
               Bound<LegalPopup, &LegalPopup::OnFAQ>(legal));
    WideButton(card->transform(), "ConsentButton", "PRIVACY CHOICES", {0.0f, -180.0f},
               Bound<LegalPopup, &LegalPopup::OnCmpClick>(legal));
    AddButton(card->transform(), "DeleteButton", "DELETE PROFILE", {440.0f, 110.0f}, {0.0f, -360.0f},
              Color{0.85f, 0.25f, 0.25f, 1.0f}, Bound<LegalPopup, &LegalPopup::OnDeleteClick>(legal));
    // Gives the options panel the popup that its LEGAL button leads to through ShowLegalPopup.
    panel->legalPopup = legal;
}

void BuildAboutPopup(engine::Transform* parent, OptionsUIPanel* panel) {
    // Same arrangement as the legal popup: the component lives on the parent, and its container is
    // the cover around the card.
    auto* about = parent->gameObject()->AddComponent<AboutPopup>();
    GameObject* card =
        InnerPopup(parent, "AboutPopup", {820.0f, 700.0f}, Bound<AboutPopup, &AboutPopup::Hide>(about));
    about->container = card->transform()->parent()->gameObject();
    AddLabel(card->transform(), "Title", "ABOUT", {600.0f, 90.0f}, {0.0f, 250.0f}, 60.0f);
    AddLabel(card->transform(), "Text", "Free kicks, five rounds each,\nthen sudden death.\nMade with care.",
             {720.0f, 300.0f}, {0.0f, -20.0f}, 40.0f);
    panel->aboutPopup = about;
}

void BuildOptionsPanel(GameObject& root) {
    GameObject* body = nullptr;
    auto* panel = ScreenPanel<OptionsUIPanel>(root, "OptionsMenu", UIPanel::OptionsMenu, body);
    AddLabel(body->transform(), "Title", "OPTIONS", {700.0f, 100.0f}, {0.0f, 820.0f}, 70.0f);
    CloseButton(body->transform(), panel, {440.0f, 820.0f});
    panel->versionTextRef =
        AddLabel(body->transform(), "Version", "", {600.0f, 60.0f}, {0.0f, 730.0f}, 32.0f);
    // Two stretched layers in this order: rows first, then the dropdown lists, so that an open
    // list is drawn over the controls below it.
    GameObject* rows = Stretched("Rows", body->transform());
    engine::Transform* r = rows->transform();
    GameObject* lists = Stretched("Lists", body->transform());
    // Quality reports 0 for Low, 1 for Medium and 2 for High to OnRenderScaleChange.
    panel->resolutionDropdown = Choice(r, lists->transform(), "Quality", 0, {"Low", "Medium", "High"},
                                       &OptionsUIPanel::OnRenderScaleChange, panel);
    // The texts are UTF-8 written as hex escapes. The French name is split into two literals
    // because a hex escape takes every hex digit that follows, and the "a" of "ais" would
    // otherwise be read as part of it. New languages shift the indexes after them, which
    // OnLanguageChange receives.
    panel->languageDropdown =
        Choice(r, lists->transform(), "Language", 1,
               {"English (US)", "English (UK)", "Espa\xC3\xB1ol", "Espa\xC3\xB1ol (Latinoam\xC3\xA9rica)",
                "Fran\xC3\xA7"
                "ais",
                "Deutsch", "Portugu\xC3\xAAs (Brasil)"},
               &OptionsUIPanel::OnLanguageChange, panel);
    panel->soundToggle = Switch(r, "Sound", 2, &OptionsUIPanel::OnSoundToggle, panel);
    panel->musicToggle = Switch(r, "Music", 3, &OptionsUIPanel::OnMusicToggle, panel);
    panel->metricToggle = Switch(r, "Metric units", 4, &OptionsUIPanel::OnMetricSystemToggle, panel);
    panel->bagsNotificationToggle =
        Switch(r, "Bag alerts", 5, &OptionsUIPanel::OnBagNotificationToggle, panel);
    panel->tournamentsNotificationToggle =
        Switch(r, "Tournament alerts", 6, &OptionsUIPanel::OnTournamentNotificationToggle, panel);
    // RowY(7) is -315, so the first button row lies at -355, the next at -495 and the last at
    // -635, with the account id at -755. BuildTutorialLayer repeats this formula for its hint, so
    // both have to change together.
    const float buttons = RowY(7) - 40.0f;
    WideButton(r, "ChangeNameButton", "CHANGE NAME", {-240.0f, buttons},
               Bound<OptionsUIPanel, &OptionsUIPanel::OpenChangeNamePopup>(panel));
    engine::Button* connect =
        WideButton(r, "ConnectButton", "", {240.0f, buttons},
                   Bound<OptionsUIPanel, &OptionsUIPanel::OnConnectButtonPressed>(panel));
    connect->gameObject()->AddComponent<ConnectButtonEnableRule>();
    // Relies on AddButton naming its text node "Caption". The button is created with an empty text
    // and the label is handed to the panel; if the node is not found, the list simply gets no
    // entry.
    if (engine::Transform* caption = connect->transform()->Find("Caption"))
        panel->connectTextRefsList.emplace_back(caption->gameObject()->GetComponent<engine::Label>());
    WideButton(r, "CopyIdButton", "COPY ID", {-240.0f, buttons - 140.0f},
               Bound<OptionsUIPanel, &OptionsUIPanel::CopyAzureId>(panel));
    WideButton(r, "LegalButton", "LEGAL", {240.0f, buttons - 140.0f},
               Bound<OptionsUIPanel, &OptionsUIPanel::ShowLegalPopup>(panel));
    WideButton(r, "AboutButton", "ABOUT", {-240.0f, buttons - 280.0f},
               Bound<OptionsUIPanel, &OptionsUIPanel::ShowAboutPopup>(panel));
    panel->azureIdTextRef = AddLabel(r, "AccountId", "", {800.0f, 60.0f}, {0.0f, buttons - 400.0f}, 30.0f);
    // Built last so that both popups, which are children of the same body, cover the rows and the
    // dropdown lists.
    BuildLegalPopup(body->transform(), panel);
    BuildAboutPopup(body->transform(), panel);
}

// ---- Change name ----

void BuildChangeNamePopup(GameObject& root) {
    GameObject* card = nullptr;
    auto* panel = PopupPanel<ChangeNamePopup>(root, "ChangeNamePopup", UIPanel::ChangeNamePopup,
                                              {900.0f, 760.0f}, card);
    AddLabel(card->transform(), "Title", "CHANGE NAME", {700.0f, 90.0f}, {0.0f, 290.0f}, 60.0f);
    panel->previewLabel = AddLabel(card->transform(), "Preview", "", {700.0f, 70.0f}, {0.0f, 180.0f}, 44.0f);
    // The field needs both parts wired: the image as its target graphic and a separate label as
    // the text it types into. The label is dark because the field behind it is almost white.
    GameObject* field = Node("InputField", card->transform(), {700.0f, 110.0f}, {0.0f, 50.0f});
    engine::Image* fieldImage = AddImage(field, Color{0.95f, 0.95f, 1.0f, 1.0f}, "ui/button");
    auto* input = field->AddComponent<engine::InputField>();
    input->SetTargetGraphic(fieldImage);
    engine::Label* typed = AddLabel(field->transform(), "Text", "", {660.0f, 100.0f}, {}, 46.0f);
    typed->SetColor(Color{0.1f, 0.1f, 0.2f, 1.0f});
    input->SetTextComponent(typed);
    // Typing stops at 32 characters; this is a limit on the length alone, not a check of the name.
    input->SetCharacterLimit(32);
    panel->inputField = input;
    panel->errorLabel = AddLabel(card->transform(), "Error", "", {800.0f, 70.0f}, {0.0f, -60.0f}, 36.0f);
    panel->errorLabel.Get()->SetColor(Color{1.0f, 0.45f, 0.4f, 1.0f});
    // The panel keeps the confirm button as well as being bound to its click, which gives it
    // access to the button's state.
    panel->changeNameButton =
        AddButton(card->transform(), "ChangeNameButton", "CONFIRM", {420.0f, 130.0f}, {0.0f, -240.0f}, kClaim,
                  Bound<ChangeNamePopup, &ChangeNamePopup::ChangeName>(panel));
}

// ---- Inbox ----

void BuildInboxCard(GameObject& root, bool reward) {
    // One builder for all three card templates. Every card gets title, date, message and the
    // expand toggle; the reward flag adds the icon and the claim button.
    Rect(&root)->SetSizeDelta({kCardWidth, 600.0f});
    AddImage(&root, kCard, "ui/button");
    auto* card = root.AddComponent<InboxItemUI>();
    card->title = AddLabel(root.transform(), "Title", "", {700.0f, 70.0f}, {-100.0f, 240.0f}, 46.0f);
    card->title.Get()->SetAlignment(engine::Label::Alignment::Left);
    card->received = AddLabel(root.transform(), "Received", "", {300.0f, 50.0f}, {300.0f, 240.0f}, 30.0f);
    card->message = AddLabel(root.transform(), "Message", "", {860.0f, 300.0f}, {0.0f, 20.0f}, 38.0f);
    // One button carries both icons in the same spot, "-" and "+". The card receives them as
    // collapseIcon and expandIcon so that it can show the one that fits its state.
    GameObject* toggle = Node("Toggle", root.transform(), {110.0f, 80.0f}, {400.0f, 160.0f});
    auto* toggleButton = toggle->AddComponent<engine::Button>();
    toggleButton->onClick.AddListener(Bound<InboxItemUI, &InboxItemUI::OnToggleCLick>(card));
    GameObject* collapse = Node("Collapse", toggle->transform(), {80.0f, 80.0f});
    AddLabel(collapse->transform(), "Caption", "-", {80.0f, 80.0f}, {}, 56.0f);
    GameObject* expand = Node("Expand", toggle->transform(), {80.0f, 80.0f});
    AddLabel(expand->transform(), "Caption", "+", {80.0f, 80.0f}, {}, 56.0f);
    card->collapseIcon = collapse;
    card->expandIcon = expand;
    // Message cards end here, so their rewardIcon is never assigned; code that uses it has to
    // allow for that.
    if (!reward) return;
    GameObject* icon = Node("RewardIcon", root.transform(), {180.0f, 180.0f}, {-330.0f, -200.0f});
    card->rewardIcon = AddImage(icon, Color::White(), "ui/button");
    card->rewardIcon.Get()->SetRaycastTarget(false);
    AddButton(root.transform(), "ClaimButton", "CLAIM", {360.0f, 120.0f}, {250.0f, -200.0f}, kClaim,
              Bound<InboxItemUI, &InboxItemUI::OnClaimButtonClick>(card));
}

void BuildInboxPanel(GameObject& root) {
    GameObject* body = nullptr;
    auto* panel = ScreenPanel<InboxMenu2UIPanel>(root, "InboxMenu2", UIPanel::InboxMenu2, body);
    AddLabel(body->transform(), "Title", "INBOX", {700.0f, 100.0f}, {0.0f, 820.0f}, 70.0f);
    CloseButton(body->transform(), panel, {440.0f, 820.0f});
    // Lies in the middle of the body, in the same area as the message list, so the panel holds a
    // reference to each of them.
    panel->noItemsMessage =
        AddLabel(body->transform(), "NoItems", "NO MESSAGES", {800.0f, 100.0f}, {0.0f, 0.0f}, 50.0f);
    GameObject* shown = Node("Messages", body->transform(), {kCardWidth + 40.0f, 1500.0f}, {0.0f, -60.0f});
    panel->messagesContainer = shown;
    // Cards belong under the scroll view's content node, not under "Messages", or they would
    // neither scroll nor be spaced by the list's 16.
    GameObject* list =
        build::VerticalScrollList(shown, "List", 16.0f, Color{0.0f, 0.0f, 0.0f, 0.25f}).content;
    panel->itemsContainer = list->transform();
    // Template names, not objects: a card is made from one of them, so all three must be
    // registered by the time the inbox fills its list.
    panel->unclaimedReward = kInboxRewardCard;
    panel->claimedReward = kInboxClaimedCard;
    panel->regularMessage = kInboxMessageCard;
}

// The inbox button with its badge, under the home screen's right-hand buttons (it slides with them).
void BuildInboxButton(MainMenuUIContainer& container) {
    BaseUIPanel* strip = container.belowTopBar.Get();
    // The strip, its container and the "Right" node may each be missing; in that case no inbox
    // button is made and the rest of the menu still builds.
    engine::Transform* right =
        strip && strip->container.Get() ? strip->container.Get()->transform()->Find("Right") : nullptr;
    if (!right) return;
    // Created without a click handler because the InboxHolder it calls is added to the button
    // itself and does not exist yet. The listener follows once it does.
    engine::Button* button =
        AddButton(right, "InboxButton", "INBOX", {260.0f, 130.0f}, {0.0f, -330.0f}, kButton, nullptr);
    auto* holder = button->gameObject()->AddComponent<InboxHolder>();
    button->onClick.AddListener(Bound<InboxHolder, &InboxHolder::OnClick>(holder));
    // Centred at (115, 50) on a 260 by 130 button, so the 50 wide badge overhangs the top right
    // corner by 10.
    GameObject* badge = Node("Badge", button->transform(), {50.0f, 50.0f}, {115.0f, 50.0f});
    AddImage(badge, kBadge, "ui/circle")->SetRaycastTarget(false);
    holder->badge = badge;
    // Comes last, after the badge has been assigned, so the first update already has its node.
    holder->SetBadge();
}

// ---- Tutorial overlays ----

void OpenChangeNameFromOptions() {
    // Looks the panel up at the moment of the tap instead of holding a pointer from build time.
    // Without a container or an options panel the tap does nothing.
    BaseUIContainer* container = BaseUIContainer::instance();
    if (auto* options = container ? container->GetPanel<OptionsUIPanel>(UIPanel::OptionsMenu) : nullptr)
        options->OpenChangeNamePopup();
}

// Right above the panels: the cover that holds input while a hint is up, and the hints, each with its own
// tap target above the cover.
void BuildTutorialLayer(engine::Transform* panels) {
    // The layer becomes a sibling of the panels node, so that node must have a parent. The index
    // right after it places the tutorial above every panel but below whatever follows in the
    // canvas.
    engine::Transform* canvas = panels->parent();
    GameObject* layer = Stretched("Tutorial", canvas);
    layer->transform()->SetSiblingIndex(panels->GetSiblingIndex() + 1);
    auto* block = layer->AddComponent<BlockInputInFtue>();
    // First child of the layer, so the hint added after it lies on top and its button stays
    // reachable while the cover blocks everything beneath.
    GameObject* cover = Stretched("Blocker", layer->transform());
    build::AddPlainImage(cover, Color{0.0f, 0.0f, 0.0f, 0.45f})->SetRaycastTarget(true);
    cover->SetActive(false);
    block->blocker = cover;

    // The change-name step, over the options screen's change-name button.
    GameObject* hint = Stretched("ChangeNameHint", layer->transform());
    // The behaviour sits on the hint and switches the "Container" child, so it stays active while
    // the hint itself is hidden.
    auto* popup = hint->AddComponent<FtuePopupBehaviour>();
    popup->step = Online::Server::Models::FtueStep::StepChangeName;
    GameObject* shown = Stretched("Container", hint->transform());
    popup->container = shown;
    // Evaluates to (-240, -355), the centre of the options screen's change-name button. The target
    // below has the same 440 by 110 size too, so it covers that button exactly.
    const Vector2 button{-240.0f, RowY(7) - 40.0f};
    GameObject* bubble =
        Node("Bubble", shown->transform(), {620.0f, 150.0f}, {button.x + 80.0f, button.y + 170.0f});
    AddImage(bubble, Color::White(), "ui/button")->SetRaycastTarget(false);
    popup->description = AddLabel(bubble->transform(), "Text", "Pick the name other players see!",
                                  {580.0f, 130.0f}, {}, 38.0f);
    popup->description.Get()->SetColor(kDark);
    AddButton(shown->transform(), "Target", "CHANGE NAME", {440.0f, 110.0f}, button, kClaim,
              OpenChangeNameFromOptions);
    // The hand starts at (-90, -445) and its target lies at (-130, -395), up and to the left
    // towards the button. The target is an empty 1 by 1 node that serves as a position and draws
    // nothing.
    GameObject* hand =
        Node("Hand", shown->transform(), {80.0f, 80.0f}, {button.x + 150.0f, button.y - 90.0f});
    AddImage(hand, Color{1.0f, 0.85f, 0.3f, 1.0f}, "ui/circle")->SetRaycastTarget(false);
    GameObject* handTarget =
        Node("HandTarget", shown->transform(), {1.0f, 1.0f}, {button.x + 110.0f, button.y - 40.0f});
    auto* move = hand->AddComponent<HandMoveBehaviour>();
    move->transformHand = hand->transform();
    move->target = handTarget->transform();
    shown->SetActive(false);
}

// ---- Notification dots on the home screen's buttons ----

const Color kDotColors[] = {{0.2f, 0.75f, 0.35f, 1.0f}, {1.0f, 0.8f, 0.15f, 1.0f}, {0.9f, 0.2f, 0.2f, 1.0f}};

NotificationDotUI* AddDot(engine::Transform* button, NotificationTrigger triggers, bool showCount = false) {
    // A missing button is allowed and yields no dot, which lets callers pass the result of a
    // failed lookup straight in.
    if (!button) return nullptr;
    const Vector2 size = Rect(button->gameObject())->sizeDelta();
    // The widget stays enabled (it listens); only its bubble hides.
    GameObject* holder = Node("Dot", button, {54.0f, 54.0f}, {size.x / 2.0f - 20.0f, size.y / 2.0f - 20.0f});
    auto* dot = holder->AddComponent<NotificationDotUI>();
    GameObject* bubble = Node("Bubble", holder->transform(), {54.0f, 54.0f});
    // The looks, their names and kDotColors share one index: 0 is green, 1 yellow and 2 red.
    // Changing the order in one of them means changing it in the others and in the three
    // assignments below.
    engine::GameObject* looks[3] = {};
    const char* names[] = {"Green", "Yellow", "Red"};
    for (int i = 0; i < 3; ++i) {
        looks[i] = Node(names[i], bubble->transform(), {54.0f, 54.0f});
        AddImage(looks[i], kDotColors[i], "ui/circle")->SetRaycastTarget(false);
    }
    dot->greenContainer = looks[0];
    dot->yellowContainer = looks[1];
    dot->redContainer = looks[2];
    dot->countText = AddLabel(bubble->transform(), "Count", "", {54.0f, 54.0f}, {}, 32.0f);
    dot->bubbleContainer = bubble;
    dot->triggers = triggers;
    dot->showCount = showCount;
    // Has to follow the assignments above, since the component gets its containers, triggers and
    // count setting from them and not from a constructor.
    dot->LoadDots();
    return dot;
}

void BuildHomeDots(MainMenuUIContainer& container) {
    using T = NotificationTrigger;
    // Looks for a path below the panel's container, not below the panel itself. A missing panel,
    // container or node gives null, and AddDot then skips that dot.
    const auto find = [](const engine::Ref<BaseUIPanel>& panel, const char* path) -> engine::Transform* {
        BaseUIPanel* p = panel.Get();
        engine::GameObject* root = p ? p->container.Get() : nullptr;
        return root ? root->transform()->Find(path) : nullptr;
    };
    // The triggers are flags joined with |, so one dot stands for several kinds of news at once.
    AddDot(find(container.belowTopBar, "Left/CharacterButton"), T::NewCharacter | T::CharacterUpgrade |
                                                                    T::NewShoe | T::NewFootball |
                                                                    T::ShoeUpgrade | T::FootbalUpgrade);
    AddDot(find(container.belowTopBar, "Right/EventsButton"),
           T::TournamentAvailable | T::ParticipatingInTournament | T::NewBattlePass | T::BattlePassClaim |
               T::DailyChallengeAccuracy | T::DailyChallengeCurve | T::DailyChallengePower);
    AddDot(find(container.belowTopBar, "Right/MissionsButton/Container"),
           T::NewMission | T::MissionToClaim | T::DailyMissionToClaim | T::WeeklyMissionToClaim);
    // The one home dot that asks for a count; the other three leave showCount at its default of
    // false.
    AddDot(find(container.bottomBar, "CareerEntry"), T::NewCareerLevel | T::NewCareerReward, true);
}

}  // namespace

NotificationDotUI* AddNotificationDot(engine::Transform* button, NotificationTrigger triggers,
                                      bool showCount) {
    // Opens the file-local builder to other code, with the same result: null when there is no
    // button.
    return AddDot(button, triggers, showCount);
}

void RegisterShellTemplates() {
    // Registering hands over a function that fills an empty root object; the builder does its work
    // when the template is created by name.
    engine::Templates::Register(kChangeNamePopup, BuildChangeNamePopup);
    engine::Templates::Register(kOptionsPanel, BuildOptionsPanel);
    engine::Templates::Register(kInboxPanel, BuildInboxPanel);
    engine::Templates::Register(kInboxRewardCard, [](GameObject& root) { BuildInboxCard(root, true); });
    // Built by the same call as the unclaimed reward card, so a change to the reward branch of
    // BuildInboxCard reaches both templates.
    engine::Templates::Register(kInboxClaimedCard, [](GameObject& root) { BuildInboxCard(root, true); });
    engine::Templates::Register(kInboxMessageCard, [](GameObject& root) { BuildInboxCard(root, false); });
}

void BuildShellMenuParts(MainMenuUIContainer& container, engine::Transform* panels) {
    // Full screens lie below the overlay that dims behind popups, so the popups they open come on top.
    const UIContainerOverlay* overlay =
        container.overlays.empty() ? nullptr : container.overlays.front().Get();
    // Creates a screen and moves it to the overlay's place among the siblings. For screens added
    // after the overlay this pushes the overlay up by one: with the overlay at 5, the inbox takes
    // 5, then the options screen takes 6 and the overlay ends at 7. Without an overlay the screen
    // stays where it was created.
    const auto screen = [&](const char* name) {
        BaseUIPanel* panel = build::PanelFrom(name, panels);
        if (panel && overlay) panel->transform()->SetSiblingIndex(overlay->transform()->GetSiblingIndex());
        return panel;
    };
    container.inboxMenu2 = screen(kInboxPanel);
    container.settingsMenu = screen(kOptionsPanel);
    // Made directly and not through the screen helper, so it keeps its place above the overlay.
    container.changeNamePopup = build::PanelFrom(kChangeNamePopup, panels);
    BuildInboxButton(container);
    BuildTutorialLayer(panels);
    BuildHomeDots(container);
    // These two objects get no parent and nothing here keeps a pointer to them; their components
    // work on their own.
    GameObject::Create("MenuChecks")->AddComponent<CheckAtStartMainMenu>();
    GameObject::Create("LeagueRewardMessages")->AddComponent<LeagueRewardMessagePopups>();
}

}  // namespace scenes
