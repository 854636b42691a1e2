/*
 * Sets up a match scene and relays its events to the controllers. SetGameModeDataOwnership starts
 * it: a simulation scene is ready as soon as that call returns, while a match scene runs a
 * coroutine that may wait before the game start is announced. Balls, bot kicks and forfeits are
 * then passed on to whichever controllers the scene has.
 */
#include "match/Initialiser.h"

#include <utility>

#include "engine/core/Log.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/ball/BallController.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/presentation/CameraController.h"
#include "match/presentation/CameraFollowUpdater.h"
#include "match/presentation/LookAtUpdater.h"
#include "match/shot/InputManager.h"
#include "match/shot/KickControllerBase.h"
#include "match/shot/LineDrawingController.h"

::LineDrawingController* Initialiser::LineDrawingController() const {
    return lineDrawingController.Get();
}

void Initialiser::SetGameModeDataOwnership(std::shared_ptr<GameModeData> model) {
    gameModeData = std::move(model);
    if (endlessKickSimulation) {
        BindInput();
        isInitialzed_ = true;
        return;
    }
    StartRoutine(Initialise(gameModeData));
}

void Initialiser::BindInput() {
    // The drawing and kick controllers may be null here; they are handed on as they are.
    if (InputManager* input = inputManager.Get())
        input->Init(lineDrawingController.Get(), activeKickController.Get());
}

// The coroutine holds its own share of the model, which keeps it alive across the wait even if
// gameModeData is replaced.
engine::Routine Initialiser::Initialise(std::shared_ptr<GameModeData> model) {
    if (KickControllerBase* kick = activeKickController.Get()) kick->Init(model);
    BindInput();
    const engine::WaitUntil transitionsExist{[] { return SceneTransitionManager::exists(); }};
    // Until a SceneTransitionManager exists, the start is not announced and IsInitialzed stays
    // false.
    co_await transitionsExist;
    if (IWallController* wall = Wall(); wall && model) wall->AllowWallDuringMatch(true, model->GameMode());
    // Comes before the flag is set, so a listener run by this call still reads IsInitialzed as
    // false.
    GlobalCallbacks::OnGameStarted.NotifyAction();
    isInitialzed_ = true;
}

void Initialiser::ForfeitMatch() {
    if (KickControllerBase* kick = activeKickController.Get()) {
        kick->ForfeitMatch();
        return;
    }
    if (!gameModeData) {
        engine::Log::Warning("Initialiser: no match to forfeit");
        return;
    }
    // Other kinds of model get no forfeit mark, just the finish event.
    if (auto* freeKicks = dynamic_cast<FreeKicksGameModeData*>(gameModeData.get())) freeKicks->Forfeit();
    GlobalCallbacks::OnGameFinished.NotifyAction();
}

void Initialiser::StartKickAtPositionForBots(engine::Vector3 position,
                                             std::optional<FakeInputData> fakeInput) {
    KickControllerBase* kick = activeKickController.Get();
    if (kick == nullptr) {
        engine::Log::Error("Initialiser: a bot kick without a kick controller is ignored");
        return;
    }
    // Handed over first, so the controller already has the swipe when StartKick runs.
    kick->SetFakeInputDataForBots(fakeInput);
    kick->StartKick(position);
}

void Initialiser::OnBallBecameActive(BallController* ball) {
    if (ball == nullptr) return;
    // Duplicates are not filtered: a ball that becomes active twice is listed twice.
    activeBallsList.emplace_back(ball);
    if (InputManager* input = inputManager.Get()) input->SetActiveBall(ball->PhysicsController());
    if (KickControllerBase* kick = activeKickController.Get()) kick->SetActiveBall(ball);
    BallPhysicsController* physics = ball->PhysicsController();
    if (CameraController* cameras = CameraController::instance()) cameras->SetActiveBall(physics);
    if (LookAtUpdater* lookAt = LookAtUpdater::instance()) lookAt->ballPhysicsController = physics;
    if (CameraFollowUpdater* follow = CameraFollowUpdater::instance())
        follow->ballPhysicsController = physics;
    // Sent last, so listeners find the controllers and cameras already switched to this ball.
    GameplayCallbacks::OnBallBecameActive.NotifyAction(ball);
}
