#include "scenes/TournamentTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/rewards/RankingRowUI.h"
#include "match/ui/GameplayUIContainer.h"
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

constexpr float kLineWidth = 860.0f;
constexpr float kLineHeight = 90.0f;
const Color kLine{0.14f, 0.18f, 0.38f, 1.0f};
const Color kLineCurrent{0.2f, 0.45f, 0.9f, 1.0f};
const Color kCard{0.08f, 0.1f, 0.24f, 1.0f};
const Color kButton{0.16f, 0.45f, 0.9f, 1.0f};
const Color kMark{0.2f, 0.75f, 0.35f, 1.0f};
const Color kNotQualified{0.85f, 0.25f, 0.25f, 1.0f};

GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// One round line: "QUALIFYING" or "FINALS", its dates, a tick for a passed round, the not-qualified marks.
void BuildRoundLine(GameObject& root, Color background) {
    Rect(&root)->SetSizeDelta({kLineWidth, kLineHeight});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(kLineHeight);
    AddImage(&root, background, "ui/button");
    auto* line = root.AddComponent<TournamentRoundSummary>();
    GameObject* bg = Hidden(build::Stretched("NotQualifiedBg", root.transform()));
    AddImage(bg, {kNotQualified.r, kNotQualified.g, kNotQualified.b, 0.4f}, nullptr);
    line->notQualifiedBg = bg;
    engine::Label* name =
        AddLabel(root.transform(), "Name", "", {300.0f, kLineHeight}, {-260.0f, 0.0f}, 34.0f);
    name->SetAlignment(engine::Label::Alignment::Left);
    line->name = name;
    line->duration = AddLabel(root.transform(), "Duration", "", {460.0f, kLineHeight}, {110.0f, 0.0f}, 30.0f);
    GameObject* tick =
        Hidden(Node("Checkmark", root.transform(), {60.0f, 60.0f}, {kLineWidth / 2.0f - 50.0f, 0.0f}));
    AddImage(tick, kMark, "ui/circle");
    line->checkmarkIcon = tick;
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
    row->container = Rect(&root);
    row->place = AddLabel(root.transform(), "Place", "", {160.0f, kLineHeight},
                          {-kLineWidth / 2.0f + 100.0f, 0.0f}, 40.0f);
}

// A vertical list that grows with its lines, anchored at the top of its parent.
engine::RectTransform* VerticalList(const char* name, engine::Transform* parent, Vector2 position) {
    GameObject* list = Node(name, parent, {kLineWidth, 0.0f}, position);
    engine::RectTransform* rect = Rect(list);
    rect->SetPivot({0.5f, 1.0f});
    build::StackRowsVertically(list, 8.0f);
    return rect;
}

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
    Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = root.AddComponent<TournamentInfoPopupBehaviour>();
    panel->myPanelType = UIPanel::EventInfoPopup;
    panel->overlayOptions.showUIContainerOverlay = true;
    const Vector2 size{960.0f, 1300.0f};
    GameObject* card = Node("Container", root.transform(), size, {0.0f, 0.0f});
    AddImage(card, kCard)->SetRaycastTarget(true);
    auto* animation = card->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = card;
    engine::Transform* c = card->transform();
    GameObject* close =
        Node("CloseButton", c, {100.0f, 100.0f}, {size.x / 2.0f - 70.0f, size.y / 2.0f - 70.0f});
    AddImage(close, kButton, "ui/button");
    AddLabel(close->transform(), "Caption", "X", {100.0f, 100.0f}, {}, 50.0f);
    build::Tappable(close, build::Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));

    engine::RectTransform* body = VerticalList("Body", c, {0.0f, size.y / 2.0f - 140.0f});
    panel->parent = body;
    engine::Label* title = AddLabel(body->transform(), "Title", "", {kLineWidth, 90.0f}, {}, 56.0f);
    title->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(90.0f);
    panel->title = title;
    engine::Label* description =
        AddLabel(body->transform(), "Description", "", {kLineWidth, 200.0f}, {}, 36.0f);
    description->SetEnableWordWrapping(true);
    auto* descriptionHeight = description->gameObject()->AddComponent<engine::LayoutElement>();
    panel->elements.emplace_back(descriptionHeight);
    panel->descriptionTop = description;
    panel->roundSummaryList = RoundList(body->transform(), {});
    engine::Label* promotion =
        AddLabel(body->transform(), "PromotionNote", "The best of each round go on to the next.",
                 {kLineWidth, 120.0f}, {}, 34.0f);
    promotion->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(120.0f);
    panel->showSections.emplace_back(promotion->gameObject());
}

}  // namespace

void RegisterTournamentTemplates() {
    using engine::Templates;
    Templates::Register(kTournamentRoundLineTemplate, [](GameObject& r) { BuildRoundLine(r, kLine); });
    Templates::Register(kTournamentRoundLineCurrentTemplate,
                        [](GameObject& r) { BuildRoundLine(r, kLineCurrent); });
    Templates::Register(kTournamentRewardRowTemplate, BuildRewardRow);
    Templates::Register(kTournamentInfoPopupTemplate, BuildInfoPopup);
}

void BuildTournamentPopups(MainMenuUIContainer& container, engine::Transform* panels) {
    container.eventInfoPopup = build::PanelFrom(kTournamentInfoPopupTemplate, panels);
}

void BuildTournamentMatchPopups(GameplayUIContainer& container, engine::Transform* canvas) {
    RegisterTournamentTemplates();
    container.eventInfoPopup = build::PanelFrom(kTournamentInfoPopupTemplate, canvas);
}

}  // namespace scenes
