/*
 * Builds the whole match HUD in code under a given canvas and hands back its GameplayUIContainer
 * component. MatchHudBuilder::Build creates the main panel, then calls one helper per part; each
 * helper makes its objects, adds the part's component and fills that component's fields with
 * references to them. Because fields are filled after AddComponent, each tree is wired while it or
 * an ancestor is inactive and switched on once complete. The shot timer and the tutorial hang
 * straight on the canvas, so they do their own switching. One shared match config serves both the
 * panel and the timer.
 */
#include "scenes/MatchHudBuilder.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/localization/LocalizedText.h"
#include "match/config/ConfigMain.h"
#include "match/config/ConfigMatchTutorial.h"
#include "match/keeper/GoalkeeperMinigame.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGamePlayerTurnIndicator.h"
#include "match/ui/InGameScoringFeedback.h"
#include "match/ui/InGameShotTimerUI.h"
#include "match/ui/InGameTopBarPlayerScoreShot.h"
#include "match/ui/InGameTopBarPlayerScores.h"
#include "match/ui/InGameTutorialUIPanel.h"
#include "match/ui/InGameUIPanel.h"
#include "match/ui/ShotResultMessageContainer.h"
#include "match/ui/ShotSpeedIndicator.h"
#include "scenes/GoalKeeperBuilder.h"
#include "scenes/SceneBuildHelpers.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Online::Server::Models::ShotResult;

// Links two steps: Build registers BuildShotMark under this name, and each score block stores the
// name as its prefab. Both must use the same string.
constexpr const char* kShotMarkTemplate = "match/TopBarShotMark";

// Channels run from 0 to 1 with alpha last. Alpha below 1, as here and in the highlight, lets what
// lies behind show through.
const Color kPanelColour{0.08f, 0.12f, 0.2f, 0.85f};
const Color kLocalColour{0.2f, 0.45f, 0.95f, 1.0f};
const Color kOpponentColour{0.9f, 0.3f, 0.25f, 1.0f};
const Color kSuccessColour{0.2f, 0.8f, 0.3f, 1.0f};
const Color kFailColour{0.85f, 0.2f, 0.2f, 1.0f};
const Color kNeutralColour{0.6f, 0.6f, 0.6f, 1.0f};
const Color kHighlightColour{1.0f, 0.85f, 0.2f, 0.6f};

// Makes a plain coloured rectangle. Raycasts are switched off so that decoration doesn't catch
// taps; anything that has to catch them needs another way of being made.
GameObject* Box(const std::string& name, Transform* parent, Vector2 size, Vector2 position, Color colour) {
    GameObject* go = build::Node(name, parent, size, position);
    build::AddImage(go, colour)->SetRaycastTarget(false);
    return go;
}

// A label that shows a text id in the current language.
engine::Label* LocalizedLabel(Transform* parent, const std::string& name, const std::string& textId,
                              Vector2 size, Vector2 position, float fontSize) {
    // The label starts empty because LocalizedText on the same object supplies the words. The id
    // is set only after the component is added, so pass a parent whose tree is still inactive, as
    // the three uses here do.
    engine::Label* label = build::AddLabel(parent, name, "", size, position, fontSize);
    auto* text = label->gameObject()->AddComponent<LocalizedText>();
    text->textId = textId;
    return label;
}

// One round mark: a grey dot that turns green or red.
void BuildShotMark(GameObject& root) {
    // The root comes from the template system and not from build::Node, so its size has to be set
    // here.
    engine::RectTransform::Ensure(&root)->SetSizeDelta({44.0f, 44.0f});
    auto* mark = root.AddComponent<InGameTopBarPlayerScoreShot>();
    GameObject* body = build::Stretched("Container", root.transform());
    mark->container = body;
    // The three dots share one centre and are all left active; choosing between them is up to the
    // mark component. The coloured dots are 40 wide against 36 for the grey one, so they cover it
    // fully when drawn over it.
    mark->defaultState = Box("Default", body->transform(), {36.0f, 36.0f}, {}, kNeutralColour);
    mark->successState = Box("Success", body->transform(), {40.0f, 40.0f}, {}, kSuccessColour);
    mark->failState = Box("Fail", body->transform(), {40.0f, 40.0f}, {}, kFailColour);
}

// A mark row laid out by the block: each mark is placed when made, so the row only gives the parent.
InGameTopBarPlayerScores* BuildScoreBlock(const std::string& name, Transform* parent, float x, Color colour) {
    // x shifts the block from the middle of the top bar. With 480 wide blocks at -280 and 280,
    // they span -520 to -40 and 40 to 520, which fits the 1080 wide bar and leaves a gap of 80
    // between them.
    GameObject* root = build::Node(name, parent, {480.0f, 200.0f}, {x, 0.0f});
    auto* block = root->AddComponent<InGameTopBarPlayerScores>();
    block->shotIndicatorPrefab = kShotMarkTemplate;
    block->highlightContainer = Box("Highlight", root->transform(), {480.0f, 200.0f}, {}, kHighlightColour);
    GameObject* portrait = build::Node("Portrait", root->transform(), {120.0f, 120.0f}, {-170.0f, 20.0f});
    Box("Frame", portrait->transform(), {120.0f, 120.0f}, {}, colour);
    block->portraitContainer = portrait;
    block->playerName =
        build::AddLabel(root->transform(), "Name", "", {300.0f, 50.0f}, {50.0f, 60.0f}, 34.0f);
    block->playerScore =
        build::AddLabel(root->transform(), "Score", "0", {100.0f, 80.0f}, {170.0f, 0.0f}, 60.0f);
    GameObject* marks = build::Node("Shots", root->transform(), {300.0f, 50.0f}, {30.0f, -60.0f});
    auto* row = marks->AddComponent<engine::HorizontalLayoutGroup>();
    // Five 44 wide marks with 8 between them take 5 * 44 + 4 * 8 = 252 of the row's 300. A sixth
    // would need 304.
    row->SetSpacing(8.0f);
    block->shotIndicatorContainer = marks;
    // The shootout row has the same place and size as the normal row, so the two overlap if both
    // hold marks.
    GameObject* shootout = build::Node("Shootout", root->transform(), {300.0f, 50.0f}, {30.0f, -60.0f});
    shootout->AddComponent<engine::HorizontalLayoutGroup>();
    block->shootoutIndicatorContainer = shootout;
    return block;
}

// Both turn messages lie at the same spot, so only one can be read at a time. Each name label is a
// child of its message and is hidden with it. Nothing is switched off here: the banner relies on
// the panel above it being inactive during the build.
InGamePlayerTurnIndicator* BuildTurnBanner(Transform* parent) {
    GameObject* root = build::Node("TurnIndicator", parent, {900.0f, 300.0f}, {0.0f, 300.0f});
    auto* banner = root->AddComponent<InGamePlayerTurnIndicator>();
    GameObject* local = Box("LocalTurn", root->transform(), {900.0f, 140.0f}, {0.0f, 60.0f}, kLocalColour);
    banner->localPlayerTurnMessage = local;
    banner->localPlayerName = build::AddLabel(local->transform(), "Name", "", {860.0f, 120.0f}, {}, 56.0f);
    GameObject* opponent =
        Box("OpponentTurn", root->transform(), {900.0f, 140.0f}, {0.0f, 60.0f}, kOpponentColour);
    banner->opponentTurnMessage = opponent;
    banner->opponentName = build::AddLabel(opponent->transform(), "Name", "", {860.0f, 120.0f}, {}, 56.0f);
    GameObject* round = Box("Round", root->transform(), {600.0f, 100.0f}, {0.0f, -70.0f}, kPanelColour);
    banner->roundNumberContainer = round;
    // The round text spans -180 to 180, and the scores at -240 and 240 reach from 190 to 290 on
    // either side, so the three don't touch and stay inside the 600 wide box.
    banner->roundNumberLabel = build::AddLabel(round->transform(), "Label", "", {360.0f, 90.0f}, {}, 44.0f);
    banner->leftScore =
        build::AddLabel(round->transform(), "Left", "0", {100.0f, 90.0f}, {-240.0f, 0.0f}, 50.0f);
    banner->rightScore =
        build::AddLabel(round->transform(), "Right", "0", {100.0f, 90.0f}, {240.0f, 0.0f}, 50.0f);
    return banner;
}

ShotResultMessageContainer* BuildMessage(const std::string& name, Transform* parent, Vector2 position,
                                         Color colour) {
    GameObject* go = Box(name, parent, {700.0f, 130.0f}, position, colour);
    auto* message = go->AddComponent<ShotResultMessageContainer>();
    // Box has already put the Image on this object, so the background is the message's own
    // rectangle and not a child.
    message->backgroundRef = go->GetComponent<engine::Image>();
    message->textRef = build::AddLabel(go->transform(), "Text", "", {680.0f, 120.0f}, {}, 60.0f);
    return message;
}

InGameScoringFeedback* BuildScoringFeedback(Transform* parent) {
    GameObject* root = build::Node("ScoringFeedback", parent, {1080.0f, 300.0f}, {0.0f, 100.0f});
    auto* feedback = root->AddComponent<InGameScoringFeedback>();
    // Each result gets its own pair of messages, one for the local player and one for the
    // opponent, all stacked at the root's centre. A result missing from this list gets no element,
    // so a new ShotResult value must be added here to have a message.
    for (const ShotResult result :
         {ShotResult::AmazingGoal, ShotResult::Goal, ShotResult::Miss, ShotResult::WallHit,
          ShotResult::OffTheCrossbar, ShotResult::GoalkeeperCatched, ShotResult::GoalkeeperDeflected,
          ShotResult::OffThePost, ShotResult::TimeOut}) {
        // The enum's number keeps the object names distinct within the root.
        const std::string id = std::to_string(static_cast<int>(result));
        ShotResultElement element;
        element.shotResult = result;
        element.playerContainer = BuildMessage("Player" + id, root->transform(), {}, kLocalColour);
        element.opponentContainer = BuildMessage("Opponent" + id, root->transform(), {}, kOpponentColour);
        feedback->shotResultElements.push_back(element);
    }
    return feedback;
}

ShotSpeedIndicator* BuildShotSpeed(Transform* parent) {
    // The small root only marks a position; the visible box is its child, and that child is what
    // the component receives as its container.
    GameObject* root = build::Node("ShotSpeed", parent, {10.0f, 10.0f});
    auto* speed = root->AddComponent<ShotSpeedIndicator>();
    GameObject* box = Box("Container", root->transform(), {260.0f, 90.0f}, {}, kPanelColour);
    speed->container = engine::RectTransform::Ensure(box);
    speed->offScreenPosition = -1200.0f;
    speed->speedLabel = build::AddLabel(box->transform(), "Speed", "", {240.0f, 80.0f}, {}, 40.0f);
    return speed;
}

void BuildIntroTaskLine(InGameUIPanel* panel, Transform* parent) {
    GameObject* area = Box("FtueArea", parent, {700.0f, 160.0f}, {0.0f, 820.0f}, kPanelColour);
    // The line starts hidden and the panel keeps the reference for showing it. Its box spans 740
    // to 900 in height, inside the top bar's 730 to 950, so the two would overlap if shown
    // together.
    area->SetActive(false);
    panel->ftueArea = area;
    panel->ftueTaskIndicator =
        build::AddLabel(area->transform(), "Task", "", {660.0f, 70.0f}, {0.0f, 35.0f}, 44.0f);
    // The marks are centred under the task text: i = 0, 1, 2 gives x = -80, 0, 80. They are active
    // themselves and hidden only through the area, and their order in the list is left to right.
    for (int i = 0; i < 3; ++i) {
        GameObject* mark = Box("Progress" + std::to_string(i), area->transform(), {50.0f, 50.0f},
                               {-80.0f + 80.0f * static_cast<float>(i), -40.0f}, kSuccessColour);
        panel->ftueProgressElements.emplace_back(mark);
    }
}

void BuildShotTimer(std::shared_ptr<const ConfigMain> config, Transform* parent) {
    GameObject* root = build::Node("ShotTimer", parent, {1080.0f, 400.0f}, {0.0f, -500.0f});
    // The parent is the canvas, which isn't switched off during the build, so the timer needs its
    // own inactive period until all its fields are set.
    root->SetActive(false);
    auto* timer = root->AddComponent<InGameShotTimerUI>();
    timer->config = std::move(config);
    GameObject* frame = Box("BarFrame", root->transform(), {700.0f, 40.0f}, {0.0f, -150.0f}, kPanelColour);
    timer->inGameTimerProgressBarFrame = frame;
    GameObject* bar = build::Node("Bar", root->transform(), {680.0f, 28.0f}, {0.0f, -150.0f});
    // This image doesn't go through Box, so its raycasts are switched off by hand below. At 680 by
    // 28 it leaves a rim of 10 at the sides and 6 above and below inside the frame.
    auto* fill = build::AddImage(bar, kFailColour);
    fill->SetRaycastTarget(false);
    // The fill amount has an effect only on an image of the Filled type. Starting at 0 keeps the
    // bar empty until the amount is raised.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    timer->inGameTimerProgressBar = fill;
    timer->shootInObject =
        LocalizedLabel(root->transform(), "ShootIn", "GAME_SHOOT_NOW", {600.0f, 60.0f}, {0.0f, 120.0f}, 40.0f)
            ->gameObject();
    // The digits have fixed text and lie on top of each other, so the timer gets the objects to
    // switch rather than labels to rewrite.
    timer->three =
        build::AddLabel(root->transform(), "Three", "3", {200.0f, 200.0f}, {}, 160.0f)->gameObject();
    timer->two = build::AddLabel(root->transform(), "Two", "2", {200.0f, 200.0f}, {}, 160.0f)->gameObject();
    timer->one = build::AddLabel(root->transform(), "One", "1", {200.0f, 200.0f}, {}, 160.0f)->gameObject();
    root->SetActive(true);
}

void BuildTutorial(Transform* canvas) {
    std::string error;
    std::optional<ConfigMatchTutorial> steps = ConfigMatchTutorial::LoadShipped(error);
    GameObject* root = build::Stretched("InGameTutorialUIPanel", canvas);
    root->SetActive(false);
    auto* tutorial = root->AddComponent<InGameTutorialUIPanel>();
    // If the steps can't be loaded, the panel is still built, but its config stays unset.
    if (steps) tutorial->config = std::make_shared<const ConfigMatchTutorial>(std::move(*steps));
    // The blocker lies under the panel, so a tap on it reaches the panel's click handler.
    GameObject* blocker = build::Stretched("InputBlocker", root->transform());
    // Box isn't used here because it turns raycasts off, and taps would then pass through the
    // blocker.
    build::AddPlainImage(blocker, Color{0.0f, 0.0f, 0.0f, 0.35f});
    blocker->SetActive(false);
    tutorial->inputBlocker = blocker;
    const struct {
        ConfigMatchTutorial::DockArea area;
        float y;
    } docks[] = {{ConfigMatchTutorial::DockArea::Top, 540.0f},
                 {ConfigMatchTutorial::DockArea::Middle, 0.0f},
                 {ConfigMatchTutorial::DockArea::Bottom, -640.0f}};
    // Anchors are stored by dock area, so the table's order doesn't matter. They only mark
    // heights: a 260 tall bubble centred on Top spans 410 to 670, just below the top bar's lower
    // edge at 840 - 110 = 730.
    for (const auto& dock : docks) {
        GameObject* anchor = build::Node("Dock" + std::to_string(static_cast<int>(dock.area)),
                                         root->transform(), {10.0f, 10.0f}, {0.0f, dock.y});
        tutorial->contentAnchors[dock.area] = engine::RectTransform::Ensure(anchor);
    }
    GameObject* bubble =
        Box("Bubble", root->transform(), {900.0f, 260.0f}, {}, Color{1.0f, 1.0f, 1.0f, 0.95f});
    // Both fields refer to the same bubble, one as an object and one as its RectTransform, so
    // hiding or moving it takes the message and the tap line along.
    tutorial->contaniner = bubble;
    tutorial->content = engine::RectTransform::Ensure(bubble);
    tutorial->messageMain =
        build::AddLabel(bubble->transform(), "Message", "", {860.0f, 160.0f}, {0.0f, 30.0f}, 44.0f);
    tutorial->messageMain->SetColor(Color{0.1f, 0.1f, 0.15f, 1.0f});
    tutorial->tapToContinue = LocalizedLabel(bubble->transform(), "TapToContinue", "TUTORIAL_TAP_TO_CONTINUE",
                                             {600.0f, 50.0f}, {0.0f, -90.0f}, 32.0f);
    tutorial->tapToContinue->SetColor(Color{0.3f, 0.3f, 0.35f, 1.0f});
    // Each row holds the address of a field in the panel, so the loop can make a hand and store it
    // in the right slot. Left and right hands mirror each other in x, and all start hidden.
    const struct {
        engine::Ref<GameObject>* slot;
        const char* name;
        Vector2 at;
    } hands[] = {{&tutorial->handAnimationStraight_Left, "HandStraightLeft", {-120.0f, -300.0f}},
                 {&tutorial->handAnimationStraight_Right, "HandStraightRight", {120.0f, -300.0f}},
                 {&tutorial->handAnimationCurved_Left, "HandCurvedLeft", {-180.0f, -300.0f}},
                 {&tutorial->handAnimationCurved_Right, "HandCurvedRight", {180.0f, -300.0f}}};
    for (const auto& hand : hands) {
        GameObject* go = Box(hand.name, root->transform(), {90.0f, 90.0f}, hand.at, kHighlightColour);
        go->SetActive(false);
        *hand.slot = go;
    }
    GameObject* tapHint =
        Box("TapToSaveHint", root->transform(), {90.0f, 90.0f}, {0.0f, 200.0f}, kHighlightColour);
    tapHint->SetActive(false);
    tutorial->tapToSaveTutorialAnimation = tapHint;
    root->SetActive(true);
}

}  // namespace

// The canvas object must not be null, as it is used without a check. The returned component sits
// on a child of that canvas.
GameplayUIContainer* MatchHudBuilder::Build(std::shared_ptr<const ConfigMain> config,
                                            engine::GameObject* canvasObject) {
    // The registration outlives a single build, so a second call finds the template present and
    // skips this. It comes before the score blocks that refer to it by name.
    if (!engine::Templates::IsRegistered(kShotMarkTemplate))
        engine::Templates::Register(kShotMarkTemplate, BuildShotMark);
    Transform* canvas = canvasObject->transform();
    auto* uiObject = GameObject::Create("GameplayUIContainer", canvas);
    uiObject->SetActive(false);
    auto* ui = uiObject->AddComponent<GameplayUIContainer>();
    ui->canvasScaler = canvasObject->GetComponent<engine::CanvasScaler>();
    ui->inputBlocker = build::InputBlocker(canvas, canvasObject->GetComponent<engine::GraphicRaycaster>());
    GameObject* panelObject = build::Stretched("InGameUIPanel", canvas);
    // Kept inactive until the end so that the parts below, most of which don't switch themselves
    // off, are fully wired before the panel comes on.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<InGameUIPanel>();
    panel->myPanelType = UIPanel::InGame;
    // This copies the shared pointer, since the parameter is still needed for the shot timer
    // further down.
    panel->config = config;
    panel->canvas = canvasObject->GetComponent<engine::Canvas>();
    panel->listenForInputOnOpponentsTurn = true;
    GameObject* panelRoot = build::Stretched("Container", panelObject->transform());
    panel->container = panelRoot;

    GameObject* topBar =
        Box("TopBar", panelRoot->transform(), {1080.0f, 220.0f}, {0.0f, 840.0f}, kPanelColour);
    panel->localPlayerScore = BuildScoreBlock("LocalPlayerScore", topBar->transform(), -280.0f, kLocalColour);
    panel->opponentScore = BuildScoreBlock("OpponentScore", topBar->transform(), 280.0f, kOpponentColour);
    panel->turnIndicator = BuildTurnBanner(panelRoot->transform());
    panel->scoringIndicator = BuildScoringFeedback(panelRoot->transform());
    panel->shotSpeed = BuildShotSpeed(panelRoot->transform());
    // Attached to the panel object and not to panelRoot, so hiding the HUD's root doesn't hide
    // this label.
    panel->opponentsTurnIndicator =
        LocalizedLabel(panelObject->transform(), "OpponentsTurn", "GAME_OPPONENTS_TURN", {900.0f, 100.0f},
                       {0.0f, -200.0f}, 50.0f);
    // The intro's task line shows while the rest of the HUD is hidden, so it lies beside the HUD's root.
    BuildIntroTaskLine(panel, panelObject->transform());

    // When the minigame can't be read, the reason is logged, goalkeeperMinigame stays unset and
    // the rest of the HUD is still built.
    std::string error;
    if (auto widget = GoalKeeperBuilder::LoadShippedMinigame(error))
        // Beside the HUD's root: the intro match hides that root but its keeper still saves.
        panel->goalkeeperMinigame = GoalKeeperBuilder::BuildMinigame(*widget, panelObject->transform());
    else
        engine::Log::Error("Game scene: the save minigame cannot be read: " + error);
    // The container's topBar is the whole in-game panel, not the TopBar box made above.
    ui->topBar = panel;
    // The panel comes on first, so it is already wired and active when the container that refers
    // to it is switched on.
    panelObject->SetActive(true);
    uiObject->SetActive(true);

    // Moving is fine only because this is the last use of config; any later read in this method
    // would find it empty.
    BuildShotTimer(std::move(config), canvas);
    BuildTutorial(canvas);
    return ui;
}

}  // namespace scenes
