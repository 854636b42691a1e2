/*
 * Pins down how render settings and render textures treat good and bad input. The settings tests
 * share one RenderSettings object reached through Current(), which throws unless a Harness is
 * alive, so a Harness is built first except where that throw is the thing checked. Numbers out of
 * range are replaced by legal ones, sizes missing from a fixed list are refused with false and an
 * error in the log, and a bad texture description throws std::invalid_argument. The texture tests
 * construct their objects directly and need no Harness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/Harness.h"

namespace {

using engine::RenderSettings;
using engine::RenderTexture;

TEST(RenderSettings, EachRunStartsFromTheDefaults) {
    {
        // The inner scope ends this harness before the next one is built, so the 30 fps and the
        // 0.5 scale have a chance to leak into the second run.
        engine::testing::Harness harness;
        RenderSettings::Current().SetTargetFrameRate(30);
        RenderSettings::Current().SetRenderScale(0.5f);
    }
    engine::testing::Harness harness;
    EXPECT_EQ(RenderSettings::Current().targetFrameRate(), RenderSettings::PlatformDefaultFrameRate);
    EXPECT_FLOAT_EQ(RenderSettings::Current().renderScale(), 1.0f);
}

TEST(RenderSettings, NeedsARunningEngine) {
    EXPECT_THROW(RenderSettings::Current(), std::logic_error);
}

TEST(RenderSettings, ClampsWhatHasANearestValue) {
    engine::testing::Harness harness;
    RenderSettings& s = RenderSettings::Current();
    s.SetTargetFrameRate(0);
    EXPECT_EQ(s.targetFrameRate(), RenderSettings::PlatformDefaultFrameRate);
    s.SetVSyncCount(9);
    EXPECT_EQ(s.vSyncCount(), 4);
    // Both limits are held within 1 to 16: the forced level rises from 0 to 1 and the maximum
    // drops from 64 to 16.
    s.SetAnisotropicFilteringLimits(0, 64);
    EXPECT_EQ(s.anisotropicForcedLevel(), 1);
    EXPECT_EQ(s.anisotropicMaximumLevel(), 16);
    // This constant is a special forced level that must come back unchanged instead of being
    // clamped.
    s.SetAnisotropicFilteringLimits(RenderSettings::EngineDefaultAnisotropicLevel, 8);
    EXPECT_EQ(s.anisotropicForcedLevel(), RenderSettings::EngineDefaultAnisotropicLevel);
    s.SetGlobalTextureMipmapLimit(-3);
    EXPECT_EQ(s.globalTextureMipmapLimit(), 0);
    s.SetRenderScale(0.01f);
    EXPECT_FLOAT_EQ(s.renderScale(), RenderSettings::MinRenderScale);
    // NaN has no nearest value, so the scale returns to 1.0 and not to MinRenderScale.
    s.SetRenderScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s.renderScale(), 1.0f);
    s.SetCascade4Split({-1.0f, 0.5f, 3.0f});
    EXPECT_FLOAT_EQ(s.cascade4Split().x, 0.0f);
    EXPECT_FLOAT_EQ(s.cascade4Split().z, 1.0f);
    s.SetShadowDistance(-10.0f);
    EXPECT_FLOAT_EQ(s.shadowDistance(), 0.0f);
}

TEST(RenderSettings, RefusesSizesOffTheirListAndKeepsTheOldValue) {
    engine::testing::Harness harness;
    RenderSettings& s = RenderSettings::Current();
    engine::LogCapture log;
    EXPECT_FALSE(s.SetMainLightShadowmapResolution(1000));
    EXPECT_EQ(s.mainLightShadowmapResolution(), 2048);
    EXPECT_FALSE(s.SetAdditionalLightsShadowmapResolution(8192));
    EXPECT_FALSE(s.SetMsaaSampleCount(3));
    EXPECT_EQ(s.msaaSampleCount(), 1);
    // One error for each refusal above: 1000, 8192 and 3.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(s.SetMainLightShadowmapResolution(256));
    EXPECT_TRUE(s.SetMsaaSampleCount(4));
    EXPECT_EQ(s.mainLightShadowmapResolution(), 256);
    EXPECT_EQ(s.msaaSampleCount(), 4);
}

TEST(RenderTexture, CreateAndReleaseKeepTheDescription) {
    RenderTexture texture(960, 1920, 24);
    texture.SetAntiAliasing(4);
    EXPECT_FALSE(texture.IsCreated());
    texture.Create();
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_THROW(texture.SetAntiAliasing(2), std::invalid_argument);  // fixed while the memory is taken
    texture.Release();
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(texture.width(), 960);
    EXPECT_EQ(texture.antiAliasing(), 4);
    // Release lifts the lock on the sample count, and the kept size lets Create run a second time.
    texture.SetAntiAliasing(2);
    texture.Create();
    EXPECT_TRUE(texture.IsCreated());
}

TEST(RenderTexture, ADescriptionNoRendererCanMakeIsACallerBug) {
    EXPECT_THROW(RenderTexture(0, 10, 16), std::invalid_argument);
    EXPECT_THROW(RenderTexture(10, RenderTexture::MaxSize + 1, 16), std::invalid_argument);
    EXPECT_THROW(RenderTexture(10, 10, 8), std::invalid_argument);
    // A depth of 0 is accepted, while the 8 above is not.
    RenderTexture texture(10, 10, 0);
    EXPECT_THROW(texture.SetAntiAliasing(3), std::invalid_argument);
}

}  // namespace
