#pragma once

#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"

namespace engine {

// How textures are filtered at grazing angles: off, per texture, or forced on for every texture.
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

// The rendering controls game code may set: frame pacing, texture quality, render scale, shadows and
// multisampling. State only: nothing is drawn here; tests read it back and the desktop renderer applies it.
//
// One instance per running engine (a RuntimeService), reached through Current(). Every run, and so every
// test's harness, starts from the defaults below. Main thread only.
//
// Values outside what a renderer can honour are clamped where a nearest value makes sense (frame rate,
// vSync, filtering levels, mip limit, render scale, splits, distance); sizes that must come from a fixed list
// (shadow maps, multisampling) are refused with an error in the log and the old value kept.
class RenderSettings final : public RuntimeService {
public:
    // Passed as a filtering level: keep the engine's own choice.
    static constexpr int EngineDefaultAnisotropicLevel = -1;
    static constexpr int MaxAnisotropicLevel = 16;
    static constexpr int PlatformDefaultFrameRate = -1;
    static constexpr int MaxTextureMipmapLimit = 14;  // a 16384 texture down to one texel
    static constexpr float MinRenderScale = 0.1f;
    static constexpr float MaxRenderScale = 2.0f;

    // The settings of the running engine; throws std::logic_error when no engine runs.
    static RenderSettings& Current();

    // ---- Frame pacing ----
    // Frames per second the loop aims for while vSyncCount is 0; 0 or less means the platform's default
    // (stored as PlatformDefaultFrameRate).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);
    // Vertical blanks per frame, 0 to 4; 0 leaves pacing to targetFrameRate.
    int vSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count);

    // ---- Textures ----
    AnisotropicFiltering anisotropicFiltering() const { return anisotropicFiltering_; }
    void SetAnisotropicFiltering(AnisotropicFiltering mode) { anisotropicFiltering_ = mode; }
    // The level forced onto textures under ForceEnable and the ceiling for every texture. Each is
    // EngineDefaultAnisotropicLevel or a level clamped to 1..MaxAnisotropicLevel.
    void SetAnisotropicFilteringLimits(int forcedLevel, int maximumLevel);
    int anisotropicForcedLevel() const { return anisotropicForcedLevel_; }
    int anisotropicMaximumLevel() const { return anisotropicMaximumLevel_; }
    // Number of the largest mip levels skipped on every texture (0 = full resolution), clamped to
    // 0..MaxTextureMipmapLimit.
    int globalTextureMipmapLimit() const { return globalTextureMipmapLimit_; }
    void SetGlobalTextureMipmapLimit(int limit);

    // ---- Resolution ----
    // Fraction of the screen size the scene is rendered at, clamped to MinRenderScale..MaxRenderScale;
    // a value that is not a number leaves the scale at 1.
    float renderScale() const { return renderScale_; }
    void SetRenderScale(float scale);
    // Samples per pixel: 1 (off), 2, 4 or 8; false for any other count.
    int msaaSampleCount() const { return msaaSampleCount_; }
    bool SetMsaaSampleCount(int samples);

    // ---- Shadows ----
    bool mainLightCastShadows() const { return mainLightCastShadows_; }
    void SetMainLightCastShadows(bool on) { mainLightCastShadows_ = on; }
    bool additionalLightCastShadows() const { return additionalLightCastShadows_; }
    void SetAdditionalLightCastShadows(bool on) { additionalLightCastShadows_ = on; }
    // Shadow-map sizes in texels: 256, 512, 1024, 2048 or 4096; false for any other size.
    int mainLightShadowmapResolution() const { return mainLightShadowmapResolution_; }
    bool SetMainLightShadowmapResolution(int texels);
    int additionalLightsShadowmapResolution() const { return additionalLightsShadowmapResolution_; }
    bool SetAdditionalLightsShadowmapResolution(int texels);
    static bool IsValidShadowmapResolution(int texels);
    // Cascade boundaries as fractions of the shadow distance, each clamped to 0..1.
    float cascade2Split() const { return cascade2Split_; }
    void SetCascade2Split(float split);
    Vector3 cascade4Split() const { return cascade4Split_; }
    void SetCascade4Split(Vector3 splits);
    bool softShadowsEnabled() const { return softShadowsEnabled_; }
    void SetSoftShadowsEnabled(bool on) { softShadowsEnabled_ = on; }
    // How far from the camera shadows are drawn, in metres; negative or not-a-number becomes 0.
    float shadowDistance() const { return shadowDistance_; }
    void SetShadowDistance(float metres);

private:
    int targetFrameRate_ = PlatformDefaultFrameRate;
    int vSyncCount_ = 0;
    AnisotropicFiltering anisotropicFiltering_ = AnisotropicFiltering::Enable;
    int anisotropicForcedLevel_ = EngineDefaultAnisotropicLevel;
    int anisotropicMaximumLevel_ = EngineDefaultAnisotropicLevel;
    int globalTextureMipmapLimit_ = 0;
    float renderScale_ = 1.0f;
    int msaaSampleCount_ = 1;
    bool mainLightCastShadows_ = true;
    bool additionalLightCastShadows_ = true;
    int mainLightShadowmapResolution_ = 2048;
    int additionalLightsShadowmapResolution_ = 512;
    float cascade2Split_ = 0.25f;
    Vector3 cascade4Split_{0.067f, 0.2f, 0.467f};
    bool softShadowsEnabled_ = true;
    float shadowDistance_ = 50.0f;
};

}  // namespace engine
