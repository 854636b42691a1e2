/*
 * Builds the minigame UI in code: the HUD with its optional shot timer, the end screen, and the
 * loading screen handed to the menu's container. The in-game panels are created directly under a
 * new container component, while the loading screen and the shot indicator are builder functions
 * registered by name as templates. The panel builders put the component on an outer object, hang
 * the visuals on an inner container that starts off, and store the parts in the component's
 * fields. Templates must be registered before use, so both public builders do that first.
 */
#include "scenes/MinigameUiTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "frame/localization/LocalizedText.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "match/ui/EndGamePlayerDetails.h"
#include "match/ui/PauseGameUIPanel.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "minigames/ui/MinigameShotIndicator.h"
#include "minigames/ui/MinigameShotTimerUI.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "minigames/ui/MinigameUIPanel.h"
#include "minigames/ui/MinigameUiLauncher.h"
#include "minigames/ui/MinigamesEndGameUIPanel.h"
#include "minigames/ui/MinigamesLoadingGameUIPanel.h"
#include "minigames/ui/MinigamesSoloScorePanel.h"
#include "scenes/CharacterStage.h"
#include "scenes/MatchScreensBuilder.h"
#include "scenes/SceneBuildHelpers.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using GameModeType = Online::Server::Models::GameModeType;
using MinigameTier = Online::Server::Models::MinigameTier;

constexpr Color kWinColor{0.95f, 0.75f, 0.2f, 1.0f};
constexpr Color kLoseColor{0.35f, 0.38f, 0.45f, 1.0f};
// The stats' marks, as the challenge screen colours them.
constexpr Color kAccuracyColor{0.3f, 0.8f, 1.0f, 1.0f};
constexpr Color kCurveColor{0.4f, 1.0f, 0.5f, 1.0f};
constexpr Color kPowerColor{1.0f, 0.45f, 0.35f, 1.0f};

// The table is built on the first call and lives as long as the program, so the returned reference
// stays valid. The loading and end screens both take it, which gives a tier the same colour before
// and after the game.
const std::vector<MinigameChallengeTexts::TagColor>& TierColors() {
    static const std::vector<MinigameChallengeTexts::TagColor> colors = {
        {MinigameTier::Tier1, Color(0.45f, 0.75f, 0.35f)},
        {MinigameTier::Tier2, Color(0.3f, 0.6f, 0.9f)},
        {MinigameTier::Tier3, Color(0.65f, 0.4f, 0.9f)},
        {MinigameTier::Tier4, Color(0.95f, 0.6f, 0.2f)},
        {MinigameTier::Tier5, Color(0.9f, 0.3f, 0.3f)}};
    return colors;
}

// The panel's visible root, off until the panel opens.
GameObject* PanelRoot(BaseUIPanel* panel, UIPanel id) {
    panel->myPanelType = id;
    GameObject* root = build::Stretched("Container", panel->transform());
    panel->container = root;
    // Only the inner container is switched off; the object carrying the panel component is left as
    // it was. Parts added under the root later stay hidden with it until the container is
    // activated.
    root->SetActive(false);
    return root;
}

GameObject* Element(const std::string& name, engine::Transform* parent,
                    engine::Vector2 size = {200.0f, 200.0f}, engine::Vector2 position = {}) {
    return build::Node(name, parent, size, position);
}

// The local player's character as the left versus camera films it, in a frame of `height`; with `framing`,
// the win and lose backdrops and strips around it.
EndGamePlayerDetails* PlayerPicture(engine::Transform* parent, float height, float y, bool framing) {
    // The width follows from the height, so the picture keeps the versus camera's proportions.
    // With a height of 420 the outer object is 460 high, which leaves a margin of 20 on every side
    // of the picture.
    const float width = height * kVersusPictureWidth / kVersusPictureHeight;
    GameObject* side = Element("Player", parent, {width + 40.0f, height + 40.0f}, {0.0f, y});
    auto* details = side->AddComponent<EndGamePlayerDetails>();
    details->container = build::Rect(side);
    details->isLeft = true;
    const auto plate = [&](const char* name, engine::Vector2 size, engine::Vector2 at, Color color) {
        GameObject* go = Element(name, side->transform(), size, at);
        build::AddImage(go, color);
        return go;
    };
    // The backdrops are made before the picture and the strips after it, so in sibling order the
    // picture stands between them. Without framing, the four win and lose fields are left unset.
    if (framing) {
        details->winBackground = plate("WinBackground", {width + 40.0f, height + 40.0f}, {}, kWinColor);
        details->loseBackground = plate("LoseBackground", {width + 40.0f, height + 40.0f}, {}, kLoseColor);
    }
    GameObject* picture = Element("ModelRenderTexture", side->transform(), {width, height});
    AddVersusPicture(picture, true);
    details->modelRenderTexture = picture;
    if (framing) {
        const engine::Vector2 strip{width + 40.0f, 36.0f};
        // Sets the strip's lower edge flush with the frame's. For a height of 420 the centre is at
        // -230 + 18 = -212, so the 36-high strip runs from -230 to -194 and covers the lowest 16
        // units of the picture, which ends at -210.
        const engine::Vector2 bottom{0.0f, -(height + 40.0f) / 2.0f + 18.0f};
        details->winForeground = plate("WinForeground", strip, bottom, kWinColor);
        details->loseForeground = plate("LoseForeground", strip, bottom, kLoseColor);
    }
    return details;
}

void BuildShotIndicator(GameObject& root) {
    // The size has to be set before the image is added, because AddImage reads the rect's size to
    // size the sprite, here 48 x 48.
    build::Rect(&root)->SetSizeDelta({48.0f, 48.0f});
    auto* mark = root.AddComponent<MinigameShotIndicator>();
    mark->icon = build::AddImage(&root, MinigameShotIndicator::NeutralColor, "ui/circle");
}

MinigameUIPanel* BuildHud(engine::Transform* parent, GameModeType mode) {
    GameObject* go = build::Stretched("InGame", parent);
    auto* hud = go->AddComponent<MinigameUIPanel>();
    GameObject* root = PanelRoot(hud, UIPanel::InGame);
    GameObject* block = Element("ScoreBlock", root->transform(), {700.0f, 220.0f}, {0.0f, 820.0f});
    build::AddImage(block, Color(0.05f, 0.08f, 0.15f, 0.75f));
    auto* score = block->AddComponent<MinigamesSoloScorePanel>();
    score->gameModeType = mode;
    score->playerName =
        build::AddLabel(block->transform(), "Name", "", {600.0f, 60.0f}, {0.0f, 70.0f}, 36.0f);
    score->playerScore =
        build::AddLabel(block->transform(), "Score", "", {600.0f, 90.0f}, {0.0f, 5.0f}, 64.0f);
    score->playerScoreExtra =
        build::AddLabel(block->transform(), "ScoreFlash", "", {600.0f, 90.0f}, {0.0f, 5.0f}, 64.0f);
    score->shotIndicatorContainer =
        Element("Shots", block->transform(), {660.0f, 56.0f}, {0.0f, -70.0f})->transform();
    // The panel gets a template name, not an object, so the template must be registered before
    // anything instantiates it; BuildMinigamePanels sees to that by calling Register before it
    // builds the HUD.
    score->shotIndicatorPrefab = MinigameUiTemplates::ShotIndicatorTemplate;
    hud->scorePanel = score;
    return hud;
}

MinigameShotTimerUI* BuildTimer(engine::Transform* parent) {
    GameObject* go = Element("ShotTimer", parent, {600.0f, 240.0f}, {0.0f, 600.0f});
    auto* timer = go->AddComponent<MinigameShotTimerUI>();
    GameObject* frame = Element("Frame", go->transform(), {600.0f, 36.0f}, {0.0f, 90.0f});
    build::AddImage(frame, Color(0.1f, 0.1f, 0.1f, 0.8f));
    timer->timerFrame = frame;
    auto* bar = build::AddImage(Element("Bar", go->transform(), {590.0f, 28.0f}, {0.0f, 90.0f}),
                                Color(1.0f, 0.85f, 0.2f));
    timer->inGameTimerProgressBar = bar;
    engine::Label* shootIn = build::AddLabel(go->transform(), "ShootIn", "", {400.0f, 60.0f}, {0.0f, 30.0f});
    shootIn->gameObject()->AddComponent<LocalizedText>()->textId = "GAME_SHOOT_NOW";
    timer->shootInObject = shootIn->gameObject();
    // The three digits are separate labels with fixed text on one spot. The timer keeps their game
    // objects, so a countdown can step by switching objects instead of rewriting text.
    timer->three = build::AddLabel(go->transform(), "Three", "3", {160.0f, 160.0f}, {0.0f, -60.0f}, 120.0f)
                       ->gameObject();
    timer->two =
        build::AddLabel(go->transform(), "Two", "2", {160.0f, 160.0f}, {0.0f, -60.0f}, 120.0f)->gameObject();
    timer->one =
        build::AddLabel(go->transform(), "One", "1", {160.0f, 160.0f}, {0.0f, -60.0f}, 120.0f)->gameObject();
    // Comes last, once the frame, bar, caption and digits are assigned, so the call finds every
    // part in place.
    timer->HideAll();
    return timer;
}

// The tier tag: a coloured plate with its text.
void AddTag(engine::Transform* parent, engine::Ref<engine::Image>& plate, engine::Ref<engine::Label>& text) {
    // The plate and text are written straight into the panel's own fields, which lets two
    // different panel types share this builder. The plate starts white; the tier colours reach the
    // panel separately, through tagColorsList.
    GameObject* tag = Element("Tag", parent, {520.0f, 80.0f}, {0.0f, 700.0f});
    plate = build::AddImage(tag, Color::White());
    text = build::AddLabel(tag->transform(), "TagText", "", {500.0f, 70.0f}, {}, 40.0f);
}

RankingRewardDetailsUI* BuildRewardDetails(engine::Transform* parent) {
    GameObject* root = Element("Reward", parent, {700.0f, 260.0f}, {0.0f, -250.0f});
    auto* details = root->AddComponent<RankingRewardDetailsUI>();
    GameObject* bag = Element("Bag", root->transform(), {220.0f, 220.0f});
    details->bagContainer = bag;
    details->bagIcon =
        build::AddImage(Element("BagIcon", bag->transform(), {200.0f, 200.0f}), Color::White(), "icon_bag");
    // Both currency icons sit on the same spot beside one amount label, so the line has room for
    // one currency at a time. An icon ends at -150 + 40 = -110 and the text box starts at 60 - 150
    // = -90, a gap of 20.
    GameObject* currency = Element("CurrencyLine", root->transform(), {600.0f, 100.0f});
    details->currencyDetailsPrefab = currency;
    details->goldIcon =
        build::AddImage(Element("Gold", currency->transform(), {80.0f, 80.0f}, {-150.0f, 0.0f}),
                        Color::White(), "icon_gold_small");
    details->gemIcon =
        build::AddImage(Element("Gems", currency->transform(), {80.0f, 80.0f}, {-150.0f, 0.0f}),
                        Color::White(), "icon_gems_small");
    details->currencyText =
        build::AddLabel(currency->transform(), "Amount", "", {300.0f, 80.0f}, {60.0f, 0.0f});
    details->portraitContainer = Element("Portraits", root->transform())->transform();
    details->gridContainer =
        engine::RectTransform::Ensure(Element("Grid", root->transform(), {660.0f, 220.0f}));
    return details;
}

MinigamesEndGameUIPanel* BuildEndScreen(engine::Transform* parent) {
    GameObject* go = build::Stretched("EndGame", parent);
    auto* end = go->AddComponent<MinigamesEndGameUIPanel>();
    GameObject* root = PanelRoot(end, UIPanel::EndGame);
    build::AddPlainImage(build::Stretched("Backdrop", root->transform()), Color(0.03f, 0.05f, 0.1f, 0.9f));
    end->tagColorsList = TierColors();
    AddTag(root->transform(), end->tagBackgroundImageRef, end->tagTextRef);
    end->titleTextRef =
        build::AddLabel(root->transform(), "Title", "", {1000.0f, 100.0f}, {0.0f, 580.0f}, 60.0f);
    end->youWinText =
        build::AddLabel(root->transform(), "YouWin", "", {900.0f, 90.0f}, {0.0f, 460.0f}, 56.0f);
    end->pointsTextRef =
        build::AddLabel(root->transform(), "Points", "", {800.0f, 80.0f}, {0.0f, 360.0f}, 48.0f);
    end->player = PlayerPicture(root->transform(), 420.0f, 60.0f, true);
    // The reward block and the failed text are both centred at -250, so showing both would draw
    // one over the other. The record line fits just below: the block ends at -250 - 130 = -380 and
    // the line begins at -420 + 35 = -385.
    end->rewardDetails = BuildRewardDetails(root->transform());
    end->failedText =
        build::AddLabel(root->transform(), "Failed", "", {800.0f, 80.0f}, {0.0f, -250.0f})->gameObject();
    end->recordText =
        build::AddLabel(root->transform(), "Record", "", {800.0f, 70.0f}, {0.0f, -420.0f}, 40.0f);
    end->recordText->gameObject()->SetActive(false);
    end->continueButton = build::AddButton(
        root->transform(), "Continue", "CONTINUE", {520.0f, 130.0f}, {0.0f, -650.0f},
        Color(0.2f, 0.7f, 0.35f),
        build::Bound<MinigamesEndGameUIPanel, &MinigamesEndGameUIPanel::BackToMainMenu>(end));
    return end;
}

// Works on an object it is given, so it stretches that object instead of creating one. The panel
// component goes on this same object because PanelFrom looks for it there with GetComponent; on a
// child it would not be found.
void BuildLoadingScreen(GameObject& go) {
    engine::RectTransform::Ensure(&go)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* loading = go.AddComponent<MinigamesLoadingGameUIPanel>();
    GameObject* root = PanelRoot(loading, UIPanel::DailyChallengesLoadingGame);
    build::AddPlainImage(build::Stretched("Backdrop", root->transform()), Color(0.03f, 0.05f, 0.1f, 0.95f));
    loading->tagColorsList = TierColors();
    AddTag(root->transform(), loading->tagBackgroundImageRef, loading->tagTextRef);
    loading->titleTextRef =
        build::AddLabel(root->transform(), "Title", "", {1000.0f, 100.0f}, {0.0f, 580.0f}, 60.0f);
    loading->objectiveTextRef =
        build::AddLabel(root->transform(), "Objective", "", {1000.0f, 80.0f}, {0.0f, 470.0f}, 44.0f);
    loading->player = PlayerPicture(root->transform(), 600.0f, 0.0f, false);
    GameObject* requirement = Element("Requirement", root->transform(), {900.0f, 120.0f}, {0.0f, -450.0f});
    loading->requirementText =
        build::AddLabel(requirement->transform(), "Need", "", {500.0f, 80.0f}, {-120.0f, 0.0f});
    // The three stat icons share one spot, from 180 to 260, between the text box that ends at 130
    // and the count that starts at 260. They are kept as game objects, so one can be shown with
    // the others off.
    loading->requirementAccuracyIcon =
        build::AddImage(Element("AccuracyIcon", requirement->transform(), {80.0f, 80.0f}, {220.0f, 0.0f}),
                        kAccuracyColor, "ui/circle")
            ->gameObject();
    loading->requirementCurveIcon =
        build::AddImage(Element("CurveIcon", requirement->transform(), {80.0f, 80.0f}, {220.0f, 0.0f}),
                        kCurveColor, "ui/circle")
            ->gameObject();
    loading->requirementPowerIcon =
        build::AddImage(Element("PowerIcon", requirement->transform(), {80.0f, 80.0f}, {220.0f, 0.0f}),
                        kPowerColor, "ui/circle")
            ->gameObject();
    engine::Label* count =
        build::AddLabel(requirement->transform(), "Count", "", {200.0f, 80.0f}, {360.0f, 0.0f});
    count->SetRichText(true);
    loading->requirementCountText = count;
    build::AddButton(
        root->transform(), "Close", "X", {110.0f, 110.0f}, {440.0f, 820.0f}, Color(0.6f, 0.2f, 0.2f),
        build::Bound<MinigamesLoadingGameUIPanel, &MinigamesLoadingGameUIPanel::OnCloseButtonClick>(loading));
}

}  // namespace

// A name that is already registered is skipped, so both public builders can call this in either
// order and more than once.
void MinigameUiTemplates::Register() {
    if (!engine::Templates::IsRegistered(ShotIndicatorTemplate))
        engine::Templates::Register(ShotIndicatorTemplate, BuildShotIndicator);
    if (!engine::Templates::IsRegistered(LoadingScreenTemplate))
        engine::Templates::Register(LoadingScreenTemplate, BuildLoadingScreen);
}

MinigameUiTemplates::Built MinigameUiTemplates::BuildMinigamePanels(engine::Transform* canvas,
                                                                    engine::GraphicRaycaster* raycaster,
                                                                    GameModeType mode) {
    Register();
    Built built;
    GameObject* ui = GameObject::Create("MinigameUI", canvas);
    engine::RectTransform::Ensure(ui)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    GameObject* panels = build::Stretched("Panels", ui->transform());
    auto* container = ui->AddComponent<MinigameTargetsUIContainer>();
    container->overlayContainer = panels->transform();
    container->masterUiPanel = BuildHud(panels->transform(), mode);
    // Only the targets mode gets a shot timer. It hangs under the HUD's container, so the HUD must
    // be built first and the timer cannot show before the HUD opens. In other modes built.timer
    // keeps its default, which callers must allow for.
    if (mode == GameModeType::Minigame_Targets)
        built.timer = BuildTimer(container->masterUiPanel->container->transform());
    container->endGame = BuildEndScreen(panels->transform());
    // The match's pause menu; its button lives on the HUD, so it goes with the HUD when the end screen opens.
    container->pauseGame = BuildPauseMenuPanel(panels->transform());
    BuildPauseMenuButton(container->masterUiPanel->container->transform());
    // The blocker hangs beside Panels, not inside it, so it is not among the overlay container's
    // children.
    container->inputBlocker = build::InputBlocker(ui->transform(), raycaster);
    built.container = container;
    return built;
}

void MinigameUiTemplates::BuildMinigameLoadingPanel(MainMenuUIContainer& container,
                                                    engine::Transform* panels) {
    // Registration must come first: PanelFrom returns null for a missing template, and the menu's
    // container would be left without a loading screen.
    Register();
    container.dailyChallengesLoadingGame = build::PanelFrom(LoadingScreenTemplate, panels);
    // The developer launcher: no button leads to it, its handlers start nothing.
    GameObject::Create("MinigameUiLauncher")->AddComponent<MinigameUiLauncher>();
}

}  // namespace scenes
