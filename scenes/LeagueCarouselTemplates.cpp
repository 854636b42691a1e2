/*
 * Registers build functions under string addresses for the league carousel screen, one card per
 * league and the arena preview. Each function receives a root object, adds the layout beneath it
 * and stores the pieces in the component that will drive them. Texts that depend on the league
 * start empty, while fixed captions are written here. Registration has to come before
 * BuildLeagueCarouselPanel asks for the carousel by its address; AddLeagueCarouselPreloader
 * registers before it creates the preloader.
 */
#include "scenes/LeagueCarouselTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "frame/ui/UIPanelAnimation.h"
#include "menus/competition/AssetsPreLoaderManager.h"
#include "menus/competition/LeaguesMenuCarousel.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace scenes {
namespace {

using build::AddImage;
using build::AddLabel;
using build::Node;
using build::Rect;
using build::Stretched;
using build::Tappable;

// A league id is appended to form a card's address: with League_1 it becomes
// menu/Leagues/Card_League_1. Whoever asks for a card must build the same string.
constexpr const char* kCardPrefix = "menu/Leagues/Card_";
// Used both to register the preview and as the tab content's prefabReference, so the two cannot
// drift apart.
constexpr const char* kArenaPreview = "menu/Leagues/ArenaPreview";
constexpr float kCardWidth = 800.0f;
constexpr float kCardHeight = 1300.0f;

const Color kScreen{0.05f, 0.07f, 0.18f, 1.0f};
const Color kCard{0.1f, 0.13f, 0.3f, 1.0f};
const Color kPlay{0.2f, 0.7f, 0.35f, 1.0f};
const Color kClaim{0.95f, 0.62f, 0.12f, 1.0f};
const Color kTab{0.16f, 0.45f, 0.9f, 1.0f};
// Black at 60 percent opacity, so a locked card is dimmed but can still be made out.
const Color kLocked{0.0f, 0.0f, 0.0f, 0.6f};

// The id becomes part of the template address, so a new row in the table below is enough to
// register one more card.
struct CardLook {
    const char* leagueId;
    Color frame;
};
// One frame colour per league of the shipped configuration: bronze, silver, gold.
const CardLook kCards[] = {{"League_1", {0.8f, 0.5f, 0.2f, 1.0f}},
                           {"League_2", {0.75f, 0.78f, 0.82f, 1.0f}},
                           {"League_3", {1.0f, 0.82f, 0.2f, 1.0f}}};

GameObject* Panel(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 position,
                  Color color, const char* sprite = "ui/button") {
    GameObject* go = Node(name, parent, size, position);
    // A backing picture takes no pointer hits, so it does not swallow taps or drags meant for
    // something else. Panels that serve as buttons are passed to Tappable afterwards.
    AddImage(go, color, sprite)->SetRaycastTarget(false);
    return go;
}

void BuildArenaPreview(GameObject& root) {
    Rect(&root)->SetSizeDelta({340.0f, 200.0f});
    auto* preview = root.AddComponent<ArenaPreviewElement>();
    // The picture sits on the root itself and starts without a sprite. White as a tint leaves the
    // colours of a later sprite unchanged.
    preview->backgroundRef = AddImage(&root, Color::White(), nullptr);
    preview->titleTextRef = AddLabel(root.transform(), "Title", "", {340.0f, 50.0f}, {0.0f, -70.0f}, 32.0f);
    // The arenas the shipped leagues name, with their banners.
    const char* arenas[][3] = {{"Arena_Park", "Park", "banner_park"},
                               {"Arena_City", "City", "banner_city"},
                               {"Arena_Stadium", "Stadium", "banner_stadium"}};
    // Every preview carries the whole table, so any of the three arenas can be shown by the same
    // template. The banner's 340 by 200 equals the root's size set above.
    for (const auto& arena : arenas) {
        ArenaData data;
        data.arenaId = arena[0];
        data.displayName = arena[1];
        data.banner = {arena[2], 340.0f, 200.0f};
        preview->enviromentConfig.push_back(std::move(data));
    }
}

// Builds two pages, prizes and arenas, over the same part of the card, then the two buttons and
// marker bars that go with them. Neither page is hidden here; the component receives both parents
// and both markers.
LeagueCarouselTabContent* BuildTabs(engine::Transform* card) {
    GameObject* go = Node("Tabs", card, {720.0f, 520.0f}, {0.0f, -180.0f});
    auto* tabs = go->AddComponent<LeagueCarouselTabContent>();
    tabs->prefabReference = kArenaPreview;
    GameObject* prizes = Stretched("Prizes", go->transform());
    tabs->prizesContentParent = prizes->transform();
    AddLabel(prizes->transform(), "WinCaption", "GOLD PER WIN", {600.0f, 60.0f}, {0.0f, 110.0f}, 36.0f);
    tabs->goldWinValueTextRef =
        AddLabel(prizes->transform(), "GoldWin", "", {600.0f, 80.0f}, {0.0f, 40.0f}, 56.0f);
    GameObject* standard =
        Panel("StandardBackground", prizes->transform(), {600.0f, 200.0f}, {0.0f, -110.0f}, kCard);
    tabs->standardEndRewardBackground = standard;
    // Has the same size and position as the standard background, so the two are alternatives for
    // one place. The reward caption is added after both and is therefore not covered by either.
    GameObject* claimable =
        Panel("ClaimableBackground", prizes->transform(), {600.0f, 200.0f}, {0.0f, -110.0f}, kClaim);
    tabs->availableToClaimEndRewardBackground = claimable;
    AddLabel(prizes->transform(), "RewardCaption", "COMPLETION REWARD", {600.0f, 60.0f}, {0.0f, -110.0f},
             36.0f);
    GameObject* claimed = Node("Claimed", prizes->transform(), {600.0f, 80.0f}, {0.0f, -210.0f});
    AddLabel(claimed->transform(), "Caption", "REWARD CLAIMED", {600.0f, 80.0f}, {}, 40.0f);
    tabs->afterClaimedElement = claimed;

    GameObject* arenas = Node("Arenas", go->transform(), {720.0f, 420.0f}, {0.0f, -20.0f});
    auto* layout = arenas->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(20.0f);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // With child control off, the previews keep the size their own template gives them. Two of
    // them at 340 plus the gap of 20 take 700 of the 720 units available.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    tabs->arenasContentParent = arenas->transform();

    GameObject* showPrizes =
        Panel("ShowPrizesButton", go->transform(), {340.0f, 90.0f}, {-180.0f, 230.0f}, kTab);
    AddLabel(showPrizes->transform(), "Caption", "PRIZES", {340.0f, 90.0f}, {}, 36.0f);
    // The handler passed here is empty; the button reaches the tab component through the stored
    // reference. The arenas button is set up the same way.
    tabs->showRewardsButtonRef = Tappable(showPrizes, [] {});
    GameObject* showArenas =
        Panel("ShowArenasButton", go->transform(), {340.0f, 90.0f}, {180.0f, 230.0f}, kTab);
    AddLabel(showArenas->transform(), "Caption", "ARENAS", {340.0f, 90.0f}, {}, 36.0f);
    tabs->showArenaButtonRef = Tappable(showArenas, [] {});
    // The bar lies along the lower edge of its button: the button is centred at 230 and 90 high,
    // so it ends at 185, and the bar covers 175 to 185.
    tabs->showRewardActiveElement =
        Panel("PrizesSelected", go->transform(), {340.0f, 10.0f}, {-180.0f, 180.0f}, kClaim);
    tabs->showArenaActiveElement =
        Panel("ArenasSelected", go->transform(), {340.0f, 10.0f}, {180.0f, 180.0f}, kClaim);
    return tabs;
}

void BuildCard(GameObject& root, Color frame) {
    Rect(&root)->SetSizeDelta({kCardWidth, kCardHeight});
    AddImage(&root, frame, "ui/button")->SetRaycastTarget(false);
    // The body is 770 by 1270 on a root of 800 by 1300, so 15 units of the frame colour show on
    // each side.
    GameObject* body =
        Panel("Body", root.transform(), {kCardWidth - 30.0f, kCardHeight - 30.0f}, {}, kCard, "ui/panel");
    engine::Transform* b = body->transform();
    auto* card = root.AddComponent<LeagueCarouselItem>();
    card->titleRef = AddLabel(b, "Title", "", {700.0f, 90.0f}, {0.0f, 560.0f}, 64.0f);
    card->subtitleRef = AddLabel(b, "Subtitle", "", {700.0f, 60.0f}, {0.0f, 480.0f}, 36.0f);
    card->winValueTextRef = AddLabel(b, "Win", "", {200.0f, 70.0f}, {-200.0f, 380.0f}, 48.0f);
    card->winValueTextRef->SetColor(kPlay);
    card->lossValueTextRef = AddLabel(b, "Loss", "", {200.0f, 70.0f}, {200.0f, 380.0f}, 48.0f);
    card->lossValueTextRef->SetColor(Color{0.9f, 0.3f, 0.3f, 1.0f});

    GameObject* bar = Panel("Progress", b, {640.0f, 50.0f}, {0.0f, 270.0f}, Color{0.03f, 0.04f, 0.1f, 1.0f});
    auto* slider = bar->AddComponent<engine::Slider>();
    GameObject* fill = Stretched("Fill", bar->transform());
    AddImage(fill, kPlay, "ui/button")->SetRaycastTarget(false);
    slider->SetFillRect(Rect(fill));
    // The slider only displays progress; the player cannot drag it.
    slider->SetInteractable(false);
    auto* progress = bar->AddComponent<ProgressBar>();
    progress->slider = slider;
    progress->progressText = AddLabel(bar->transform(), "Text", "", {640.0f, 50.0f}, {}, 32.0f);
    progress->textDisplayOptions = ProgressBar::TextDisplayOptions::MinOutOfMax;
    card->leagueProgress = progress;
    // Centred on the same point as the progress bar, so it reads as a replacement for the bar and
    // not as a line beside it.
    card->completedTextRef = AddLabel(b, "Completed", "", {640.0f, 60.0f}, {0.0f, 270.0f}, 44.0f);

    card->tabContent = BuildTabs(b);

    GameObject* play = Panel("PlayButton", b, {560.0f, 140.0f}, {0.0f, -540.0f}, kPlay);
    card->playButtonRef =
        Tappable(play, build::Bound<LeagueCarouselItem, &LeagueCarouselItem::OnPlayButtonPressed>(card));
    card->playTextRef = AddLabel(play->transform(), "Caption", "", {540.0f, 120.0f}, {}, 48.0f);
    GameObject* claim = Panel("ClaimButton", b, {560.0f, 140.0f}, {0.0f, -540.0f}, kClaim);
    // Claim fills the same rectangle as play and runs the same card method, so only one of the two
    // buttons should be showing at a time. A change to that method affects both.
    card->claimButtonRef =
        Tappable(claim, build::Bound<LeagueCarouselItem, &LeagueCarouselItem::OnPlayButtonPressed>(card));
    card->claimTextRef = AddLabel(claim->transform(), "Caption", "", {540.0f, 120.0f}, {}, 40.0f);

    // Hangs from the root at full card size, not from the body, so it dims the frame as well.
    // Being added last puts it over the rest of the card.
    GameObject* locked = Panel("Locked", root.transform(), {kCardWidth, kCardHeight}, {}, kLocked, nullptr);
    card->lockedObjectsList.emplace_back(locked);
    AddLabel(locked->transform(), "Lock", "LOCKED", {600.0f, 100.0f}, {0.0f, 60.0f}, 72.0f);
    card->unlockRequireTextRef =
        AddLabel(locked->transform(), "UnlockRequired", "", {700.0f, 80.0f}, {0.0f, -40.0f}, 40.0f);
}

void BuildCarousel(GameObject& root) {
    LeaguesMenuCarousel* panel = nullptr;
    // ScreenPanel fills in panel through its last argument, so the pointer is usable only from
    // here on.
    GameObject* screen =
        build::ScreenPanel(root, "LeaguesMenuCarousel", UIPanel::LeaguesMenuCarousel, kScreen, panel);
    panel->canvasRT = Rect(&root);
    engine::Transform* s = screen->transform();

    GameObject* points = Node("CareerPoints", s, {600.0f, 90.0f}, {0.0f, 760.0f});
    panel->maxCareerPointsParentObject = points;
    panel->maxCareerPointsTextRef = AddLabel(points->transform(), "Value", "", {600.0f, 90.0f}, {}, 56.0f);

    GameObject* view = Node("Strip", s, {1080.0f, kCardHeight + 40.0f}, {0.0f, -40.0f});
    // Anchoring to the left and right edges with a width delta of 0 makes the strip as wide as its
    // parent, replacing the fixed 1080. The height stays 1300 + 40 = 1340.
    Rect(view)->SetRect({0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, -40.0f}, {0.0f, kCardHeight + 40.0f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    GameObject* viewport = Stretched("Viewport", view->transform());
    viewport->AddComponent<engine::RectMask2D>();
    // Almost invisible, but it accepts pointer hits, so a drag that starts in a gap between cards
    // still lands on the strip.
    build::AddPlainImage(viewport, Color{0.0f, 0.0f, 0.0f, 0.01f})->SetRaycastTarget(true);
    GameObject* content = Node("Content", viewport->transform(), {1080.0f, kCardHeight});
    RectTransform* contentRect = Rect(content);
    // Anchors and pivot sit at the middle of the left edge, so as cards are added the content
    // grows to the right and the first card stays in place.
    contentRect->SetAnchorMin({0.0f, 0.5f});
    contentRect->SetAnchorMax({0.0f, 0.5f});
    contentRect->SetPivot({0.0f, 0.5f});
    auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    // The content takes its width from the cards: three at 800 make 2400 before any spacing or
    // padding. The layout above must not resize or stretch them for this sum to hold.
    content->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(Rect(viewport));
    scroll->SetContent(contentRect);
    panel->scrollRect = scroll;
    panel->layoutGroup = layout;
    // Placed on the same object as the scroll rect, so both are in line for the strip's drags.
    panel->dragHandler = view->AddComponent<DragHandler>();
    // Runs from 0 at time 0 to 1 at time 1, slow at both ends.
    panel->endDragCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    GameObject* close = Panel("CloseButton", s, {400.0f, 110.0f}, {0.0f, -880.0f}, kTab);
    AddLabel(close->transform(), "Caption", "CLOSE", {400.0f, 110.0f}, {}, 44.0f);
    Tappable(close, build::Bound<BaseUIPanel, &BaseUIPanel::OnCloseButtonClick>(panel));
}

}  // namespace

void RegisterLeagueCarouselTemplates() {
    using engine::Templates;
    Templates::Register(kLeaguesCarouselTemplate, BuildCarousel);
    Templates::Register(kArenaPreview, BuildArenaPreview);
    for (const CardLook& look : kCards) {
        // The template runs long after this loop has ended, so the lambda keeps its own copy of
        // the colour.
        const Color frame = look.frame;
        Templates::Register(std::string(kCardPrefix) + look.leagueId,
                            [frame](GameObject& r) { BuildCard(r, frame); });
    }
}

void AddLeagueCarouselPreloader(GameObject* core) {
    // Comes first so that the addresses exist before the manager that loads the leagues is
    // created.
    RegisterLeagueCarouselTemplates();
    GameObject* go = GameObject::Create("AssetsPreLoaderManager", core->transform());
    go->AddComponent<AssetsPreLoaderManager>()->leaguePrefabsData = kLeaguesCarouselDataAddress;
}

// Makes the screen from its registered template under the given parent and keeps it in the
// container.
void BuildLeagueCarouselPanel(MainMenuUIContainer& container, engine::Transform* panels) {
    container.leagueCarouselScreen = build::PanelFrom(kLeaguesCarouselTemplate, panels);
}

}  // namespace scenes
