#pragma once

#include <optional>

#include "engine/platform/Device.h"
#include "frame/PersistentSingleton.h"

// Measures the time the game spends in the background. Coming back after 300 s or more restarts the game
// (its state can no longer be trusted); a shorter absence raises OnAppResumedFromBackground with the seconds.
// The time is read from the engine's real clock, which runs on while the game is paused.
class InterruptManager : public PersistentSingleton<InterruptManager> {
public:
    static constexpr float minTimeInBackgroundForReset = 300.0f;

    // The resume check: with a stored pause time, either the reboot or the resume event.
    void CheckTimeInBackground();
    // The real-clock seconds at which the game went to the background; empty while in the foreground.
    const std::optional<double>& sendToBackground() const { return sendToBackground_; }

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnApplicationPause(bool paused);
    static double Now();

    std::optional<double> sendToBackground_;
    engine::Device::ListenerToken pauseListener_;
};
