/*
 * Stamps the UTC time when the game is paused and, on resume, turns the absence into either a
 * reboot or a resume event.
 */
#include "frame/boot/InterruptManager.h"

#include "engine/text/TimeSpan.h"
#include "frame/spine/GlobalCallbacks.h"

void InterruptManager::OnEnable() {
    pauseListener_ = engine::Device::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void InterruptManager::OnDisable() {
    pauseListener_.Remove();
}

void InterruptManager::OnApplicationPause(bool paused) {
    if (paused)
        sendToBackground_ = engine::DateTime::UtcNow();
    else
        CheckTimeInBackground();
}

void InterruptManager::CheckTimeInBackground() {
    if (!sendToBackground_) return;
    const double elapsed = (engine::DateTime::UtcNow() - *sendToBackground_).TotalSeconds();
    // Cleared before the events go out, so one pause is judged once. An absence of 299 s resumes,
    // 300 s reboots.
    sendToBackground_.reset();
    if (elapsed >= minTimeInBackgroundForReset || elapsed < 0.0)
        GlobalCallbacks::OnRebootGame.NotifyAction();
    else
        GlobalCallbacks::OnAppResumedFromBackground.NotifyAction(static_cast<float>(elapsed));
}
