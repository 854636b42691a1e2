/*
 * Turns the camera rig's tuning data into the cameras and shot indicators of a match. FromJson
 * reads and checks the data; Build then works upwards from the points to aim at, through the
 * virtual cameras that follow or look at them and the updaters that adjust those cameras, to the
 * one CameraController that receives references to them. The rig's object is off meanwhile and is
 * switched on once the controller is complete. The marker, speed label, power bar and skip hint
 * are separate objects made after that; the first three are returned in Built, the hint goes to
 * the intro.
 */
#include "scenes/MatchCameraRigBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraConfiner.h"
#include "engine/render/CameraShakeListener.h"
#include "engine/render/DollyBody.h"
#include "engine/render/FollowBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/localization/LocalizedText.h"
#include "frame/ui/widgets/ProgressBar.h"
#include "match/config/ConfigReader.h"
#include "match/config/MatchCurves.h"
#include "match/presentation/CameraController.h"
#include "match/presentation/CameraFollowUpdater.h"
#include "match/presentation/CameraFovUpdater.h"
#include "match/presentation/ForceClippingRelativeToPosition.h"
#include "match/presentation/ForceTransposerZ.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/LookAtUpdater.h"
#include "match/presentation/PowerIndicatorUi.h"
#include "match/presentation/PreciseIndicator.h"
#include "match/presentation/ShotCinematicCameraUpdater.h"
#include "match/presentation/ShotPowerWorldIndicator.h"
#include "match/presentation/TransposerOffsetUpdater.h"
#include "scenes/SceneBuildHelpers.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Data = MatchCameraRigBuilder::Data;

constexpr const char* SkipHintTextId = "GAME_INTRO_TAP_TO_SKIP";

void ReadAspect(ConfigReader& r, AspectSetting& setting) {
    // These two keys start with a capital, unlike the others in the document, and the data has to
    // spell them that way.
    r.Float("Min", setting.Min).Float("Max", setting.Max);
}

void ReadView(ConfigReader& r, MatchCameraRigBuilder::View& view) {
    r.Int("priority", view.priority)
        .Vector3("followOffset", view.followOffset)
        .Float("fieldOfView", view.fieldOfView);
}

void ReadPan(ConfigReader& r, MatchCameraRigBuilder::Pan& pan) {
    // Any number of points is taken here, even none; FromJson checks the minimum once everything
    // has been read.
    r.List<Vector3>("track", pan.track,
                    [](ConfigReader& p, Vector3& point) {
                        p.Float("x", point.x).Float("y", point.y).Float("z", point.z);
                    })
        .Vector3("lookAt", pan.lookAt)
        .Float("fieldOfView", pan.fieldOfView);
}

// The position is set after parenting and defaults to the origin, so the callers that give none
// start their object there.
GameObject* Child(const char* name, engine::Transform* parent, Vector3 position = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    return go;
}

engine::VirtualCamera* MakeVirtualCamera(const char* name, engine::Transform* parent, int priority,
                                         float fieldOfView, bool on) {
    auto* vcam = Child(name, parent)->AddComponent<engine::VirtualCamera>();
    vcam->SetPriority(priority);
    vcam->lens().fieldOfView = fieldOfView;
    // Switches the camera component only. The object stays active, so components added to it are
    // not switched off with it.
    vcam->SetEnabled(on);
    return vcam;
}

// A view that follows the ball inside the aim volume, its offset along the ball's heading (the ball faces
// the goal at its spot).
engine::VirtualCamera* MakeView(const char* name, engine::Transform* parent,
                                const MatchCameraRigBuilder::View& view, bool on) {
    engine::VirtualCamera* vcam = MakeVirtualCamera(name, parent, view.priority, view.fieldOfView, on);
    auto* body = vcam->gameObject()->AddComponent<engine::FollowBody>();
    body->SetFollowOffset(view.followOffset);
    // The offset turns with the target's heading but keeps the world's up direction, so a rolling
    // or tilting target does not tip the camera.
    body->SetBindingMode(engine::FollowBody::BindingMode::LockToTargetWithWorldUp);
    // The confiner gets no volume here; the box is given to the CameraController at the end of
    // Build.
    vcam->gameObject()->AddComponent<engine::CameraConfiner>();
    return vcam;
}

// The handle of each point leans towards its neighbours, so the track passes the points smoothly.
std::vector<engine::SplineNode> TrackNodes(const std::vector<Vector3>& points) {
    std::vector<engine::SplineNode> nodes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The end points have just one neighbour and stand in for the missing one themselves, so
        // the index never leaves the list. An empty list gives no nodes.
        const Vector3 before = points[i == 0 ? 0 : i - 1];
        const Vector3 after = points[i + 1 < points.size() ? i + 1 : i];
        // The handle lies a quarter of the way along the line joining the neighbours. For (0,0,0),
        // (4,0,0), (8,0,4) the middle point's neighbours differ by (8,0,4), which gives (2,0,1)
        // and a handle at (6,0,1). The first point uses (4,0,0) and gets (1,0,0).
        nodes.emplace_back(points[i], points[i] + (after - before) * 0.25f);
    }
    return nodes;
}

// The track and the look-at point are siblings of the camera, not its children, so the camera's
// travel does not drag them along. The camera starts off and films nothing until it is enabled.
engine::VirtualCamera* MakePan(const char* name, engine::Transform* parent,
                               const MatchCameraRigBuilder::Pan& pan, int priority) {
    // The joined name is a temporary that lives until the end of this statement, so the pointer
    // from c_str is valid throughout the call to Child.
    auto* track = Child((std::string(name) + "Track").c_str(), parent)->AddComponent<engine::Spline>();
    track->SetNodes(TrackNodes(pan.track));
    engine::VirtualCamera* vcam = MakeVirtualCamera(name, parent, priority, pan.fieldOfView, false);
    vcam->gameObject()->AddComponent<engine::DollyBody>()->SetPath(track);
    vcam->SetLookAt(Child((std::string(name) + "LookAt").c_str(), parent, pan.lookAt)->transform());
    return vcam;
}

PreciseIndicator* BuildMarker(const Data& data) {
    // Identity parent: the marker's local position is a world point.
    GameObject* root = GameObject::Create("PreciseIndicatorRoot");
    GameObject* go = GameObject::Create("PreciseIndicator", root->transform());
    // Starts hidden, and nothing in this builder switches it on.
    go->SetActive(false);
    go->transform()->SetLocalScale(Vector3::One() * data.markerSize);
    go->AddComponent<engine::MeshFilter>(engine::PrimitiveType::Sphere);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // Uses the property name the indicator class defines, so both refer to the same colour of the
    // material.
    renderer->material().SetColor(PreciseIndicator::ColorProperty, data.markerColor);
    auto* marker = go->AddComponent<PreciseIndicator>();
    marker->preciseIndicatorMovementCurve = data.preciseIndicatorMovementCurve;
    marker->indicatorRenderer = renderer;
    return marker;
}

// A null canvas is allowed: the label is then created without a parent, and the indicator stores
// the null.
ShotPowerWorldIndicator* BuildSpeedLabel(const Data& data, engine::Canvas* canvas) {
    engine::Transform* parent = canvas != nullptr ? canvas->transform() : nullptr;
    engine::Label* label =
        scenes::build::AddLabel(parent, "ShotSpeedLabel", "", {600.0f, 90.0f}, {}, data.speedFontSize);
    // Hides the text alone. The object stays active, so the indicator component added to it next
    // is not switched off too.
    label->SetEnabled(false);
    auto* speed = label->gameObject()->AddComponent<ShotPowerWorldIndicator>();
    speed->canvas = canvas;
    speed->textRef = label;
    speed->transparentCurve = data.transparentCurve;
    speed->moveYCurve = data.moveYCurve;
    speed->moveXCurve = data.moveXCurve;
    speed->scaleCurve = data.scaleCurve;
    speed->moveYMax = data.moveYMax;
    speed->moveXMax = data.moveXMax;
    speed->maxScale = data.maxScale;
    speed->animationDuration = data.animationDuration;
    return speed;
}

// Shown by the intro while its pans run.
engine::Label* BuildSkipHint(const Data& data, engine::Canvas* canvas) {
    engine::Transform* parent = canvas != nullptr ? canvas->transform() : nullptr;
    engine::Label* label = scenes::build::AddLabel(parent, "SkipIntroHint", "", {900.0f, 80.0f},
                                                   data.skipHintPosition, data.skipHintFontSize);
    label->gameObject()->AddComponent<LocalizedText>()->textId = SkipHintTextId;
    // Here the whole object is switched off, unlike the speed label, so showing the hint means
    // activating the object and not just the label.
    label->gameObject()->SetActive(false);
    return label;
}

PowerIndicatorUi* BuildPowerBar(const Data& data, engine::Transform* hud,
                                std::shared_ptr<const ConfigMain> config) {
    GameObject* holder = GameObject::Create("PowerIndicator", hud);
    // Off while the parts are put together, so the power component does not wake before its bar,
    // configuration and delay are set.
    holder->SetActive(false);
    GameObject* barObject =
        scenes::build::Node("PowerBar", holder->transform(), data.powerBarSize, data.powerBarPosition);
    scenes::build::AddPlainImage(barObject, engine::Color{0.1f, 0.1f, 0.1f, 0.8f});
    GameObject* fill = scenes::build::Stretched("Fill", barObject->transform());
    scenes::build::AddPlainImage(fill, engine::Color{1.0f, 0.75f, 0.2f, 1.0f});
    auto* slider = barObject->AddComponent<engine::Slider>();
    slider->SetFillRect(engine::RectTransform::Ensure(fill));
    // The bar only shows a value; it takes no input from the player.
    slider->SetInteractable(false);
    auto* bar = barObject->AddComponent<ProgressBar>();
    bar->slider = slider;
    // The bar has its own switch, separate from the holder's. When the holder is turned on below,
    // the power component can run while the bar itself stays hidden.
    barObject->SetActive(false);
    auto* power = holder->AddComponent<PowerIndicatorUi>();
    power->powerProgressBar = bar;
    power->config = std::move(config);
    power->disabledTimeSeconds = data.disabledTimeSeconds;
    holder->SetActive(true);
    return power;
}

}  // namespace

// Curves are taken from the collection passed in, so it has to be loaded before this document is
// read. A failure returns nullopt with the reason in error and never a partly filled record.
std::optional<Data> MatchCameraRigBuilder::FromJson(const nlohmann::json& document, const MatchCurves& curves,
                                                    std::string& error) {
    error.clear();
    Data d;
    ConfigReader reader(document, "CameraRig", error);
    reader.Float("blendSeconds", d.blendSeconds)
        .Float("shakeGain", d.shakeGain)
        .Vector3("followDamping", d.followDamping)
        .Object("aimVolume",
                [&d](ConfigReader& r) {
                    r.Vector3("center", d.aimVolumeCenter).Vector3("size", d.aimVolumeSize);
                })
        .Object("user", [&d](ConfigReader& r) { ReadView(r, d.user); })
        .Object("opponent", [&d](ConfigReader& r) { ReadView(r, d.opponent); })
        .Object("userFov", [&d](ConfigReader& r) { ReadAspect(r, d.userFov); })
        .Object("userTransposeY", [&d](ConfigReader& r) { ReadAspect(r, d.userTransposeY); })
        .Object("opponentFov", [&d](ConfigReader& r) { ReadAspect(r, d.opponentFov); })
        .Float("followZDefault", d.followZDefault)
        .Float("absoluteMinDistance", d.absoluteMinDistance)
        .Float("opponentDistanceBehindGoal", d.opponentDistanceBehindGoal)
        .Float("maxClipping", d.maxClipping)
        .Float("lookAtHeight", d.lookAtHeight)
        .Float("opponentLookAtHeight", d.opponentLookAtHeight)
        .Curve("cameraTransitionCurve", curves, d.cameraTransitionCurve)
        .Int("panPriority", d.panPriority)
        .Object("userPan", [&d](ConfigReader& r) { ReadPan(r, d.userPan); })
        .Object("opponentPan", [&d](ConfigReader& r) { ReadPan(r, d.opponentPan); })
        .Object("goalKeeperPan", [&d](ConfigReader& r) { ReadPan(r, d.goalKeeperPan); })
        .Object("marker",
                [&d, &curves](ConfigReader& r) {
                    r.Curve("curve", curves, d.preciseIndicatorMovementCurve)
                        .Float("size", d.markerSize)
                        .Color("color", d.markerColor);
                })
        .Object("speedLabel",
                [&d, &curves](ConfigReader& r) {
                    r.Curve("transparentCurve", curves, d.transparentCurve)
                        .Curve("moveYCurve", curves, d.moveYCurve)
                        .Curve("moveXCurve", curves, d.moveXCurve)
                        .Curve("scaleCurve", curves, d.scaleCurve)
                        .Float("moveYMax", d.moveYMax)
                        .Float("moveXMax", d.moveXMax)
                        .Float("maxScale", d.maxScale)
                        .Float("animationDuration", d.animationDuration)
                        .Float("fontSize", d.speedFontSize);
                })
        .Object("skipHint",
                [&d](ConfigReader& r) {
                    r.Vector2("position", d.skipHintPosition).Float("fontSize", d.skipHintFontSize);
                })
        .Object("powerBar", [&d](ConfigReader& r) {
            r.Vector2("size", d.powerBarSize)
                .Vector2("position", d.powerBarPosition)
                .Float("disabledTimeSeconds", d.disabledTimeSeconds);
        });
    // Reading problems are reported before the checks below, which would otherwise judge values
    // that were not properly read.
    if (!reader.Finish()) return std::nullopt;
    // A single point gives a camera no stretch to travel along, so a track with one point or none
    // rejects the whole rig.
    for (const Pan* pan : {&d.userPan, &d.opponentPan, &d.goalKeeperPan}) {
        if (pan->track.size() < 2) {
            error = "CameraRig: every pan's track has two points or more";
            return std::nullopt;
        }
    }
    // The comparisons are written as negations so that a NaN is refused too: every comparison with
    // NaN is false, and its negation true. Zero is refused for the animation but accepted for the
    // blend.
    if (!(d.animationDuration > 0.0f) || !(d.blendSeconds >= 0.0f)) {
        error = "CameraRig: the speed label's animation lasts a while and the blends are not negative";
        return std::nullopt;
    }
    return d;
}

// FromJson is passed as it stands; the helper supplies the curves it takes as its second argument.
std::optional<Data> MatchCameraRigBuilder::LoadShipped(std::string& error) {
    return MatchCurves::LoadShippedWithCurves<Data>(DefaultPath, "CameraRig", error, FromJson);
}

// Every pointer among the arguments may be null. Without a camera there is no brain, without a HUD
// no power bar and without an intro no skip hint, but the rig itself is still built.
MatchCameraRigBuilder::Built MatchCameraRigBuilder::Build(
    const Data& data, engine::Camera* camera, engine::Transform* goalCentre, engine::Canvas* screenCanvas,
    engine::Transform* hud, std::shared_ptr<const ConfigMain> config, IntroController* intro) {
    Built built;
    // Without a goal the world origin takes its place, so the look-at point ends up at (0,
    // lookAtHeight, 0).
    const Vector3 goal = goalCentre != nullptr ? goalCentre->position() : Vector3::Zero();
    engine::CameraBrain* brain = nullptr;
    if (camera != nullptr) {
        brain = camera->gameObject()->GetComponent<engine::CameraBrain>();
        // A brain already on the camera is reused, so that two of them do not compete to move it.
        if (brain == nullptr) brain = camera->gameObject()->AddComponent<engine::CameraBrain>();
        // The ball's strikes and hits shake the filmed view.
        camera->gameObject()->AddComponent<engine::CameraShakeListener>()->SetGain(data.shakeGain);
    }

    // The rig stays switched off until every field is set, so the controller wakes with its brain.
    GameObject* rig = GameObject::Create("CameraRig");
    rig->SetActive(false);
    engine::Transform* root = rig->transform();
    auto* cameras = rig->AddComponent<CameraController>();

    // The targets: the follow point at the spot, the goal point, and the look-at point between them.
    auto* follow = Child("BallFollowTarget", root)->AddComponent<CameraFollowUpdater>();
    // The follow target is still at the origin here, so this point sits straight above it by the
    // given height and keeps that offset when the target moves.
    engine::Transform* opponentLookAt =
        Child("OpponentBallLookAt", follow->transform(), {0.0f, data.opponentLookAtHeight, 0.0f})
            ->transform();
    engine::Transform* goalLookAt =
        Child("GoalLookAtTarget", root, goal + Vector3(0.0f, data.lookAtHeight, 0.0f))->transform();
    // The slide resets the look-at point before the sideways updater moves it, so it updates first.
    auto* cinematic = Child("ShotCinematicUpdater", root)->AddComponent<ShotCinematicCameraUpdater>();
    // Starts on the goal's look-at point, so the player's camera faces the goal before any updater
    // has run.
    auto* lookAt = Child("MovableLookAt", root, goalLookAt->position())->AddComponent<LookAtUpdater>();
    cinematic->goalTargetLookAtTransform = goalLookAt;
    cinematic->movableLookAtTarget = lookAt->transform();
    cinematic->cameraTransitionCurve = data.cameraTransitionCurve;
    auto* aimVolume = Child("AimVolume", root)->AddComponent<engine::BoxCollider>();
    aimVolume->SetCenter(data.aimVolumeCenter);
    aimVolume->SetSize(data.aimVolumeSize);
    aimVolume->SetEnabled(false);  // a box for the confiners, not a collider of the field

    // The two views with their updaters.
    engine::VirtualCamera* user = MakeView("UserCamera", root, data.user, true);
    engine::VirtualCamera* opponent = MakeView("OpponentCamera", root, data.opponent, false);
    user->SetFollow(follow->transform());
    // The player's camera looks at the movable point, not at the goal point, so the updaters can
    // swing the view by moving that one object.
    user->SetLookAt(lookAt->transform());
    GameObject* userUpdaters = Child("UserCameraUpdaters", root);
    // Kept in a variable because the controller's list of field of view updaters needs it below.
    auto* fov = userUpdaters->AddComponent<CameraFovUpdater>();
    fov->vcam = user;
    fov->fovAspectSetting = data.userFov;
    fov->transposeYSetting = data.userTransposeY;
    fov->followZDefault = data.followZDefault;
    fov->absoluteMinDistance = data.absoluteMinDistance;
    userUpdaters->AddComponent<TransposerOffsetUpdater>()->virtualCamera = user;
    GameObject* opponentUpdaters = Child("OpponentCameraUpdaters", root);
    auto* distance = opponentUpdaters->AddComponent<ForceTransposerZ>();
    distance->virtualCamera = opponent;
    // Null when there is no goal; the clipping updater below receives the same pointer.
    distance->relativeObject = goalCentre;
    distance->fixedDistanceFromRelativeObject = data.opponentDistanceBehindGoal;
    auto* clipping = opponentUpdaters->AddComponent<ForceClippingRelativeToPosition>();
    clipping->virtualCamera = opponent;
    // This is the transform of the opponent's virtual camera, not of the real camera that the
    // brain moves.
    clipping->actualCamera = opponent->transform();
    clipping->clippingPosition = goalCentre;
    clipping->fovAspectSetting = data.opponentFov;
    clipping->maxClipping = data.maxClipping;

    // The intro's pans and the focus cameras (off until something films through them).
    engine::VirtualCamera* userPan = MakePan("UserPanCamera", root, data.userPan, data.panPriority);
    engine::VirtualCamera* opponentPan =
        MakePan("OpponentPanCamera", root, data.opponentPan, data.panPriority);
    engine::VirtualCamera* keeperPan =
        MakePan("GoalKeeperPanCamera", root, data.goalKeeperPan, data.panPriority);
    // The focus cameras borrow the player view's field of view, so going from that view to one of
    // them does not change the zoom.
    engine::VirtualCamera* focusBall =
        MakeVirtualCamera("FocusBallCamera", root, data.panPriority, data.user.fieldOfView, false);
    focusBall->SetLookAt(follow->transform());
    engine::VirtualCamera* focusKeeper =
        MakeVirtualCamera("FocusGoalkeeperCamera", root, data.panPriority, data.user.fieldOfView, false);
    // Aims at the fixed point by the goal, whereas the ball's focus camera looks at the follow
    // target, which can move.
    focusKeeper->SetLookAt(goalLookAt);

    cameras->userCamera = user;
    cameras->opponentCamera = opponent;
    cameras->userPanCamera = userPan;
    cameras->opponentPanCamera = opponentPan;
    cameras->goalKeeperPanCamera = keeperPan;
    cameras->followDamping = data.followDamping;
    cameras->aimVolume = aimVolume;
    // The same box limits both aiming and following, so resizing aimVolume in the data changes
    // both.
    cameras->followVolume = aimVolume;
    cameras->focusBallCamera = focusBall;
    cameras->focusGoalkeeperCamera = focusKeeper;
    // Null when Build was given no camera.
    cameras->cinemaBrain = brain;
    // The controller's ball is the follow target in this rig; the real ball object is not passed
    // to Build.
    cameras->ball = follow->transform();
    cameras->opponentBallLookAt = opponentLookAt;
    cameras->movableLookAt = lookAt->transform();
    cameras->shotCinematicUpdater = cinematic;
    // Only the player's updater is listed. The opponent's aspect setting went to its clipping
    // updater instead.
    cameras->fovUpdatersList = {fov};
    // Both blends are given the same time and differ in style: this one eases between views, while
    // a cut jumps at once.
    cameras->easeInBldend = {engine::CameraBlendStyle::EaseInOut, data.blendSeconds};
    cameras->cutBlend = {engine::CameraBlendStyle::Cut, data.blendSeconds};
    rig->SetActive(true);
    built.cameras = cameras;

    built.marker = BuildMarker(data);
    built.speed = BuildSpeedLabel(data, screenCanvas);
    // The last use of config in this function, so ownership can be moved on without another copy.
    if (hud != nullptr) built.powerBar = BuildPowerBar(data, hud, std::move(config));
    // The hint is reachable only through the intro, which is why none is made without one.
    if (intro != nullptr) intro->skipTextRef = BuildSkipHint(data, screenCanvas);
    return built;
}
