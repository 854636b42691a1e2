#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "frame/performance/PerfProfileManager.h"
#include "frame/performance/PerformanceOptionsEnum.h"
#include "frame/spine/PersistentSingleton.h"

// Chooses the quality level and applies its profile to the engine. On the very first start the level comes
// from the graphics device name and the rules asset; from then on the preference "performance_option" keeps
// the player's choice. Applying waits for ApplicationSettings, which owns the frame rate. Entering the match
// scene hides the flag decoration for profiles that ask for it. Main thread only.
class GamePerformanceOptionsManager : public PersistentSingleton<GamePerformanceOptionsManager> {
public:
    using PerformanceOptionsEnum = ::PerformanceOptionsEnum;

    static constexpr std::string_view PerformanceOptionKey = "performance_option";

    // Scene data: the rules and profiles. When the scene sets none, the shipped asset is loaded on creation.
    std::shared_ptr<PerfProfileManager> perfProfileRules;

    // The selected level: once chosen it stays for the process. Else the stored preference (Balanced when
    // the stored value is not one of the three levels), else the level for this graphics device, which is
    // stored at once.
    PerformanceOptionsEnum SelectedPerformance();
    // From the options screen: a level other than the selected one is selected, stored and applied; the
    // selected one again does nothing. A value that is no level is refused with an error.
    void SetPerformanceOptions(PerformanceOptionsEnum option);
    // A level below 2 becomes 1; a changed level is kept and handed to the engine (a developer cheat).
    void SetMaxAnisotropyLevel(int level);
    int anisotropyMaxLevel() const { return anisotropyMaxLevel_; }
    // Whether an apply is waiting for ApplicationSettings.
    bool IsApplyPending() const { return applyRoutine_.IsRunning(); }

    // The shadow settings of the renderer in use.
    static bool MainLightCastShadows();
    static void SetMainLightCastShadows(bool on);
    static bool AdditionalLightCastShadows();
    static void SetAdditionalLightCastShadows(bool on);
    static int MainLightShadowResolution();
    static void SetMainLightShadowResolution(int texels);
    static int AdditionalLightShadowResolution();
    static void SetAdditionalLightShadowResolution(int texels);
    static float Cascade2Split();
    static void SetCascade2Split(float split);
    static engine::Vector3 Cascade4Split();
    static void SetCascade4Split(engine::Vector3 splits);
    static bool SoftShadowsEnabled();
    static void SetSoftShadowsEnabled(bool on);

protected:
    void OnAwake() override;
    // The level and the settings in force stay across a soft reboot.
    void ResetInstance() override {}
    void OnSingletonDestroy() override;

private:
    engine::Routine ApplyPerformanceProfile();
    void ApplyAnisotropy(int level);
    void OnEnterGameScene();
    void StoreSelection(PerformanceOptionsEnum option);

    std::optional<PerformanceOptionsEnum> _performanceOptionsEnum;
    int anisotropyMaxLevel_ = 1;
    engine::RoutineHandle applyRoutine_;
};
