/*
 * Directs the match's virtual cameras by enabling them, setting their targets and choosing the
 * brain's blend. SetOpponentPerspective puts a turn's view in place with a cut. The start of the
 * ball's movement then releases the follow targets and starts a short timer that gives the ball
 * back to the user camera, and the shot result cancels that timer and sets the follow targets at
 * once. The pans run apart from this as routines on their own cameras.
 */
#include "match/presentation/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/render/CameraConfiner.h"
#include "engine/render/DollyBody.h"
#include "engine/render/FollowBody.h"
#include "match/Initialiser.h"
#include "match/model/GameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/model/ShotResultData.h"
#include "match/presentation/CameraFovUpdater.h"
#include "match/presentation/ShotCinematicCameraUpdater.h"

namespace {

using Online::Server::Models::GameModeType;
using Online::Server::Models::ShotResult;

// The three small setters below skip a camera that is unset or gone, so callers need no checks.
void SwitchCamera(const engine::Ref<engine::VirtualCamera>& camera, bool on) {
    if (engine::VirtualCamera* vcam = camera.Get()) vcam->SetEnabled(on);
}

void SetFollow(const engine::Ref<engine::VirtualCamera>& camera, engine::Transform* target) {
    if (engine::VirtualCamera* vcam = camera.Get()) vcam->SetFollow(target);
}

void SetLookAt(const engine::Ref<engine::VirtualCamera>& camera, engine::Transform* target) {
    if (engine::VirtualCamera* vcam = camera.Get()) vcam->SetLookAt(target);
}

// The confiner keeps the view inside the aim volume, a box collider's box on its own object.
void ConfineTo(const engine::Ref<engine::VirtualCamera>& camera, const engine::BoxCollider* volume) {
    engine::VirtualCamera* vcam = camera.Get();
    engine::CameraConfiner* confiner =
        vcam ? vcam->gameObject()->GetComponent<engine::CameraConfiner>() : nullptr;
    // A camera without a confiner is left as it is; with one, a null volume removes the limit.
    if (confiner == nullptr) return;
    if (volume == nullptr) {
        confiner->ClearBoundingBox();
        return;
    }
    confiner->SetBoundingBox(volume->transform(), engine::Bounds(volume->center(), volume->size()));
}

// False while there is no Initialiser or no game mode yet, so the ordinary camera handling applies
// then.
bool IsIntroMatch() {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser != nullptr && initialiser->gameModeData &&
           initialiser->gameModeData->GameMode() == GameModeType::IntroMatch;
}

}  // namespace

void CameraController::OnAwake() {
    SetBlend(cutBlend);
}

void CameraController::OnEnable() {
    // Both registrations are undone in OnDisable with the same methods, so a disabled controller
    // gets no callbacks.
    GameplayCallbacks::OnBallMovementStarted.Register<&CameraController::OnBallMovementStarted>(this);
    GameplayCallbacks::OnShotResult.Register<&CameraController::OnShotResultCB>(this);
}

void CameraController::OnDisable() {
    GameplayCallbacks::OnBallMovementStarted.Unregister<&CameraController::OnBallMovementStarted>(this);
    GameplayCallbacks::OnShotResult.Unregister<&CameraController::OnShotResultCB>(this);
}

void CameraController::SetBlend(const engine::CameraBlendDefinition& blend) {
    if (engine::CameraBrain* brain = cinemaBrain.Get()) brain->SetDefaultBlend(blend);
}

// Sets up both views whichever one is enabled, so targets released during the last shot are
// restored for either side. The focus cameras are turned off, and the cut blend replaces the ease
// left by the shot so the new view appears at once.
void CameraController::SetOpponentPerspective(bool enable) {
    SwitchCamera(userCamera, !enable);
    SetFollow(userCamera, ball.Get());
    SetLookAt(userCamera, movableLookAt.Get());
    SwitchCamera(opponentCamera, enable);
    SetFollow(opponentCamera, ball.Get());
    SetLookAt(opponentCamera, opponentBallLookAt.Get());
    SwitchCamera(focusBallCamera, false);
    SwitchCamera(focusGoalkeeperCamera, false);
    SetBlend(cutBlend);
    ConfineTo(opponentCamera, aimVolume.Get());
    ConfineTo(userCamera, aimVolume.Get());
    const engine::VirtualCamera* live = enable ? opponentCamera.Get() : userCamera.Get();
    if (live == nullptr) return;
    // Damping is written only to the body of the view being enabled; the other gets its own when
    // its turn comes.
    if (auto* body = live->gameObject()->GetComponent<engine::FollowBody>())
        body->SetDamping(followDamping.x, followDamping.y, followDamping.z);
}

// Passes the ball's controller on to the updaters that read its state. The follow target is the
// separate `ball` transform, which this does not change.
void CameraController::SetActiveBall(BallPhysicsController* controller) {
    ballPhysicsController = controller;
    if (ShotCinematicCameraUpdater* cinematic = shotCinematicUpdater.Get())
        cinematic->SetActiveBall(controller);
    for (const engine::Ref<CameraFovUpdater>& entry : fovUpdatersList)
        if (CameraFovUpdater* updater = entry.Get()) updater->SetActiveBall(controller);
}

void CameraController::OnBallMovementStarted(std::shared_ptr<KickEventData> /*kickEventData*/) {
    if (IsIntroMatch()) {
        // The intro match films its kick from wherever the brain last stood.
        SwitchCamera(userCamera, false);
        SwitchCamera(opponentCamera, false);
        return;
    }
    // A second start while the timer runs does not begin another, so one handle is enough to
    // cancel it.
    if (!followBallRoutine.IsRunning())
        followBallRoutine = StartRoutine(FollowBallDelayed(FollowBallDelaySeconds));
    // Without follow targets neither camera is pulled along by the kick. The user camera also
    // loses its look-at, while the opponent camera keeps turning towards its ball target.
    SetFollow(userCamera, nullptr);
    SetFollow(opponentCamera, nullptr);
    SetLookAt(userCamera, nullptr);
    SetLookAt(opponentCamera, opponentBallLookAt.Get());
    SetBlend(easeInBldend);
}

engine::Routine CameraController::FollowBallDelayed(float seconds) {
    co_await engine::WaitSeconds{seconds};
    SetBlend(easeInBldend);
    SetFollow(userCamera, ball.Get());
    SetFollow(opponentCamera, nullptr);
    // Dropping the handle here leaves StopFollowBall nothing to stop once the delay has run out.
    followBallRoutine = {};
}

void CameraController::StopFollowBall() {
    if (followBallRoutine) StopRoutine(followBallRoutine);
    followBallRoutine = {};
}

// A result can arrive within the 0.4 second delay, so the timer is stopped first and its changes
// are made here directly. After a catch the opponent camera also stops looking at the ball.
void CameraController::OnShotResultCB(const ShotResultData& shotResultData) {
    StopFollowBall();
    SetBlend(easeInBldend);
    SetFollow(userCamera, ball.Get());
    SetFollow(opponentCamera, nullptr);
    if (shotResultData.shotResult == ShotResult::GoalkeeperCatched) SetLookAt(opponentCamera, nullptr);
}

engine::RoutineHandle CameraController::UserPanRoutine(float panSeconds, float previewDuration,
                                                       float overviewDuration) {
    return StartPan(userPanCamera, panSeconds, previewDuration, overviewDuration);
}

engine::RoutineHandle CameraController::OpponentPanRoutine(float panSeconds, float previewDuration,
                                                           float overviewDuration) {
    return StartPan(opponentPanCamera, panSeconds, previewDuration, overviewDuration);
}

engine::RoutineHandle CameraController::GoalkeeperPanRoutine(float panSeconds, float previewDuration,
                                                             float overviewDuration) {
    return StartPan(goalKeeperPanCamera, panSeconds, previewDuration, overviewDuration);
}

engine::RoutineHandle CameraController::StartPan(const engine::Ref<engine::VirtualCamera>& camera,
                                                 float panSeconds, float previewDuration,
                                                 float overviewDuration) {
    return StartRoutine(PanRoutine(camera, panSeconds, previewDuration, overviewDuration));
}

// Only switches the cameras off; a pan routine still running goes on to its end. It does not turn
// its camera back on, because it enables it once, before its first wait.
void CameraController::DisablePanCameras() {
    SwitchCamera(userPanCamera, false);
    SwitchCamera(opponentPanCamera, false);
    SwitchCamera(goalKeeperPanCamera, false);
}

// The camera reference is taken by value because the routine outlives the call that starts it. The
// camera rests at the path's start for the preview, moves to the end, rests for the overview, then
// is switched off.
engine::Routine CameraController::PanRoutine(engine::Ref<engine::VirtualCamera> camera, float panSeconds,
                                             float previewDuration, float overviewDuration) {
    engine::VirtualCamera* vcam = camera.Get();
    engine::DollyBody* dolly = vcam ? vcam->gameObject()->GetComponent<engine::DollyBody>() : nullptr;
    // Without a dolly the routine ends at once: no waits, and the camera is never enabled.
    if (dolly == nullptr) co_return;
    // The dolly may be destroyed between frames, so after each wait it is fetched again through
    // this reference and not through the raw pointer.
    const engine::Ref<engine::DollyBody> track(dolly);
    dolly->SetPathPosition(0.0f);
    vcam->SetEnabled(true);
    co_await engine::WaitSeconds{previewDuration};
    float t = 0.0f;
    // The position is the share of time passed: with panSeconds 2, half a second gives 0.25. A
    // duration of 0 skips the loop, and with it the division.
    while (t < panSeconds) {
        if (engine::DollyBody* body = track.Get()) body->SetPathPosition(t / panSeconds);
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    // The last step in the loop stays below 1, so the end of the path is set explicitly.
    if (engine::DollyBody* body = track.Get()) body->SetPathPosition(1.0f);
    co_await engine::WaitSeconds{overviewDuration};
    SwitchCamera(camera, false);
}

// Moves the field of view linearly by elapsed time: from 40 to 60 over 2 seconds, it is 45 after
// half a second. The closing assignment lands exactly on the target, also when the duration is 0.
engine::Routine CameraController::FowRoutine(engine::Ref<engine::VirtualCamera> camera, float targetFow,
                                             float duration, float startFow) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (engine::VirtualCamera* vcam = camera.Get())
            vcam->lens().fieldOfView = engine::Mathf::Lerp(startFow, targetFow, elapsed / duration);
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    if (engine::VirtualCamera* vcam = camera.Get()) vcam->lens().fieldOfView = targetFow;
}
