#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "frame/spine/SceneSingleton.h"
#include "match/ball/BallPhysicsController.h"
class CameraFovUpdater;
class KickEventData;
class ShotCinematicCameraUpdater;
struct ShotResultData;

// Films the match through the virtual cameras: the shooter's or the defender's view at each turn start,
// the follow and look-at targets freed while the ball flies and taken back when the shot is resolved, the
// three dolly pans of the intro, and the active ball handed to the camera updaters.
class CameraController : public SceneSingleton<CameraController> {
public:
    // Scene data.
    engine::Ref<engine::VirtualCamera> userCamera;
    engine::Ref<engine::VirtualCamera> opponentCamera;
    engine::Ref<engine::VirtualCamera> userPanCamera;
    engine::Ref<engine::VirtualCamera> opponentPanCamera;
    engine::Ref<engine::VirtualCamera> goalKeeperPanCamera;
    float panDuration = 1.0f;  // carried: the intro passes its own durations
    engine::Vector3 followDamping{};
    engine::Ref<engine::BoxCollider> aimVolume;
    engine::Ref<engine::BoxCollider> followVolume;  // carried
    engine::Ref<engine::VirtualCamera> focusBallCamera;
    engine::Ref<engine::VirtualCamera> focusGoalkeeperCamera;
    engine::Ref<engine::CameraBrain> cinemaBrain;
    engine::Ref<engine::Transform> ball;
    engine::Ref<engine::Transform> opponentBallLookAt;
    engine::Ref<engine::Transform> goalkeeper;  // carried
    engine::Ref<engine::Transform> movableLookAt;
    engine::Ref<ShotCinematicCameraUpdater> shotCinematicUpdater;
    std::vector<engine::Ref<CameraFovUpdater>> fovUpdatersList;
    engine::CameraBlendDefinition easeInBldend{engine::CameraBlendStyle::EaseInOut, 2.0f};
    engine::CameraBlendDefinition cutBlend{engine::CameraBlendStyle::Cut, 2.0f};

    engine::Ref<BallPhysicsController> ballPhysicsController;
    engine::RoutineHandle followBallRoutine;

    static constexpr float FollowBallDelaySeconds = 0.4f;

    // Turn start: the defender's view when the opponent shoots, the shooter's otherwise.
    void SetOpponentPerspective(bool enable);
    void SetActiveBall(BallPhysicsController* controller);

    engine::RoutineHandle UserPanRoutine(float panSeconds, float previewDuration, float overviewDuration);
    engine::RoutineHandle OpponentPanRoutine(float panSeconds, float previewDuration, float overviewDuration);
    engine::RoutineHandle GoalkeeperPanRoutine(float panSeconds, float previewDuration,
                                               float overviewDuration);
    void DisablePanCameras();

    engine::Routine FowRoutine(engine::Ref<engine::VirtualCamera> camera, float targetFow, float duration,
                               float startFow);
    // Kept for the scene's controls; the match starts no field-of-view move.
    void StartUserFowRoutine() {}

    void OnBallMovementStarted(std::shared_ptr<KickEventData> kickEventData);
    void OnShotResultCB(const ShotResultData& shotResultData);

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RoutineHandle StartPan(const engine::Ref<engine::VirtualCamera>& camera, float panSeconds,
                                   float previewDuration, float overviewDuration);
    engine::Routine PanRoutine(engine::Ref<engine::VirtualCamera> camera, float panSeconds,
                               float previewDuration, float overviewDuration);
    engine::Routine FollowBallDelayed(float seconds);
    void SetBlend(const engine::CameraBlendDefinition& blend);
    void StopFollowBall();
};
