/*
 * Builds the popups, panels and overlays of the UI in code and registers each builder under a
 * template name. A builder receives a root object, names it, adds the behaviour component and
 * creates the children, then stores those children in the behaviour's fields, so a part that is
 * created but not assigned stays unknown to it. Small helpers make the shared pieces: dimming
 * layer, body, captioned button, progress bar. The popup factory's builder ties the set together:
 * it hands over template names for most popups but instantiates the loading panel and the
 * scene-transition curtain at once, so those two must be registered before it runs.
 */
#include "scenes/UiTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "frame/ui/BlockingPopupBehaviour.h"
#include "frame/ui/ButtonScaleAnimations.h"
#include "frame/ui/DownloaderPopupBehaviour.h"
#include "frame/ui/DummyRewardedAdPopup.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/LoadingPanel.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/RateUsPopupBehaviour.h"
#include "frame/ui/SceneTransitionPopupBehaviour.h"
#include "frame/ui/SelfScalingUpAndDownOnEntry.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "frame/ui/SimpleTemporaryPopupBehaviour.h"
#include "frame/ui/StarButton.h"
#include "frame/ui/UIContainerOverlay.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/widgets/SimpleFPSCounter.h"
#include "scenes/SceneBuildHelpers.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace scenes {
namespace {

// Translucent black, so the scene still shows through behind the popups, the loading panel and the
// container overlay.
const Color kDim{0.0f, 0.0f, 0.0f, 0.7f};
const Color kBody{0.12f, 0.16f, 0.28f, 1.0f};
const Color kBlue{0.16f, 0.45f, 0.9f, 1.0f};
const Color kGreen{0.2f, 0.7f, 0.3f, 1.0f};
const Color kRed{0.85f, 0.25f, 0.2f, 1.0f};
const Color kGrey{0.45f, 0.45f, 0.5f, 1.0f};

// Anchors the rect to the parent's corners, (0,0) to (1,1), with zero offsets, so it follows the
// parent's size. Ensure lets this work on a root that may not have a RectTransform yet.
RectTransform* Stretch(GameObject* go) {
    RectTransform* rect = RectTransform::Ensure(go);
    rect->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return rect;
}

using build::AddLabel;
using build::Node;

GameObject* StretchNode(const std::string& name, engine::Transform* parent) {
    return build::Stretched(name, parent);
}

// The popups' parts are plain shapes (a sprite set afterwards still counts).
engine::Image* AddImage(GameObject* go, Color color) {
    return build::AddPlainImage(go, color);
}

// Both halves of a button made by AddButton. Most builders keep just the button; BuildGeneric also
// needs the caption, because its popup holds references to the yes and no texts.
struct ButtonParts {
    engine::Button* button = nullptr;
    engine::Label* caption = nullptr;
};

// Makes a coloured box that is both the click area and the button's target graphic, with a caption
// of the same size centred on it. The position is an offset within the parent, so buttons placed
// on a popup body move with that body.
ButtonParts AddButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                      Vector2 size, Vector2 position, Color color) {
    GameObject* go = Node(name, parent, size, position);
    engine::Image* background = AddImage(go, color);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    go->AddComponent<ButtonScaleAnimations>();
    ButtonParts parts;
    parts.button = button;
    parts.caption = AddLabel(go->transform(), "Caption", caption, size, {});
    return parts;
}

// The dimming layer every popup has: full screen, a tap target.
engine::Button* AddPopupOverlay(GameObject& root) {
    GameObject* dim = StretchNode("Overlay", root.transform());
    engine::Image* image = AddImage(dim, kDim);
    auto* button = dim->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    // No visual transition: the layer covers the whole screen, and a tap on it should not tint or
    // flash the dimming.
    button->SetTransition(engine::Selectable::Transition::None);
    return button;
}

// The opaque box that holds a popup's contents. Builders call this after AddPopupOverlay, so the
// body is the later sibling of the dimming layer; keep that order when adding a popup.
GameObject* AddBody(GameObject& root, Vector2 size) {
    GameObject* body = Node("Body", root.transform(), size);
    AddImage(body, kBody);
    return body;
}

// Shared by three templates that differ in name and in whether they have a close button. Title and
// description start empty, as their text belongs to the popup being shown. Offsets count from the
// centre of the 800 by 520 body, so its edges lie at 400 and 260: the OK button at y -180, 110
// high, spans -235 to -125 and clears the description, which ends at -90.
void BuildSimple(GameObject& root, const char* name, bool withCloseButton) {
    root.SetName(name);
    Stretch(&root);
    auto* popup = root.AddComponent<SimplePopupBehaviour>();
    popup->overlay = AddPopupOverlay(root);
    GameObject* body = AddBody(root, {800.0f, 520.0f});
    popup->mainPanel = body;
    popup->title = AddLabel(body->transform(), "Title", "", {720.0f, 90.0f}, {0.0f, 180.0f}, 52.0f);
    popup->description = AddLabel(body->transform(), "Description", "", {720.0f, 220.0f}, {0.0f, 20.0f});
    popup->okAction =
        AddButton(body->transform(), "OkButton", "OK", {320.0f, 110.0f}, {0.0f, -180.0f}, kGreen).button;
    // Without the flag closeButton is left unassigned, so code using the field has to expect an
    // empty one. With it, the 90 wide button centred at (370, 230) reaches x 415 and y 275,
    // overhanging the body's corner by 15 on both sides.
    if (withCloseButton)
        popup->closeButton =
            AddButton(body->transform(), "CloseButton", "X", {90.0f, 90.0f}, {370.0f, 230.0f}, kRed).button;
}

// Lays out a yes/no popup for a given body size, so the normal and the expanded template share one
// builder. Positions derive from the body's half height and half width, while button sizes and
// margins stay fixed.
void BuildGeneric(GameObject& root, const char* name, Vector2 bodySize, const char* yesCaption,
                  Color yesColor) {
    root.SetName(name);
    Stretch(&root);
    auto* popup = root.AddComponent<GenericPopupBehavior>();
    popup->overlay = AddPopupOverlay(root);
    GameObject* body = AddBody(root, bodySize);
    popup->mainPanel = body;
    // Distance from the centre to the upper edge; -top is the lower edge. For a height of 560 it
    // is 280, which puts the title at y 200 and the buttons at -190. For 900 it is 450, giving 370
    // and -360.
    const float top = bodySize.y / 2.0f;
    popup->titleRef =
        AddLabel(body->transform(), "Title", "", {bodySize.x - 80.0f, 90.0f}, {0.0f, top - 80.0f}, 52.0f);
    // The 320 taken off the height keeps 160 free above and below. The title ends 125 under the
    // upper edge and the buttons end 145 over the lower one, so the text clears both. A height of
    // 560 leaves 240 for it; a body of 320 or less would leave nothing.
    popup->description =
        AddLabel(body->transform(), "Description", "", {bodySize.x - 80.0f, bodySize.y - 320.0f}, {});
    // With 300 wide buttons at x 170 and -170, yes covers 20 to 320 and no covers -320 to -20,
    // which leaves a gap of 40 between them.
    ButtonParts yes = AddButton(body->transform(), "YesButton", yesCaption, {300.0f, 110.0f},
                                {170.0f, -top + 90.0f}, yesColor);
    ButtonParts no =
        AddButton(body->transform(), "NoButton", "NO", {300.0f, 110.0f}, {-170.0f, -top + 90.0f}, kGrey);
    // The captions are handed over beside the buttons so that the popup can replace the default
    // texts given here.
    popup->yesAction = yes.button;
    popup->yesTextRef = yes.caption;
    popup->noAction = no.button;
    popup->noTextRef = no.caption;
    popup->closeButton = AddButton(body->transform(), "CloseButton", "X", {90.0f, 90.0f},
                                   {bodySize.x / 2.0f - 30.0f, top - 30.0f}, kRed)
                             .button;
}

// A message without any button of its own: the behaviour gets an overlay, a panel and two texts,
// and nothing here for the player to answer with. In the 420 high body the title spans y 85 to 175
// and the description -150 to 70, so they do not overlap.
void BuildBlocking(GameObject& root) {
    root.SetName("BlockingPopup");
    Stretch(&root);
    auto* popup = root.AddComponent<BlockingPopupBehaviour>();
    popup->overlay = AddPopupOverlay(root);
    GameObject* body = AddBody(root, {800.0f, 420.0f});
    popup->mainPanel = body;
    popup->title = AddLabel(body->transform(), "Title", "", {720.0f, 90.0f}, {0.0f, 130.0f}, 52.0f);
    popup->description = AddLabel(body->transform(), "Description", "", {720.0f, 220.0f}, {0.0f, -40.0f});
}

// Builds a row of five stars over a rate and a later button. Unlike the other popup builders that
// take an overlay, this one also binds its buttons, since their actions are methods of the popup
// itself.
void BuildRateUs(GameObject& root) {
    root.SetName("RateUsPopup");
    Stretch(&root);
    auto* popup = root.AddComponent<RateUsPopupBehaviour>();
    popup->overlay = AddPopupOverlay(root);
    GameObject* body = AddBody(root, {840.0f, 620.0f});
    popup->mainPanel = body;
    popup->rateText = AddLabel(body->transform(), "RateText", "", {760.0f, 120.0f}, {0.0f, 200.0f});
    GameObject* stars = Node("Stars", body->transform(), {700.0f, 130.0f}, {0.0f, 40.0f});
    for (int i = 0; i < 5; ++i) {
        // Star centres run -280, -140, 0, 140, 280. At 120 wide they leave gaps of 20 and span
        // -340 to 340, inside the 700 wide row. Names count from 1 while the loop counts from 0.
        GameObject* go = Node("Star" + std::to_string(i + 1), stars->transform(), {120.0f, 120.0f},
                              {-280.0f + 140.0f * static_cast<float>(i), 0.0f});
        engine::Image* image = AddImage(go, Color{1.0f, 0.82f, 0.1f, 1.0f});
        // The star starts out full. The same sprite and colour are given to StarButton below, so
        // the starting look and its full state must be changed together.
        image->SetSprite({"ui/star_full", 120.0f, 120.0f});
        auto* button = go->AddComponent<engine::Button>();
        button->SetTargetGraphic(image);
        auto* star = go->AddComponent<StarButton>();
        star->starImage = image;
        star->fullSprite = {"ui/star_full", 120.0f, 120.0f};
        star->emptySprite = {"ui/star_empty", 120.0f, 120.0f};
        star->fullColor = Color{1.0f, 0.82f, 0.1f, 1.0f};
        star->emptyColor = Color{0.6f, 0.6f, 0.6f, 1.0f};
        // Appended left to right, so the index in starButtons equals the star's place minus one:
        // index 0 is Star1 and index 4 is Star5.
        popup->starButtons.emplace_back(star);
    }
    ButtonParts rate =
        AddButton(body->transform(), "RateButton", "RATE", {300.0f, 110.0f}, {170.0f, -210.0f}, kGreen);
    ButtonParts later =
        AddButton(body->transform(), "LaterButton", "LATER", {300.0f, 110.0f}, {-170.0f, -210.0f}, kGrey);
    popup->yesAction = rate.button;
    popup->noAction = later.button;
    // The template's own bindings; the factory adds closing after them.
    engine::Ref<RateUsPopupBehaviour> ref(popup);
    // The listener captures the Ref by value instead of the raw pointer, and looks the popup up on
    // each click; when Get returns null the click does nothing.
    rate.button->onClick.AddPersistentListener([ref] {
        if (RateUsPopupBehaviour* p = ref.Get()) p->RateAction();
    });
    later.button->onClick.AddPersistentListener([ref] {
        if (RateUsPopupBehaviour* p = ref.Get()) p->LaterAction();
    });
}

// A slider used as a progress bar: the player cannot drag it, and code sets its value. The grey
// box is the track and the green child is the part that the slider resizes.
engine::Slider* AddSlider(engine::Transform* parent, const std::string& name, Vector2 size,
                          Vector2 position) {
    GameObject* go = Node(name, parent, size, position);
    AddImage(go, kGrey);
    auto* slider = go->AddComponent<engine::Slider>();
    GameObject* fill = StretchNode("Fill", go->transform());
    // The fill is display only, so it is kept out of hit testing.
    AddImage(fill, kGreen)->SetRaycastTarget(false);
    slider->SetFillRect(RectTransform::Ensure(fill));
    slider->SetInteractable(false);
    return slider;
}

// Shows a download's progress with a bar, a text and a spinner. The title is fixed text and is not
// stored, unlike in the message popups. Parts stack downwards in the 420 high body: bar -25 to 25,
// label -115 to -45, spinner -205 to -115, just inside the lower edge at -210.
void BuildDownloader(GameObject& root) {
    root.SetName("DownloaderPopup");
    Stretch(&root);
    auto* popup = root.AddComponent<DownloaderPopupBehaviour>();
    popup->overlay = AddPopupOverlay(root);
    GameObject* body = AddBody(root, {800.0f, 420.0f});
    popup->mainPanel = body;
    AddLabel(body->transform(), "Title", "Downloading", {720.0f, 90.0f}, {0.0f, 130.0f}, 52.0f);
    popup->sliderFillProgress = AddSlider(body->transform(), "Progress", {640.0f, 50.0f}, {0.0f, 0.0f});
    popup->progressLabel = AddLabel(body->transform(), "ProgressLabel", "", {640.0f, 70.0f}, {0.0f, -80.0f});
    GameObject* spinner = Node("Spinner", body->transform(), {90.0f, 90.0f}, {0.0f, -160.0f});
    AddImage(spinner, kBlue)->SetSprite({"ui/spinner", 90.0f, 90.0f});
    // The behaviour gets the transform, not the image, as it is the object's placement that it
    // works on.
    popup->spinner = spinner->transform();
}

// A short message strip above the middle of the screen. It has no dimming layer and its background
// ignores raycasts, so the strip's image does not take taps meant for what lies behind it. The
// behaviour sits on the root, which stays active while the Scale child is off.
void BuildTemporary(GameObject& root) {
    root.SetName("SimpleTemporaryPopup");
    Stretch(&root);
    auto* popup = root.AddComponent<SimpleTemporaryPopupBehaviour>();
    GameObject* scale = Node("Scale", root.transform(), {760.0f, 160.0f}, {0.0f, 300.0f});
    AddImage(scale, kBody)->SetRaycastTarget(false);
    auto* scaler = scale->AddComponent<SelfScalingUpAndDownOnEntry>();
    popup->scaleContainer = scaler;
    popup->messageText = AddLabel(scale->transform(), "Message", "", {720.0f, 140.0f}, {});
    // Switched on by Show, which starts the effect.
    scale->SetActive(false);
}

// A full-screen dim layer with a spinner. The component sits on the root and the visible part is a
// child, so the panel can be hidden while the object carrying LoadingPanel remains active.
void BuildLoadingPanel(GameObject& root) {
    root.SetName("LoadingPanel");
    Stretch(&root);
    auto* panel = root.AddComponent<LoadingPanel>();
    GameObject* container = StretchNode("Root", root.transform());
    AddImage(container, kDim);
    auto* group = container->AddComponent<engine::CanvasGroup>();
    // Starts fully transparent as well as inactive, so activating the container alone does not
    // make it visible; the alpha has to be raised too.
    group->SetAlpha(0.0f);
    GameObject* spinner = Node("Spinner", container->transform(), {160.0f, 160.0f});
    AddImage(spinner, kBlue)->SetSprite({"ui/spinner", 160.0f, 160.0f});
    // The field holds the CanvasGroup, not the GameObject its name suggests; through it the panel
    // reaches the alpha.
    panel->containerGO = group;
    panel->spinner = spinner->transform();
    container->SetActive(false);
}

// The full-screen cover for scene changes: opaque background, logo, text and progress bar.
// BuildPopupFactory places it under the popup canvas, and its visible part is a child container
// that starts off, so the behaviour's own object stays active.
void BuildCurtain(GameObject& root) {
    root.SetName("SceneTransition");
    Stretch(&root);
    // Over every popup.
    auto* canvas = root.AddComponent<engine::Canvas>();
    // Its own canvas with its own order: 100 here against 50 for the popup canvas it is placed
    // under. Raising the popup canvas to 100 or more, or dropping the override, would end the
    // curtain's place over the popups.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(100);
    // The curtain has a canvas of its own, so it gets a raycaster of its own for the background to
    // catch input.
    root.AddComponent<engine::GraphicRaycaster>();
    auto* curtain = root.AddComponent<SceneTransitionPopupBehaviour>();
    GameObject* container = StretchNode("Container", root.transform());
    GameObject* background = StretchNode("Background", container->transform());
    curtain->background = AddImage(background, Color{0.02f, 0.05f, 0.12f, 1.0f});
    GameObject* logo = Node("Logo", container->transform(), {420.0f, 420.0f}, {0.0f, 120.0f});
    curtain->logo = AddImage(logo, Color::White());
    curtain->logo->SetSprite({"ui/logo", 420.0f, 420.0f});
    curtain->logo->SetRaycastTarget(false);
    curtain->loadingText =
        AddLabel(container->transform(), "LoadingText", "", {900.0f, 80.0f}, {0.0f, -200.0f});
    curtain->slider = AddSlider(container->transform(), "Progress", {700.0f, 40.0f}, {0.0f, -300.0f});
    curtain->container = container;
    container->SetActive(false);
}

// A dim layer with a tap target and two alternative buttons near the lower edge. It stores the
// image as well as the button, whereas AddPopupOverlay returns just the button, which is why that
// helper is not used here.
void BuildContainerOverlay(GameObject& root) {
    root.SetName("Overlay");
    Stretch(&root);
    auto* overlay = root.AddComponent<UIContainerOverlay>();
    GameObject* dim = StretchNode("Dim", root.transform());
    overlay->popupOverlay = AddImage(dim, kDim);
    auto* tap = dim->AddComponent<engine::Button>();
    tap->SetTargetGraphic(overlay->popupOverlay.Get());
    tap->SetTransition(engine::Selectable::Transition::None);
    overlay->popupOverlayButton = tap;
    GameObject* bottom = Node("Bottom", dim->transform(), {1.0f, 1.0f});
    // Moves the holder from the default placement to the middle of the parent's lower edge, 140
    // up. Its 1 by 1 size is no more than a mounting point: the round button, 140 high, covers 70
    // to 210 above the edge.
    RectTransform::Ensure(bottom)->SetRect({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 140.0f}, {1.0f, 1.0f});
    overlay->popupOverlayBottomCloseButton =
        AddButton(bottom->transform(), "RoundClose", "X", {140.0f, 140.0f}, {}, kRed).button;
    // Sits at the same point as the round button, so the two overlap if both are shown. This
    // builder leaves both active and makes no choice between them.
    overlay->popupOverlayBottomBackBar =
        AddButton(bottom->transform(), "BackBar", "BACK", {1000.0f, 120.0f}, {}, kGrey).button;
}

void BuildDummyRewardedAd(GameObject& root) {
    root.SetName("DummyRewardedAdPopup");
    Stretch(&root);
    auto* panel = root.AddComponent<DummyRewardedAdPopup>();
    panel->myPanelType = UIPanel::DummyRewardedAdPopup;
    panel->overlayOptions.showUIContainerOverlay = true;
    // A tap beside the panel must not close it, so that the player answers through one of the two
    // buttons, each of which reports an outcome.
    panel->overlayOptions.closePanelOnOverlayClick = false;
    GameObject* container = Node("Container", root.transform(), {800.0f, 520.0f});
    AddImage(container, kBody);
    AddLabel(container->transform(), "Title", "Rewarded ad", {720.0f, 90.0f}, {0.0f, 180.0f}, 52.0f);
    ButtonParts watch = AddButton(container->transform(), "WatchButton", "WATCH", {300.0f, 110.0f},
                                  {170.0f, -170.0f}, kGreen);
    ButtonParts cancel = AddButton(container->transform(), "CancelButton", "CANCEL", {300.0f, 110.0f},
                                   {-170.0f, -170.0f}, kGrey);
    engine::Ref<DummyRewardedAdPopup> ref(panel);
    watch.button->onClick.AddPersistentListener([ref] {
        if (DummyRewardedAdPopup* p = ref.Get()) p->OnAdWatched();
    });
    cancel.button->onClick.AddPersistentListener([ref] {
        if (DummyRewardedAdPopup* p = ref.Get()) p->OnAdCancel();
    });
    // The animation goes on the container, not the root, and is listed in the panel's animations
    // so that the panel can find it.
    auto* animation = container->AddComponent<UIPanelAnimation>();
    animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
    panel->animations.emplace_back(animation);
    panel->container = container;
}

// Builds the object that shows popups: the factory on the root and a child canvas for what it
// shows. The reference fields receive template names, so those popups cost nothing until one is
// asked for, while the loading panel, the curtain and the frame-rate display are created here as
// children of the canvas.
void BuildPopupFactory(GameObject& root) {
    root.SetName("PopupFactory");
    auto* factory = root.AddComponent<PopupFactory>();
    GameObject* canvasObject = GameObject::Create("PopupCanvas", root.transform());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(50);
    build::AddReferenceScaler(canvasObject);
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    factory->canvas = canvas;
    factory->SimplePopupRef = kSimplePopupTemplate;
    factory->SimpleTemporaryPopupRef = kSimpleTemporaryPopupTemplate;
    factory->GenericPopupRef = kGenericPopupTemplate;
    factory->GenericPlayWithGems = kGenericPlayWithGemsTemplate;
    factory->GenericPopupExpandedRef = kGenericPopupExpandedTemplate;
    factory->BlockingPopupRef = kBlockingPopupTemplate;
    factory->SimpleBlockingPopupRef = kSimpleBlockingPopupTemplate;
    factory->UpdatePopupRef = kUpdatePopupTemplate;
    factory->RateUsPopupRef = kRateUsPopupTemplate;
    factory->DownloaderPopupRef = kDownloaderPopupTemplate;
    // Instantiation runs another builder from within this one. If it yields nothing, the factory's
    // field stays as it was, so users of loadingPanel must allow for that; the curtain below
    // follows the same rule.
    if (GameObject* loading =
            engine::Templates::Instantiate(kLoadingPanelTemplate, canvasObject->transform()))
        factory->loadingPanel = loading->GetComponent<LoadingPanel>();
    if (GameObject* curtain =
            engine::Templates::Instantiate(kSceneTransitionTemplate, canvasObject->transform()))
        factory->sceneTransitionPopup = curtain->GetComponent<SceneTransitionPopupBehaviour>();
    // The frame-rate display the developer panels switch on; hidden until then.
    GameObject* fps = Node("FPSCounter", canvasObject->transform(), {160.0f, 60.0f}, {-440.0f, 900.0f});
    // The counter sits on the outer object and switches the inner one, so it stays active itself
    // while the text is hidden.
    auto* counter = fps->AddComponent<SimpleFPSCounter>();
    GameObject* shown = Node("Shown", fps->transform(), {160.0f, 60.0f}, {});
    counter->container = shown;
    counter->label = AddLabel(shown->transform(), "Fps", "", {160.0f, 60.0f}, {}, 40.0f);
    shown->SetActive(false);
    factory->fpsCounter = counter;
}

}  // namespace

// Binds template names to builders; the objects are made later, on instantiation. Captureless
// lambdas fix the arguments of the two shared builders, and the rest are passed directly. Register
// the factory's templates together: BuildPopupFactory instantiates two of them, and hands ten more
// names to the factory.
void RegisterUiTemplates() {
    using engine::Templates;
    Templates::Register(kSimplePopupTemplate,
                        [](GameObject& root) { BuildSimple(root, "SimplePopup", true); });
    Templates::Register(kSimpleBlockingPopupTemplate,
                        [](GameObject& root) { BuildSimple(root, "SimpleBlockingPopup", false); });
    // Has the same layout as the simple blocking popup and differs in the root's name, yet keeps
    // its own template name so the factory can tell them apart.
    Templates::Register(kUpdatePopupTemplate,
                        [](GameObject& root) { BuildSimple(root, "UpdatePopup", false); });
    Templates::Register(kGenericPopupTemplate, [](GameObject& root) {
        BuildGeneric(root, "GenericPopup", {800.0f, 560.0f}, "YES", kGreen);
    });
    Templates::Register(kGenericPlayWithGemsTemplate, [](GameObject& root) {
        BuildGeneric(root, "GenericPlayWithGemsPopup", {800.0f, 560.0f}, "PLAY", kBlue);
    });
    Templates::Register(kGenericPopupExpandedTemplate, [](GameObject& root) {
        BuildGeneric(root, "GenericPopupExpanded", {880.0f, 900.0f}, "YES", kGreen);
    });
    Templates::Register(kBlockingPopupTemplate, BuildBlocking);
    Templates::Register(kRateUsPopupTemplate, BuildRateUs);
    Templates::Register(kDownloaderPopupTemplate, BuildDownloader);
    Templates::Register(kSimpleTemporaryPopupTemplate, BuildTemporary);
    Templates::Register(kLoadingPanelTemplate, BuildLoadingPanel);
    Templates::Register(kSceneTransitionTemplate, BuildCurtain);
    Templates::Register(kContainerOverlayTemplate, BuildContainerOverlay);
    Templates::Register(kDummyRewardedAdPopupTemplate, BuildDummyRewardedAd);
    Templates::Register(kPopupFactoryTemplate, BuildPopupFactory);
}

}  // namespace scenes
