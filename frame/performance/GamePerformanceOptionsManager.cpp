/*
 * Picks a quality level and pushes the matching profile into the renderer and the frame-rate
 * owner. Creation loads the rules if none were set, then starts a routine that waits for
 * ApplicationSettings before it touches any setting. That routine and the match-scene handler both
 * ask SelectedPerformance for the level at the moment they run, so a newly stored choice reaches
 * them without being passed along. When no rules could be loaded, a level is still reported but no
 * profile is applied and no flags are hidden.
 */
#include "frame/performance/GamePerformanceOptionsManager.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSettings.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/performance/ApplicationSettings.h"
#include "frame/performance/FlagContainer.h"
#include "frame/spine/GlobalCallbacks.h"

namespace {

engine::RenderSettings& Renderer() {
    return engine::RenderSettings::Current();
}

}  // namespace

// The rules must be in place before the routine starts, because it looks up its profile in them
// and gives up without one. A failed load leaves the pointer null, which the other methods check
// for.
void GamePerformanceOptionsManager::OnAwake() {
    if (!perfProfileRules) {
        if (std::optional<PerfProfileManager> shipped = PerfProfileManager::LoadShipped())
            perfProfileRules = std::make_shared<PerfProfileManager>(std::move(*shipped));
    }
    applyRoutine_ = StartRoutine(ApplyPerformanceProfile());
    GlobalCallbacks::OnEnterGameScene.Register<&GamePerformanceOptionsManager::OnEnterGameScene>(this);
}

void GamePerformanceOptionsManager::OnSingletonDestroy() {
    GlobalCallbacks::OnEnterGameScene.Unregister<&GamePerformanceOptionsManager::OnEnterGameScene>(this);
}

// Tries the value held in memory, then the preference, then the graphics device. Each path fills
// _performanceOptionsEnum, so the work and the warning happen at most once per selection.
GamePerformanceOptionsManager::PerformanceOptionsEnum GamePerformanceOptionsManager::SelectedPerformance() {
    if (_performanceOptionsEnum) return *_performanceOptionsEnum;
    if (engine::Preferences::HasKey(PerformanceOptionKey)) {
        // -1 is none of the levels, so this fallback ends in the warning branch below like any
        // other unknown number.
        constexpr int unreadable = -1;
        const int stored = engine::Preferences::GetInt(PerformanceOptionKey, unreadable);
        std::optional<PerformanceOptionsEnum> option = PerformanceOptionFromValue(stored);
        if (!option) {
            // Kept as it is: the player's next choice overwrites it.
            engine::Log::Warning(
                "GamePerformanceOptionsManager: the stored \"performance_option\" is not 10, 20 "
                "or 30; using Balanced");
            option = PerformanceOptionsEnum::Balanced;
        }
        _performanceOptionsEnum = *option;
        return *option;
    }
    if (!perfProfileRules) {
        // Without the rules this device cannot be judged; Balanced for now, and the choice is left open for
        // a start that has them.
        _performanceOptionsEnum = PerformanceOptionsEnum::Balanced;
        return *_performanceOptionsEnum;
    }
    const PerformanceOptionsEnum option = perfProfileRules->GetDefaultProfileForGpu();
    // Writing the preference makes later starts take the branch above, so a changed rules asset
    // does not move a device that has already been judged.
    StoreSelection(option);
    return option;
}

// Keeps the value in memory and the preference in step; a caller that changed only one would see
// the other level after a restart.
void GamePerformanceOptionsManager::StoreSelection(PerformanceOptionsEnum option) {
    _performanceOptionsEnum = option;
    engine::Preferences::SetInt(PerformanceOptionKey, static_cast<int>(option));
    engine::Preferences::Save();
}

void GamePerformanceOptionsManager::SetPerformanceOptions(PerformanceOptionsEnum option) {
    // An enum variable can hold a number that has no enumerator, for example 15 cast from an int,
    // so the value is checked before it can be stored.
    if (!PerformanceOptionFromValue(static_cast<int>(option))) {
        engine::Log::Error("GamePerformanceOptionsManager: " + std::to_string(static_cast<int>(option)) +
                           " is not a performance option (10, 20 or 30); nothing changed");
        return;
    }
    if (option == SelectedPerformance()) return;
    // The selection is stored before the routine starts, because the routine takes no argument and
    // reads the level back through SelectedPerformance.
    StoreSelection(option);
    // An apply still waiting would apply the new selection as well; one is enough.
    if (applyRoutine_.IsRunning()) StopRoutine(applyRoutine_);
    applyRoutine_ = StartRoutine(ApplyPerformanceProfile());
}

void GamePerformanceOptionsManager::SetMaxAnisotropyLevel(int level) {
    // So 0, 1 and negative levels all become 1, the same lower bound that ApplyPerformanceProfile
    // uses; the comparison with the kept level works only if both agree.
    if (level < 2) level = 1;
    if (level != anisotropyMaxLevel_) ApplyAnisotropy(level);
}

void GamePerformanceOptionsManager::ApplyAnisotropy(int level) {
    anisotropyMaxLevel_ = level;
    engine::RenderSettings& settings = Renderer();
    settings.SetAnisotropicFiltering(level == 0 ? engine::AnisotropicFiltering::Disable
                                                : engine::AnisotropicFiltering::Enable);
    // The engine default is the lower limit and the given level the upper one.
    settings.SetAnisotropicFilteringLimits(engine::RenderSettings::EngineDefaultAnisotropicLevel, level);
}

engine::Routine GamePerformanceOptionsManager::ApplyPerformanceProfile() {
    // Everything below runs only once ApplicationSettings exists, which is what allows the
    // unchecked instance() call further down.
    co_await engine::WaitUntil{[] { return ApplicationSettings::exists(); }};

    // The pointer refers to an element inside perfProfileRules. It is used without another
    // suspension point, so the rules cannot be swapped out between here and the last use.
    const PerformanceProfile* profile =
        perfProfileRules ? perfProfileRules->GetPerformanceProfile(SelectedPerformance()) : nullptr;
    if (profile == nullptr) {
        engine::Log::Error(
            "GamePerformanceOptionsManager: no performance profile to apply; the render settings "
            "stay as they are");
        co_return;
    }

    // On a fresh start the kept level is 1, so a profile with level 0 or 1 makes no anisotropy
    // call at all.
    const int anisotropy = profile->anisotropyLevel < 2 ? 1 : profile->anisotropyLevel;
    if (anisotropy != anisotropyMaxLevel_) ApplyAnisotropy(anisotropy);

    ApplicationSettings::instance()->SetFrameRate(profile->frameRatePolicy);

    engine::RenderSettings& settings = Renderer();
    settings.SetGlobalTextureMipmapLimit(profile->mipMapLevel);
    settings.SetMainLightShadowmapResolution(profile->shadowResolution);

    // Scales the render width down to the profile's limit and never up. With a limit of 1600, a
    // 2400 wide screen gets 1600 / 2400 = 0.67, and a 1280 wide one gets 1.0. The casts matter:
    // integer division would give 0.
    const int screenWidth = engine::Device::ScreenWidth();
    settings.SetRenderScale(screenWidth > profile->referenceMaxWidth
                                ? static_cast<float>(profile->referenceMaxWidth) /
                                      static_cast<float>(screenWidth)
                                : 1.0f);
}

// Flags are only handled here, not when a profile is applied, so a level chosen during a match
// affects them from the next entry on.
void GamePerformanceOptionsManager::OnEnterGameScene() {
    const PerformanceProfile* profile =
        perfProfileRules ? perfProfileRules->GetPerformanceProfile(SelectedPerformance()) : nullptr;
    if (profile == nullptr || !profile->disableIngameFlags) return;
    // Every active flag decoration of the loaded scenes, so a scene with more than one hides them all.
    std::vector<engine::GameObject*> flags;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
            for (FlagContainer* flag : root->GetComponentsInChildren<FlagContainer>())
                flags.push_back(flag->gameObject());
    }
    // Hiding starts after the search is complete, so no object changes its active state while the
    // scenes are still being walked.
    for (engine::GameObject* flag : flags) SceneObjectExtensions::SetActiveFast(flag, false);
}

// These accessors go straight to the current render settings. Nothing is remembered here or
// written to the preferences.
bool GamePerformanceOptionsManager::MainLightCastShadows() {
    return Renderer().mainLightCastShadows();
}
void GamePerformanceOptionsManager::SetMainLightCastShadows(bool on) {
    Renderer().SetMainLightCastShadows(on);
}
bool GamePerformanceOptionsManager::AdditionalLightCastShadows() {
    return Renderer().additionalLightCastShadows();
}
void GamePerformanceOptionsManager::SetAdditionalLightCastShadows(bool on) {
    Renderer().SetAdditionalLightCastShadows(on);
}
int GamePerformanceOptionsManager::MainLightShadowResolution() {
    return Renderer().mainLightShadowmapResolution();
}
// The profile also sets this value, so the next ApplyPerformanceProfile replaces whatever was set
// here.
void GamePerformanceOptionsManager::SetMainLightShadowResolution(int texels) {
    Renderer().SetMainLightShadowmapResolution(texels);
}
int GamePerformanceOptionsManager::AdditionalLightShadowResolution() {
    return Renderer().additionalLightsShadowmapResolution();
}
// Unlike the main light's resolution, this one is not part of a profile and survives a change of
// level.
void GamePerformanceOptionsManager::SetAdditionalLightShadowResolution(int texels) {
    Renderer().SetAdditionalLightsShadowmapResolution(texels);
}
float GamePerformanceOptionsManager::Cascade2Split() {
    return Renderer().cascade2Split();
}
void GamePerformanceOptionsManager::SetCascade2Split(float split) {
    Renderer().SetCascade2Split(split);
}
engine::Vector3 GamePerformanceOptionsManager::Cascade4Split() {
    return Renderer().cascade4Split();
}
void GamePerformanceOptionsManager::SetCascade4Split(engine::Vector3 splits) {
    Renderer().SetCascade4Split(splits);
}
bool GamePerformanceOptionsManager::SoftShadowsEnabled() {
    return Renderer().softShadowsEnabled();
}
void GamePerformanceOptionsManager::SetSoftShadowsEnabled(bool on) {
    Renderer().SetSoftShadowsEnabled(on);
}
