/*
 * Counts down each round of the targets minigame in one routine that the game's callbacks start
 * and stop. A new turn starts it and a drawn trajectory or the end of the game stops it. If it
 * runs out, it cancels the player's input, blocks the UI briefly and signals the time-out, which
 * the controller answers by announcing the next turn. The block is held through blockedInput_ and
 * is released by a second routine or when the component is disabled or destroyed.
 */
#include "minigames/KickTimerMinigame.h"

#include "engine/core/Time.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIInputBlocker.h"
#include "match/field/MatchStreams.h"
#include "match/model/GameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/shot/InputManager.h"
#include "minigames/KickControllerMinigameTargets.h"
#include "minigames/MinigameTargetsLevel.h"

void KickTimerMinigame::OnEnable() {
    GameplayCallbacks::OnStartTurnMinigame.Register<&KickTimerMinigame::OnReadyToStartKick>(this);
    GameplayCallbacks::OnTrajectoryCreated.Register<&KickTimerMinigame::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnMatchFinished.Register<&KickTimerMinigame::OnGameFinished>(this);
    GlobalCallbacks::OnGameFinished.Register<&KickTimerMinigame::OnGameFinished>(this);
    GlobalCallbacks::OnAppResumedFromBackground.Register<&KickTimerMinigame::OnAppResumedFromBackground>(
        this);
    GlobalCallbacks::OnGamePaused.Register<&KickTimerMinigame::OnGamePaused>(this);
    GlobalCallbacks::OnGameResumed.Register<&KickTimerMinigame::OnGameResumed>(this);
}

void KickTimerMinigame::OnDisable() {
    GameplayCallbacks::OnStartTurnMinigame.Unregister<&KickTimerMinigame::OnReadyToStartKick>(this);
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&KickTimerMinigame::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnMatchFinished.Unregister<&KickTimerMinigame::OnGameFinished>(this);
    GlobalCallbacks::OnGameFinished.Unregister<&KickTimerMinigame::OnGameFinished>(this);
    GlobalCallbacks::OnAppResumedFromBackground.Unregister<&KickTimerMinigame::OnAppResumedFromBackground>(
        this);
    GlobalCallbacks::OnGamePaused.Unregister<&KickTimerMinigame::OnGamePaused>(this);
    GlobalCallbacks::OnGameResumed.Unregister<&KickTimerMinigame::OnGameResumed>(this);
    // Routines end with the component; so must the block they would have released.
    timer = {};
    release_ = {};
    ReleaseInput();
}

void KickTimerMinigame::OnDestroy() {
    ReleaseInput();
}

bool KickTimerMinigame::GameFinished() {
    const GameModeData* model = MatchStreams::CurrentModel();
    // No model reads as a game still running, so the timer can start.
    return model != nullptr && model->IsGameFinished();
}

void KickTimerMinigame::OnReadyToStartKick() {
    if (GameFinished()) return;
    // A turn announced during a countdown starts it afresh, grace included, so two never run side
    // by side.
    StopTimerCoroutine();
    timer = StartRoutine(KickTimerCoroutine());
}

void KickTimerMinigame::OnTrajectoryCreated(std::shared_ptr<KickEventData>) {
    StopTimerCoroutine();
}

void KickTimerMinigame::OnGameFinished() {
    StopTimerCoroutine();
}

void KickTimerMinigame::OnAppResumedFromBackground(float seconds) {
    // With 3.2 seconds left, 2 seconds away leave 1.2, while 5 leave -1.8 and the round times out.
    // Time away during the grace period has no effect, because the routine sets the full duration
    // afterwards.
    if (timer) remainingTime -= seconds;
}

void KickTimerMinigame::StopTimerCoroutine() {
    if (!timer) return;
    StopRoutine(timer);
    timer = {};
}

engine::Routine KickTimerMinigame::KickTimerCoroutine() {
    co_await engine::WaitSeconds{gracePeriod};
    const MinigameTargetsLevel* level = KickControllerMinigameTargets::SceneLevel();
    float duration = level ? level->roundDurationInSeconds : FallbackRoundDuration;
    // Written as a negation so that NaN is caught too: 0.4 and NaN both become 5 seconds, while
    // 1.0 is kept.
    if (!(duration >= MinimumRoundDuration)) duration = FallbackRoundDuration;
    roundDuration = remainingTime = duration;
    const engine::Ref<KickTimerMinigame> self(this);
    const engine::WaitUntil resumed{[self] { return self && !self->paused; }};
    while (remainingTime >= 0.0f) {
        // The pause is tested before the report and the subtraction, so a paused round neither
        // updates the display nor loses frame time.
        if (paused) co_await resumed;
        GameplayCallbacks::OnKickTimerMinigameUpdated.NotifyAction(remainingTime);
        co_await engine::EndOfFrame{};
        remainingTime -= engine::Time::deltaTime();
    }
    // The last frame usually overshoots, for example 0.01 left minus 0.016, so listeners get an
    // exact zero as the final value.
    remainingTime = 0.0f;
    GameplayCallbacks::OnKickTimerMinigameUpdated.NotifyAction(0.0f);
    // Must be cleared before the time-out is signalled. The controller's answer can start a new
    // turn from within that call, and a handle still set would make StopTimerCoroutine stop this
    // very routine; cleared afterwards, it would wipe the handle of the new countdown.
    timer = {};
    if (GameFinished()) co_return;
    if (InputManager* input = inputManager.Get()) input->CancelInput();
    BlockInput();
    GameplayCallbacks::OnKickTimeout.NotifyAction();
    // With no blocker found, or the block already released during the time-out call, there is
    // nothing to release later.
    if (blockedInput_) release_ = StartRoutine(ReleaseInputLater());
}

engine::Routine KickTimerMinigame::ReleaseInputLater() {
    co_await engine::WaitSeconds{TimeoutInputBlockSeconds};
    release_ = {};
    ReleaseInput();
}

void KickTimerMinigame::BlockInput() {
    // One block at a time, so the single unblock in ReleaseInput always matches it.
    if (blockedInput_) return;
    BaseUIContainer* container = BaseUIContainer::instance();
    UIInputBlocker* blocker = container ? container->inputBlocker.Get() : nullptr;
    if (blocker == nullptr) return;
    blocker->BlockInput(this);
    blockedInput_ = blocker;
}

void KickTimerMinigame::ReleaseInput() {
    UIInputBlocker* blocker = blockedInput_.Get();
    // Forgotten before the unblock, so a repeated call from OnDisable, OnDestroy or the delayed
    // release does nothing.
    blockedInput_ = nullptr;
    if (blocker != nullptr) blocker->UnblockInput(this);
}
