/*
 * Holds the render settings of the current runtime and checks values on the way in. Settings with
 * a continuous range are pulled to the nearest allowed value. Sample counts and shadow map sizes
 * come from fixed sets, so an unsupported one is logged and refused, leaving the old value in
 * place and returning false.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

int ClampLevel(int level) {
    // The engine-default marker passes through untouched, since clamping could turn it into an
    // ordinary level.
    if (level == RenderSettings::EngineDefaultAnisotropicLevel) return level;
    return std::clamp(level, 1, RenderSettings::MaxAnisotropicLevel);
}

float ClampFraction(float value) {
    // Positive infinity becomes 1; negative infinity and not-a-number become 0, as comparisons
    // with not-a-number are false.
    if (!std::isfinite(value)) return value > 0.0f ? 1.0f : 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

RenderSettings& RenderSettings::Current() {
    return Runtime::Require().Service<RenderSettings>();
}

void RenderSettings::SetTargetFrameRate(int framesPerSecond) {
    // Zero and negative rates both mean the platform default, so a stored rate is either positive
    // or that constant.
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : PlatformDefaultFrameRate;
}

void RenderSettings::SetVSyncCount(int count) {
    vSyncCount_ = std::clamp(count, 0, 4);
}

void RenderSettings::SetAnisotropicFilteringLimits(int forcedLevel, int maximumLevel) {
    anisotropicForcedLevel_ = ClampLevel(forcedLevel);
    anisotropicMaximumLevel_ = ClampLevel(maximumLevel);
}

void RenderSettings::SetGlobalTextureMipmapLimit(int limit) {
    globalTextureMipmapLimit_ = std::clamp(limit, 0, MaxTextureMipmapLimit);
}

void RenderSettings::SetRenderScale(float scale) {
    // Not-a-number needs its own branch because clamp's comparisons would not catch it. Infinities
    // need none: they land on the minimum or maximum scale.
    if (std::isnan(scale)) {
        Log::Warning("RenderSettings: render scale is not a number; using 1");
        renderScale_ = 1.0f;
        return;
    }
    renderScale_ = std::clamp(scale, MinRenderScale, MaxRenderScale);
}

bool RenderSettings::SetMsaaSampleCount(int samples) {
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8) {
        Log::Error("RenderSettings: " + std::to_string(samples) +
                   " samples per pixel is not supported (1, 2, 4 or 8)");
        return false;
    }
    msaaSampleCount_ = samples;
    return true;
}

bool RenderSettings::IsValidShadowmapResolution(int texels) {
    return texels == 256 || texels == 512 || texels == 1024 || texels == 2048 || texels == 4096;
}

bool RenderSettings::SetMainLightShadowmapResolution(int texels) {
    // The check comes before the assignment, so a refused size leaves the main light's resolution
    // as it was.
    if (!IsValidShadowmapResolution(texels)) {
        Log::Error("RenderSettings: main-light shadow map of " + std::to_string(texels) +
                   " texels is not supported (256, 512, 1024, 2048 or 4096)");
        return false;
    }
    mainLightShadowmapResolution_ = texels;
    return true;
}

bool RenderSettings::SetAdditionalLightsShadowmapResolution(int texels) {
    // Uses the same set of sizes as the main light, but the two resolutions are stored apart and
    // may differ.
    if (!IsValidShadowmapResolution(texels)) {
        Log::Error("RenderSettings: additional-lights shadow map of " + std::to_string(texels) +
                   " texels is not supported (256, 512, 1024, 2048 or 4096)");
        return false;
    }
    additionalLightsShadowmapResolution_ = texels;
    return true;
}

void RenderSettings::SetCascade2Split(float split) {
    cascade2Split_ = ClampFraction(split);
}

void RenderSettings::SetCascade4Split(Vector3 splits) {
    // Each split is clamped by itself, so (0.1, 0.3, 1.5) is stored as (0.1, 0.3, 1).
    cascade4Split_ = Vector3(ClampFraction(splits.x), ClampFraction(splits.y), ClampFraction(splits.z));
}

void RenderSettings::SetShadowDistance(float metres) {
    // There is no upper limit, so even positive infinity is kept; negative distances and
    // not-a-number become 0.
    shadowDistance_ = (std::isnan(metres) || metres < 0.0f) ? 0.0f : metres;
}

}  // namespace engine
