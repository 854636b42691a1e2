#pragma once

#include <optional>

#include "engine/platform/Device.h"
#include "engine/text/DateTime.h"
#include "frame/spine/PersistentSingleton.h"

// Measures the time the game spends in the background. Coming back after 300 s or more restarts the game
// (its state can no longer be trusted); a shorter absence raises OnAppResumedFromBackground with the seconds.
// The time is UTC from the engine's wall clock: unlike a monotonic clock, it also counts the time the device
// slept. A clock that went backwards while away leaves the absence unknown, which restarts the game too.
class InterruptManager : public PersistentSingleton<InterruptManager> {
public:
    static constexpr float minTimeInBackgroundForReset = 300.0f;

    // The resume check: with a stored pause time, either the reboot or the resume event.
    void CheckTimeInBackground();
    // When the game went to the background (UTC); empty while in the foreground.
    const std::optional<engine::DateTime>& sendToBackground() const { return sendToBackground_; }

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnApplicationPause(bool paused);

    std::optional<engine::DateTime> sendToBackground_;
    engine::Device::ListenerToken pauseListener_;
};
