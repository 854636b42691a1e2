#pragma once

#include "frame/performance/FrameRateSetting.h"
#include "frame/spine/PersistentSingleton.h"

// Owns the frame rate: the policy in force and the scene reactions of the 30-in-menus policy (30 on every
// menu load, 60 on every match load). Starts the engine at 60 frames per second. Main thread only.
class ApplicationSettings : public PersistentSingleton<ApplicationSettings> {
public:
    using FrameRateSetting = ::FrameRateSetting;

    static constexpr int FullFrameRate = 60;
    static constexpr int HalfFrameRate = 30;

    // Applies and keeps the policy when it differs from the one in force; otherwise nothing (so Full60fps
    // does nothing until another policy has been set).
    void SetFrameRate(FrameRateSetting setting);
    FrameRateSetting activeFrameRate() const { return activeFrameRate_; }

protected:
    void OnAwake() override;
    // The policy stays across a soft reboot.
    void ResetInstance() override {}
    void OnSingletonDestroy() override;

private:
    void OnMenuLoad();
    void OnGameLoad();

    FrameRateSetting activeFrameRate_ = FrameRateSetting::Full60fps;
};
