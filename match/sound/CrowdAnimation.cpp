/*
 * Translates match callbacks into animator triggers. Start launches a routine that plays the intro
 * at once, then registers listeners in two steps as the objects it waits for come into existence.
 * From then on the callbacks drive the crowd until the component is disabled.
 */
#include "match/sound/CrowdAnimation.h"

#include "match/Initialiser.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/GameplayEventsController.h"
#include "match/model/ShotResultData.h"

// The names are hashed once here, so firing a trigger needs no string lookup.
CrowdAnimation::CrowdAnimation()
    : celebrationHash_(engine::Animator::StringToHash(celebrationTrigger)),
      failHash_(engine::Animator::StringToHash(failTrigger)),
      introHash_(engine::Animator::StringToHash(introTrigger)),
      idleHash_(engine::Animator::StringToHash(idleTrigger)),
      standUpHash_(engine::Animator::StringToHash(standUpTrigger)) {}

// The animator must be found before Start, because the intro trigger fires there and Fire does
// nothing without one.
void CrowdAnimation::Awake() {
    crowdController = GetComponent<engine::Animator>();
}

void CrowdAnimation::Start() {
    StartRoutine(ListenWhenReady());
}

engine::Routine CrowdAnimation::ListenWhenReady() {
    addedListeners = true;
    Fire(introHash_);
    const engine::WaitUntil initialiser{[] { return Initialiser::exists(); }};
    co_await initialiser;
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&CrowdAnimation::OnReadyToStartFreeKick>(this);
    // The ball and result listeners wait for the events controller, while the turn listener above
    // is already active.
    const engine::WaitUntil events{[] { return GameplayEventsController::exists(); }};
    co_await events;
    GameplayCallbacks::OnBallMovementStarted.Register<&CrowdAnimation::OnBallMovementStarted>(this);
    GameplayCallbacks::OnShotResult.Register<&CrowdAnimation::OnShotResult>(this);
}

void CrowdAnimation::OnDisable() {
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&CrowdAnimation::OnReadyToStartFreeKick>(this);
    // The kick's listener goes too: left behind it would outlive a crowd that is switched off.
    GameplayCallbacks::OnBallMovementStarted.Unregister<&CrowdAnimation::OnBallMovementStarted>(this);
    GameplayCallbacks::OnShotResult.Unregister<&CrowdAnimation::OnShotResult>(this);
}

void CrowdAnimation::Fire(int trigger) {
    if (engine::Animator* animator = crowdController.Get()) animator->SetTrigger(trigger);
}

// Only the first turn ends the intro; later turns leave the animator in whatever state the last
// shot led to.
void CrowdAnimation::OnReadyToStartFreeKick(std::shared_ptr<PlayerData> /*player*/) {
    if (!isFirstShot) return;
    isFirstShot = false;
    Fire(idleHash_);
}

void CrowdAnimation::OnBallMovementStarted(std::shared_ptr<KickEventData> /*kickEventData*/) {
    Fire(standUpHash_);
}

void CrowdAnimation::OnShotResult(const ShotResultData& shot) {
    Fire(Online::Server::Models::ShotResultExtensions::IsGoal(shot.shotResult) ? celebrationHash_
                                                                               : failHash_);
}
