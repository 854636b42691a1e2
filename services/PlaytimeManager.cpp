/*
 * Update adds each frame's time to the entry of the current state, and the game callbacks do
 * little more than switch that state. Entering a match reports the menu total and then starts both
 * counters from zero. Finishing one clears the match counter and stops the clock until a menu or
 * match is entered, so GetCurrentGamePlayTime must be read before OnGameFinished runs here.
 */
#include "services/PlaytimeManager.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "frame/spine/GlobalCallbacks.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"

namespace {

// Halves to the even neighbour.
std::int64_t WholeSeconds(float seconds) {
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(engine::RoundHalfToEven(static_cast<double>(seconds)));
}

}  // namespace

void PlaytimeManager::OnAwake() {
    IPlayTime::SetInstance(this);
    StartRoutine(RegisterEvents());
}

void PlaytimeManager::ResetInstance() {
    currentState_ = State::None;
    UnregisterEvents();
    playTime_.clear();
}

void PlaytimeManager::OnSingletonDestroy() {
    UnregisterEvents();
    IPlayTime::ClearInstance(this);
}

engine::Routine PlaytimeManager::RegisterEvents() {
    GlobalCallbacks::OnEnterMainMenu.Register<&PlaytimeManager::OnEnterMainMenu>(this);
    GlobalCallbacks::OnEnterGameScene.Register<&PlaytimeManager::OnEnterGameScene>(this);
    GlobalCallbacks::OnGameFinished.Register<&PlaytimeManager::OnGameFinished>(this);
    co_return;
}

void PlaytimeManager::UnregisterEvents() {
    // Called on reset and again on destruction, so it can run when nothing is registered any more.
    GlobalCallbacks::OnEnterMainMenu.Unregister<&PlaytimeManager::OnEnterMainMenu>(this);
    GlobalCallbacks::OnEnterGameScene.Unregister<&PlaytimeManager::OnEnterGameScene>(this);
    GlobalCallbacks::OnGameFinished.Unregister<&PlaytimeManager::OnGameFinished>(this);
}

void PlaytimeManager::Update() {
    if (currentState_ == State::None) return;
    playTime_[currentState_] += engine::Time::deltaTime();
}

int PlaytimeManager::GetCurrentGamePlayTime() const {
    auto it = playTime_.find(State::Gameplay);
    // No entry means no match has been counted since the last reset, which reads as 0.
    return it == playTime_.end() ? 0 : static_cast<int>(WholeSeconds(it->second));
}

void PlaytimeManager::OnEnterMainMenu() {
    currentState_ = State::Menus;
}

void PlaytimeManager::OnEnterGameScene() {
    // Must precede the clearing below, or the report would be 0. With 92.5 seconds in the menus,
    // 92 is sent and both counters restart.
    ReportMenuPlaytime();
    playTime_[State::Menus] = 0.0f;
    playTime_[State::Gameplay] = 0.0f;
    currentState_ = State::Gameplay;
}

void PlaytimeManager::OnGameFinished() {
    currentState_ = State::None;
    playTime_[State::Gameplay] = 0.0f;
}

void PlaytimeManager::ReportMenuPlaytime() {
    auto it = playTime_.find(State::Menus);
    // No entry sends nothing, but an entry of 0 is sent as 0, as when one match scene follows
    // another with no menu between.
    if (it == playTime_.end()) return;
    const IOnlineSession* online = IOnlineSession::Instance();
    const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
    // Not awaited: the outcome is not looked at.
    if (sdk) (void)sdk->RecordMenuPlaytimeAsync(WholeSeconds(it->second));
}
