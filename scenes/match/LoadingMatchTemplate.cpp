/*
 * Builds the versus screen shown before a match as a registered template and places it in the
 * menu. BuildLoadingMatch hangs the backdrop, the two player sides, the VS mark, the stat block
 * and the loading line under one root and wires them into the LoadingMatchUIPanel on it. StatItem
 * makes one bar and is called once per stat and side. Names, ratings and the loading text start
 * empty, so they have to be filled through the panel's fields afterwards.
 */
#include "scenes/match/LoadingMatchTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "frame/ui/UIPanelAnimation.h"
#include "match/ui/LoadingMatchPlayerStats.h"
#include "match/ui/LoadingMatchPlayerStatsItem.h"
#include "match/ui/LoadingMatchUIPanel.h"
#include "match/ui/LoadingMatchVSText.h"
#include "menus/home/MainMenuUIContainer.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/menus/home/CharacterStage.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace build;
using Stat = LoadingMatchPlayerStatsItem::CharacterStatEnum;

constexpr Color kBackdrop{0.04f, 0.07f, 0.14f, 1.0f};
constexpr Color kSide{0.12f, 0.2f, 0.35f, 1.0f};
constexpr Color kPicture{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBarBack{0.2f, 0.2f, 0.25f, 1.0f};

// One stat bar; a left item's own pivot lies at its right edge (x = 1), which is how the item knows it.
LoadingMatchPlayerStatsItem* StatItem(engine::Transform* parent, Stat stat, bool left, float y) {
    GameObject* row =
        Node(std::string(left ? "Left" : "Right") + "Stat" + std::to_string(static_cast<int>(stat)), parent,
             {440.0f, 60.0f}, {left ? -250.0f : 250.0f, y});
    Rect(row)->SetPivot({left ? 1.0f : 0.0f, 0.5f});
    auto* item = row->AddComponent<LoadingMatchPlayerStatsItem>();
    item->myStat = stat;
    item->whiteBackground = AddImage(row, kBarBack);
    GameObject* bar = Stretched("Bar", row->transform());
    item->background = Rect(bar);
    // Bands 1 to 3 take their colour from the item's own step fields, so the item has to exist
    // before the fills are made; band 2, for example, gets step2Color and is stored in step2Bg.
    for (int band = 1; band <= 3; ++band) {
        GameObject* fill = Stretched("Step" + std::to_string(band) + "Bg", bar->transform());
        AddImage(fill, band == 1 ? item->step1Color : band == 2 ? item->step2Color : item->step3Color);
        (band == 1 ? item->step1Bg : band == 2 ? item->step2Bg : item->step3Bg) = fill;
    }
    item->statLabel = AddLabel(row->transform(), "Value", "0", {120.0f, 60.0f}, {0.0f, 0.0f}, 36.0f);
    return item;
}

void BuildLoadingMatch(GameObject& root) {
    root.SetName("LoadingMatchMenu");
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<LoadingMatchUIPanel>();
    panel->myPanelType = UIPanel::LoadingMatchMenu;
    // The panel component sits on the root while everything visible hangs under this child, so the
    // picture can be hidden or faded without turning the panel itself off.
    GameObject* visible = Stretched("Container", root.transform());
    // As a raycast target the backdrop catches touches that would otherwise reach what lies behind
    // it.
    AddImage(visible, kBackdrop)->SetRaycastTarget(true);
    auto* animation = visible->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Fade;
    panel->animations.emplace_back(animation);
    panel->container = visible;

    GameObject* left = Node("LeftPanel", visible->transform(), {520.0f, 1100.0f}, {-270.0f, 200.0f});
    AddImage(left, kSide);
    panel->leftPanel = Rect(left);
    panel->leftRenderTexture = Node("LeftRenderTexture", left->transform(), {480.0f, 960.0f});
    AddVersusPicture(panel->leftRenderTexture.Get(), true);
    GameObject* right = Node("RightPanel", visible->transform(), {520.0f, 1100.0f}, {270.0f, 200.0f});
    AddImage(right, kSide);
    panel->rightPanel = Rect(right);
    panel->rightRenderTexture = Node("RightRenderTexture", right->transform(), {480.0f, 960.0f});
    AddVersusPicture(panel->rightRenderTexture.Get(), false);
    // Starts hidden; its "?" is a child, so switching the mark's object on shows both together.
    GameObject* mark = Node("QuestionMark", right->transform(), {200.0f, 200.0f});
    panel->questionMark = AddImage(mark, kPicture, "ui/button");
    AddLabel(mark->transform(), "Mark", "?", {200.0f, 200.0f}, {}, 150.0f);
    mark->SetActive(false);

    GameObject* vs = Node("VSText", visible->transform(), {300.0f, 200.0f}, {0.0f, 200.0f});
    auto* vsText = vs->AddComponent<LoadingMatchVSText>();
    // Both steps show the same text at the same place and size, so going from one container to the
    // other doesn't shift the letters.
    vsText->firstStepContainer =
        AddLabel(vs->transform(), "VS", "VS", {300.0f, 200.0f}, {}, 120.0f)->gameObject();
    vsText->secondStepContainer =
        AddLabel(vs->transform(), "VSSecond", "VS", {300.0f, 200.0f}, {}, 120.0f)->gameObject();
    panel->vsText = vsText;

    GameObject* statsRoot = Node("PlayerStats", visible->transform(), {1080.0f, 500.0f}, {0.0f, -560.0f});
    auto* stats = statsRoot->AddComponent<LoadingMatchPlayerStats>();
    stats->playerName =
        AddLabel(statsRoot->transform(), "PlayerName", "", {480.0f, 70.0f}, {-270.0f, 200.0f});
    stats->opponentName =
        AddLabel(statsRoot->transform(), "OpponentName", "", {480.0f, 70.0f}, {270.0f, 200.0f});
    // One order serves both lists, so the same index means the same stat for player and opponent.
    // The loop's 3 is the length of this array and has to follow it.
    const Stat order[] = {Stat::Power, Stat::Accuracy, Stat::Curvature};
    for (int i = 0; i < 3; ++i) {
        // The rows lie at y = 100, 10 and -80; at a height of 60 a gap of 30 remains between them.
        const float y = 100.0f - 90.0f * static_cast<float>(i);
        stats->playerStats.emplace_back(StatItem(statsRoot->transform(), order[i], true, y));
        stats->opponentStats.emplace_back(StatItem(statsRoot->transform(), order[i], false, y));
    }
    // One holder for both ratings lets them be shown or hidden together.
    GameObject* ratings = Node("SkillRatings", statsRoot->transform(), {1080.0f, 60.0f}, {0.0f, -180.0f});
    stats->playerSkillRating =
        AddLabel(ratings->transform(), "PlayerSR", "", {400.0f, 60.0f}, {-270.0f, 0.0f});
    stats->opponentSkillRating =
        AddLabel(ratings->transform(), "OpponentSR", "", {400.0f, 60.0f}, {270.0f, 0.0f});
    stats->debugSkillRatingHolder = ratings;
    panel->playerStats = stats;

    panel->loadingText = AddLabel(visible->transform(), "LoadingText", "", {900.0f, 80.0f}, {0.0f, -860.0f});
    GameObject* spinner = Node("Spinner", visible->transform(), {120.0f, 120.0f}, {0.0f, -760.0f});
    AddImage(spinner, kPicture, "ui/button");
    panel->spinner = spinner;
}

}  // namespace

void RegisterLoadingMatchTemplate() {
    engine::Templates::Register(kLoadingMatchTemplate, BuildLoadingMatch);
}

void BuildLoadingMatchPanel(MainMenuUIContainer& container, engine::Transform* panels) {
    // PanelFrom is given the template's name, so registration has to come first; the check keeps a
    // later call from registering it again.
    if (!engine::Templates::IsRegistered(kLoadingMatchTemplate)) RegisterLoadingMatchTemplate();
    container.loadingMatchMenu = PanelFrom(kLoadingMatchTemplate, panels);
}

}  // namespace scenes
