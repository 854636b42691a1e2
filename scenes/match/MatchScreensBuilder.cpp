/*
 * Builds the match's two end screens, the pause menu and the pause button under a canvas. Screen
 * makes the common frame of a panel, switched off, and the two end screens share their player
 * sides, result block and continue button through SharedParts. The builders fill the panel's
 * fields while its root is still inactive, and the public functions turn the root on at the end.
 * In the match the container gets its pointers before that; a caller of BuildPauseMenuPanel
 * receives a panel that is already on.
 */
#include "scenes/match/MatchScreensBuilder.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "frame/ui/BagUIRefs.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/widgets/AnimatedToggle.h"
#include "match/ui/EndGameMatchResult.h"
#include "match/ui/EndGamePlayerDetails.h"
#include "match/ui/EndGameUIPanel.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/PauseGameButton.h"
#include "match/ui/PauseGameUIPanel.h"
#include "match/ui/TournamentEndGameUIPanel.h"
#include "scenes/kit/EconomyWidgets.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/menus/bags/EconomyTemplates.h"
#include "scenes/menus/home/CharacterStage.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace build;

constexpr Color kBackdrop{0.05f, 0.09f, 0.16f, 0.92f};
constexpr Color kWin{0.95f, 0.75f, 0.2f, 1.0f};
constexpr Color kLose{0.35f, 0.38f, 0.45f, 1.0f};
constexpr Color kButton{0.2f, 0.65f, 0.3f, 1.0f};
constexpr Color kPicture{1.0f, 1.0f, 1.0f, 1.0f};

// A full-screen panel root, hidden until its container shows it; returns the visible root.
template <class Panel>
GameObject* Screen(const char* name, engine::Transform* canvas, UIPanel id, Panel*& panel) {
    GameObject* root = Stretched(name, canvas);
    // Off while the component is added and the callers fill its fields, so nothing on the panel
    // that waits for activation runs on a half-built screen. The root has to be switched on
    // afterwards.
    root->SetActive(false);
    // The panel goes out through the reference parameter, which also lets the compiler deduce
    // Panel; callers pass a null pointer and may use it only after this call.
    panel = root->AddComponent<Panel>();
    panel->myPanelType = id;
    GameObject* visible = Stretched("Container", root->transform());
    AddImage(visible, kBackdrop)->SetRaycastTarget(true);
    auto* animation = visible->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    panel->animations.emplace_back(animation);
    panel->container = visible;
    return visible;
}

GameObject* Framing(const char* name, engine::Transform* parent, Vector2 size, Color color) {
    GameObject* go = Node(name, parent, size);
    AddImage(go, color);
    return go;
}

// The sides sit at x = -260 and 260 and are 480 wide, which leaves 40 between them. Both the win
// and the lose look are built and left active here; the component holds all four objects, so one
// look can be picked once the result is known.
EndGamePlayerDetails* PlayerDetails(const char* name, engine::Transform* parent, bool isLeft) {
    GameObject* side = Node(name, parent, {480.0f, 860.0f}, {isLeft ? -260.0f : 260.0f, 80.0f});
    auto* details = side->AddComponent<EndGamePlayerDetails>();
    details->container = Rect(side);
    details->isLeft = isLeft;
    details->winBackground = Framing("WinBackground", side->transform(), {480.0f, 860.0f}, kWin);
    details->loseBackground = Framing("LoseBackground", side->transform(), {480.0f, 860.0f}, kLose);
    // Made between the backgrounds and the foreground strips, so that it is drawn over the first
    // and under the second.
    GameObject* picture = Node("ModelRenderTexture", side->transform(), {440.0f, 820.0f});
    AddVersusPicture(picture, isLeft);
    details->modelRenderTexture = picture;
    details->winForeground = Framing("WinForeground", side->transform(), {480.0f, 40.0f}, kWin);
    details->loseForeground = Framing("LoseForeground", side->transform(), {480.0f, 40.0f}, kLose);
    return details;
}

// Holds two alternative contents in the same area, the scores and the forfeit text; the forfeit
// one starts hidden, so the scores show unless the result is switched over.
EndGameMatchResult* MatchResult(engine::Transform* parent) {
    GameObject* block = Node("EndGameMatchResult", parent, {1000.0f, 260.0f}, {0.0f, -470.0f});
    auto* result = block->AddComponent<EndGameMatchResult>();
    GameObject* scores = Node("DefaultContainer", block->transform(), {1000.0f, 260.0f});
    result->defaultContainer = scores;
    result->leftPlayerName = AddLabel(scores->transform(), "LeftName", "", {420.0f, 70.0f}, {-260.0f, 90.0f});
    result->rightPlayerName =
        AddLabel(scores->transform(), "RightName", "", {420.0f, 70.0f}, {260.0f, 90.0f});
    result->leftPlayerScore =
        AddLabel(scores->transform(), "LeftScore", "0", {200.0f, 140.0f}, {-160.0f, -40.0f}, 110.0f);
    result->rightPlayerScore =
        AddLabel(scores->transform(), "RightScore", "0", {200.0f, 140.0f}, {160.0f, -40.0f}, 110.0f);
    result->minusSign =
        AddLabel(scores->transform(), "Minus", "-", {80.0f, 140.0f}, {0.0f, -40.0f}, 110.0f)->gameObject();
    GameObject* forfeit = Node("ForfeitContainer", block->transform(), {1000.0f, 260.0f});
    AddLabel(forfeit->transform(), "ForfeitText", "FORFEIT", {900.0f, 120.0f}, {}, 80.0f);
    forfeit->SetActive(false);
    result->forfeitContainer = forfeit;
    return result;
}

// A template because it writes the same-named fields of both end panel classes; a Panel has to
// offer leftPlayer, rightPlayer, endGameMatchResult, continueButton and BackToMainMenu. The parts
// a screen adds after this call lie above the shared ones.
template <class Panel>
void SharedParts(Panel& panel, GameObject* visible) {
    panel.leftPlayer = PlayerDetails("LeftPlayer", visible->transform(), true);
    panel.rightPlayer = PlayerDetails("RightPlayer", visible->transform(), false);
    panel.endGameMatchResult = MatchResult(visible->transform());
    panel.continueButton = AddButton(visible->transform(), "ContinueButton", "CONTINUE", {520.0f, 150.0f},
                                     {0.0f, -820.0f}, kButton, Bound<Panel, &Panel::BackToMainMenu>(&panel))
                               ->gameObject();
}

// The bag art the match's end screen shows: the menu's shipped table.
std::shared_ptr<const BagUIRefs> EndScreenBagRefs() {
    // Built on the first call and kept for the life of the program, so a later end screen shares
    // the one table instead of copying it.
    static const auto refs = std::make_shared<const BagUIRefs>(ShippedBagRefs());
    return refs;
}

EndGameUIPanel* BuildEndGame(engine::Transform* canvas) {
    EndGameUIPanel* panel = nullptr;
    GameObject* visible = Screen("EndGameUIPanel", canvas, UIPanel::EndGame, panel);
    SharedParts(*panel, visible);
    panel->youWinText = AddLabel(visible->transform(), "YouWin", "", {900.0f, 120.0f}, {0.0f, 700.0f}, 90.0f);
    // League and career points occupy the same spot at (-300, -640), so only one of the two
    // containers can be shown without overlap.
    GameObject* league = Node("LeaguePoints", visible->transform(), {300.0f, 80.0f}, {-300.0f, -640.0f});
    panel->leaguePointsText = AddLabel(league->transform(), "Text", "", {300.0f, 80.0f}, {});
    panel->leaguePointsContainer = league;
    GameObject* career = Node("CareerPoints", visible->transform(), {300.0f, 80.0f}, {-300.0f, -640.0f});
    panel->careerPointsText = AddLabel(career->transform(), "Text", "", {300.0f, 80.0f}, {});
    panel->careerPointsContainer = career;
    // The rows lie at x = 40, 270 and 500; with a width of 220 they are 10 apart.
    for (int i = 0; i < 3; ++i) {
        GameObject* row = Node("Reward" + std::to_string(i), visible->transform(), {220.0f, 80.0f},
                               {40.0f + 230.0f * static_cast<float>(i), -640.0f});
        panel->extraCurrencyRewards.emplace_back(economy_ui::CurrencyRow(row, 40.0f));
    }
    GameObject* bag = Node("ReceivedBag", visible->transform(), {160.0f, 160.0f}, {400.0f, 560.0f});
    panel->receivedBag = AddImage(bag, kPicture, "ui/button");
    panel->bagUIRefs = EndScreenBagRefs();
    return panel;
}

TournamentEndGameUIPanel* BuildTournamentEndGame(engine::Transform* canvas) {
    TournamentEndGameUIPanel* panel = nullptr;
    GameObject* visible = Screen("TournamentEndGameUIPanel", canvas, UIPanel::TournamentEndGame, panel);
    SharedParts(*panel, visible);
    panel->finalScoreText =
        AddLabel(visible->transform(), "FinalScore", "", {600.0f, 120.0f}, {0.0f, -640.0f}, 90.0f);
    return panel;
}

// An on/off switch with its caption; the two looks cross-fade.
template <auto Handler>
AnimatedToggle* Switch(engine::Transform* parent, const char* name, float y, PauseGameUIPanel* panel) {
    GameObject* row = Node(name, parent, {700.0f, 120.0f}, {0.0f, y});
    AddLabel(row->transform(), "Caption", name, {420.0f, 100.0f}, {-140.0f, 0.0f});
    GameObject* knob = Node("Switch", row->transform(), {200.0f, 100.0f}, {230.0f, 0.0f});
    auto* background = AddImage(knob, kLose);
    auto* toggle = knob->AddComponent<AnimatedToggle>();
    GameObject* on = Stretched("On", knob->transform());
    AddImage(on, kButton);
    toggle->onContainer = on->AddComponent<engine::CanvasGroup>();
    GameObject* off = Stretched("Off", knob->transform());
    AddImage(off, kLose);
    toggle->offContainer = off->AddComponent<engine::CanvasGroup>();
    // A click goes from the button to the toggle's OnClick, and the toggle's own event carries the
    // value on to the panel.
    auto* button = knob->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    button->onClick.AddListener(Bound<AnimatedToggle, &AnimatedToggle::OnClick>(toggle));
    // The listener keeps a Ref rather than the bare pointer, so an event that comes after the
    // panel is destroyed finds null and does nothing. Handler is a template argument and needs no
    // capture.
    engine::Ref<PauseGameUIPanel> owner(panel);
    toggle->ToggleEvent.AddListener([owner](bool value) {
        if (PauseGameUIPanel* p = owner.Get()) (p->*Handler)(value);
    });
    return toggle;
}

PauseGameUIPanel* BuildPauseMenu(engine::Transform* canvas) {
    PauseGameUIPanel* panel = nullptr;
    GameObject* visible = Screen("PauseGameUIPanel", canvas, UIPanel::PauseMenu, panel);
    panel->isMainScreenPanel = false;
    AddLabel(visible->transform(), "Title", "PAUSE", {800.0f, 140.0f}, {0.0f, 600.0f}, 100.0f);
    // The three rows are 150 apart and 120 high, so 30 remains between them.
    panel->soundToggle =
        Switch<&PauseGameUIPanel::OnSoundToggle>(visible->transform(), "SOUND", 300.0f, panel);
    panel->musicToggle =
        Switch<&PauseGameUIPanel::OnMusicToggle>(visible->transform(), "MUSIC", 150.0f, panel);
    panel->drawLineToggle =
        Switch<&PauseGameUIPanel::OnDrawLineToggle>(visible->transform(), "INPUT LINE", 0.0f, panel);
    AddButton(visible->transform(), "ResumeButton", "RESUME", {520.0f, 150.0f}, {0.0f, -250.0f}, kButton,
              Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
    panel->leaveGameButton =
        AddButton(visible->transform(), "LeaveButton", "LEAVE", {520.0f, 150.0f}, {0.0f, -450.0f}, kLose,
                  Bound<PauseGameUIPanel, &PauseGameUIPanel::LeaveGame>(panel));
    // The button is fully wired but starts hidden; the panel keeps the object so that it can be
    // switched on.
    GameObject* cheats =
        AddButton(visible->transform(), "CheatsButton", "CHEATS", {300.0f, 100.0f}, {0.0f, -650.0f}, kLose,
                  Bound<PauseGameUIPanel, &PauseGameUIPanel::OpenCheatsMenu>(panel))
            ->gameObject();
    cheats->SetActive(false);
    panel->openCheatsMenuButton = cheats;
    return panel;
}

// The on-screen pause button in the top corner of the match.
void BuildPauseButton(engine::Transform* canvas) {
    GameObject* corner = Node("PauseButton", canvas, {120.0f, 120.0f});
    engine::RectTransform* rect = Rect(corner);
    // Both anchors on the top right corner keep the button there at any canvas size. The position
    // is measured from the anchor, so (-90, -90) moves it 90 left and 90 down.
    rect->SetAnchorMin({1.0f, 1.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetAnchoredPosition({-90.0f, -90.0f});
    auto* pause = corner->AddComponent<PauseGameButton>();
    AddButton(corner->transform(), "Button", "II", {120.0f, 120.0f}, {}, kLose,
              Bound<PauseGameButton, &PauseGameButton::OnClick>(pause));
}

}  // namespace

void BuildMatchScreens(GameplayUIContainer& container, engine::Transform* canvas) {
    EndGameUIPanel* endGame = BuildEndGame(canvas);
    TournamentEndGameUIPanel* tournament = BuildTournamentEndGame(canvas);
    PauseGameUIPanel* pause = BuildPauseMenu(canvas);
    BuildPauseButton(canvas);
    // The container gets its pointers before any panel is turned on, so code that runs on
    // activation finds them set.
    container.endGamePanel = endGame;
    container.tournamentEndGamePanel = tournament;
    container.pauseGamePanel = pause;
    // The casts give the three pointers one type, which the initializer list needs.
    for (BaseUIPanel* panel : {static_cast<BaseUIPanel*>(endGame), static_cast<BaseUIPanel*>(tournament),
                               static_cast<BaseUIPanel*>(pause)})
        panel->gameObject()->SetActive(true);
}

PauseGameUIPanel* BuildPauseMenuPanel(engine::Transform* parent) {
    PauseGameUIPanel* pause = BuildPauseMenu(parent);
    // The root goes on before the caller receives the pointer, so a container can store it only
    // after activation, unlike in BuildMatchScreens.
    pause->gameObject()->SetActive(true);
    return pause;
}

void BuildPauseMenuButton(engine::Transform* parent) {
    BuildPauseButton(parent);
}

}  // namespace scenes
