#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "match/presentation/AspectSetting.h"

class CameraController;
class IntroController;
class ConfigMain;
class MatchCurves;
class PowerIndicatorUi;
class PreciseIndicator;
class ShotPowerWorldIndicator;
namespace engine {
class Camera;
class Canvas;
class Transform;
}  // namespace engine

// Builds the match's cameras and in-world shot indicators from their scene data
// (content/match/CameraRig.json): the brain and the shake listener on the main camera, the shooter's and the
// defender's views with their updaters, the three intro pans on their dolly tracks, the two focus cameras,
// the camera controller over them, the marker in the goal, the speed label, the HUD's power bar and the
// intro's skip hint.
class MatchCameraRigBuilder {
public:
    static constexpr std::string_view DefaultPath = "match/CameraRig.json";

    struct View {
        int priority = 10;
        engine::Vector3 followOffset{0.0f, 2.5f, -7.0f};
        float fieldOfView = 55.0f;
    };
    struct Pan {
        std::vector<engine::Vector3> track;  // world points, joined smoothly
        engine::Vector3 lookAt;
        float fieldOfView = 45.0f;
    };
    struct Data {
        float blendSeconds = 2.0f;  // of both blends; one cuts, one eases
        float shakeGain = 1.0f;     // of the ball's camera shakes
        engine::Vector3 followDamping{0.5f, 0.5f, 0.5f};
        engine::Vector3 aimVolumeCenter{0.0f, 4.0f, 20.0f};
        engine::Vector3 aimVolumeSize{40.0f, 8.0f, 60.0f};
        View user;
        View opponent{10, {0.0f, 2.2f, 20.0f}, 50.0f};
        AspectSetting userFov{50.0f, 60.0f};
        AspectSetting userTransposeY{2.5f, 3.2f};
        AspectSetting opponentFov{45.0f, 55.0f};
        float followZDefault = -7.0f;
        float absoluteMinDistance = 16.0f;
        float opponentDistanceBehindGoal = 3.0f;
        float maxClipping = 9.5f;
        float lookAtHeight = 1.0f;          // the goal point the shooter's view faces
        float opponentLookAtHeight = 0.5f;  // above the spot, the point the defender's view faces
        engine::AnimationCurve cameraTransitionCurve;
        int panPriority = 20;
        Pan userPan, opponentPan, goalKeeperPan;

        engine::AnimationCurve preciseIndicatorMovementCurve;
        float markerSize = 0.35f;
        engine::Color markerColor = engine::Color::White();

        engine::AnimationCurve transparentCurve, moveYCurve, moveXCurve, scaleCurve;
        float moveYMax = 1.1f;
        float moveXMax = 1.1f;
        float maxScale = 2.0f;
        float animationDuration = 0.5f;
        float speedFontSize = 48.0f;
        engine::Vector2 skipHintPosition{0.0f, -820.0f};
        float skipHintFontSize = 44.0f;

        engine::Vector2 powerBarSize{600.0f, 36.0f};
        engine::Vector2 powerBarPosition{0.0f, -760.0f};
        float disabledTimeSeconds = 0.5f;
    };
    struct Built {
        CameraController* cameras = nullptr;
        PreciseIndicator* marker = nullptr;
        ShotPowerWorldIndicator* speed = nullptr;
        PowerIndicatorUi* powerBar = nullptr;
    };

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, an unknown curve, a pan
    // track of fewer than two points.
    static std::optional<Data> FromJson(const nlohmann::json& document, const MatchCurves& curves,
                                        std::string& error);
    static std::optional<Data> LoadShipped(std::string& error);

    // The rig on `camera`, its views on the goal whose centre is `goalCentre` (may be null: the views then
    // face the origin); the speed label and the intro's skip hint (when `intro` is given) on `screenCanvas`,
    // the power bar under `hud`.
    static Built Build(const Data& data, engine::Camera* camera, engine::Transform* goalCentre,
                       engine::Canvas* screenCanvas, engine::Transform* hud,
                       std::shared_ptr<const ConfigMain> config, IntroController* intro = nullptr);
};
