/*
 * Stores the clock time when the pause listener reports a pause and, on resume, turns the elapsed
 * seconds into either a reboot or a resume notification.
 */
#include "frame/InterruptManager.h"

#include "engine/core/Runtime.h"
#include "frame/GlobalCallbacks.h"

void InterruptManager::OnEnable() {
    pauseListener_ = engine::Device::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void InterruptManager::OnDisable() {
    pauseListener_.Remove();
}

double InterruptManager::Now() {
    const engine::Runtime* runtime = engine::Runtime::Current();
    return runtime ? runtime->clock().Seconds() : 0.0;
}

void InterruptManager::OnApplicationPause(bool paused) {
    if (paused)
        sendToBackground_ = Now();
    else
        CheckTimeInBackground();
}

void InterruptManager::CheckTimeInBackground() {
    if (!sendToBackground_) return;
    const double elapsed = Now() - *sendToBackground_;
    // Cleared before notifying, so one pause is answered once and a repeated check finds nothing
    // to do.
    sendToBackground_.reset();
    if (elapsed >= minTimeInBackgroundForReset)
        GlobalCallbacks::OnRebootGame.NotifyAction();
    else
        GlobalCallbacks::OnAppResumedFromBackground.NotifyAction(static_cast<float>(elapsed));
}
