/*
 * Checks when and how the selected profile reaches the render settings and the frame-rate owner.
 * The options manager waits until ApplicationSettings exists and then applies the profile; a level
 * chosen after that is stored and applied at once. Several tests first plant a value that no
 * profile uses, so that its survival shows a step wrote nothing. The rest cover the limit on
 * anisotropy levels, missing profiles or rules, and the static shadow properties.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PerformanceTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSettings.h"

namespace {

using engine::AnisotropicFiltering;
using engine::RenderSettings;
using perf_test::Option;

// The forced level expected after a change of anisotropy; only the maximum follows the profile.
constexpr int kDefault = RenderSettings::EngineDefaultAnisotropicLevel;

// A stored level and a screen width, with the engine values expected once the profile is applied.
struct ApplyCase {
    const char* label;
    Option selected;
    int screenWidth;
    int anisotropyMaximum;  // the filtering ceiling handed to the engine (the sentinel 3 when untouched)
    int targetFrameRate;
    int mipLimit;
    int shadowResolution;
    // The profile's reference width divided by the screen width, but at most 1: 1080 / 1440 =
    // 0.75, while a 720 screen stays at 1 instead of going to 1.5.
    float renderScale;
};

void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.label;
}

class ProfileApply : public perf_test::PerformanceTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ProfileApply, SetsTheProfileOnTheEngineOnceApplicationSettingsExists) {
    const ApplyCase& c = GetParam();
    // The height is twice the width, which shows that the width is the side compared: for 1440 x
    // 2880 the height would give 1080 / 2880 = 0.375 and not 0.75.
    engine::Device::SetScreenSize(c.screenWidth, 2 * c.screenWidth);
    // A stored level wins over the rules, so the device name plays no part in these rows.
    engine::Preferences::SetInt(GamePerformanceOptionsManager::PerformanceOptionKey,
                                static_cast<int>(c.selected));
    // A sentinel that only a changed anisotropy level overwrites.
    render().SetAnisotropicFiltering(AnisotropicFiltering::ForceEnable);
    render().SetAnisotropicFilteringLimits(3, 3);

    GamePerformanceOptionsManager* manager = MakeOptionsManager(perf_test::ThreeProfiles());
    // Nothing is applied while the frame-rate owner is missing.
    harness().StepFrames(3);
    EXPECT_TRUE(manager->IsApplyPending());
    // This check and the next complete each other. BestQuality also asks for 2048, so there only
    // the 3 shows that nothing was applied; BestPerformance never replaces the 3, so there the
    // resolution shows it.
    EXPECT_EQ(render().mainLightShadowmapResolution(), 2048);
    EXPECT_EQ(render().anisotropicMaximumLevel(), 3);

    MakeApplicationSettings();
    // One step is enough for the waiting manager to find the new owner and apply the profile.
    harness().Step();

    EXPECT_FALSE(manager->IsApplyPending());
    EXPECT_EQ(render().anisotropicMaximumLevel(), c.anisotropyMaximum);
    // A 3 in the row means the filtering was never written, so the mode and the forced level must
    // still be the sentinels too. This works only while no profile uses level 3; they use 0, 2 and
    // 4.
    if (c.anisotropyMaximum == 3) {
        EXPECT_EQ(render().anisotropicFiltering(), AnisotropicFiltering::ForceEnable);
        EXPECT_EQ(render().anisotropicForcedLevel(), 3);
    } else {
        EXPECT_EQ(render().anisotropicFiltering(), AnisotropicFiltering::Enable);
        EXPECT_EQ(render().anisotropicForcedLevel(), kDefault);
    }
    // The manager's own level starts at 1 and stays there when the profile asks for 0.
    EXPECT_EQ(manager->anisotropyMaxLevel(), c.anisotropyMaximum == 3 ? 1 : c.anisotropyMaximum);
    EXPECT_EQ(render().targetFrameRate(), c.targetFrameRate);
    EXPECT_EQ(render().globalTextureMipmapLimit(), c.mipLimit);
    EXPECT_EQ(render().mainLightShadowmapResolution(), c.shadowResolution);
    EXPECT_FLOAT_EQ(render().renderScale(), c.renderScale);
}

// Balanced, traced: 900 / 1800 gives a scale of 0.5, and its policy Half30fpsInMenus sets 30 at
// once, before any scene load. The labels become test names and must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileApply,
    ::testing::Values(
        // Anisotropy 0 is raised to 1, the level already in force, so the engine's filtering is left alone.
        ApplyCase{"best_performance_wide_screen", Option::BestPerformance, 1440, 3, 30, 1, 512, 0.5f},
        ApplyCase{"best_performance_narrow_screen", Option::BestPerformance, 720, 3, 30, 1, 512, 1.0f},
        ApplyCase{"balanced", Option::Balanced, 1800, 2, 30, 0, 1024, 0.5f},
        ApplyCase{"best_quality_wide_screen", Option::BestQuality, 1440, 4, 60, 2, 2048, 0.75f},
        ApplyCase{"best_quality_narrow_screen", Option::BestQuality, 720, 4, 60, 2, 2048, 1.0f},
        ApplyCase{"best_quality_exact_width", Option::BestQuality, 1080, 4, 60, 2, 2048, 1.0f}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.label); });

class ProfileChange : public perf_test::PerformanceTest {
protected:
    // Balanced stored and applied, with the frame-rate owner in place.
    GamePerformanceOptionsManager* MakeApplied() {
        engine::Preferences::SetInt(GamePerformanceOptionsManager::PerformanceOptionKey, 20);
        // The owner has to exist before the manager is made; otherwise the manager would still be
        // waiting when this function returns.
        MakeApplicationSettings();
        GamePerformanceOptionsManager* manager = MakeOptionsManager(perf_test::ThreeProfiles());
        EXPECT_FALSE(manager->IsApplyPending());  // applied inside the creation: nothing to wait for
        // EXPECT is used here because ASSERT returns without a value and would not compile in a
        // function that returns a pointer.
        EXPECT_EQ(render().mainLightShadowmapResolution(), 1024);
        return manager;
    }
};

TEST_F(ProfileChange, ChoosingTheSelectedLevelAgainDoesNothing) {
    GamePerformanceOptionsManager* manager = MakeApplied();
    // No profile uses 4096, so it survives only if the second choice applies nothing.
    render().SetMainLightShadowmapResolution(4096);
    manager->SetPerformanceOptions(Option::Balanced);
    harness().Step();
    EXPECT_EQ(render().mainLightShadowmapResolution(), 4096);
    EXPECT_EQ(StoredOption(), 20);
}

TEST_F(ProfileChange, ChoosingAnotherLevelStoresAndAppliesIt) {
    GamePerformanceOptionsManager* manager = MakeApplied();
    // No step follows before the checks: with the owner in place the new level is applied inside
    // this call.
    manager->SetPerformanceOptions(Option::BestQuality);
    EXPECT_EQ(manager->SelectedPerformance(), Option::BestQuality);
    EXPECT_EQ(StoredOption(), 30);
    EXPECT_EQ(render().mainLightShadowmapResolution(), 2048);
    EXPECT_EQ(render().targetFrameRate(), 60);
    EXPECT_EQ(render().anisotropicMaximumLevel(), 4);
    // The choice survives a restart of the game: the next start reads it back.
    engine::Preferences::ReloadForTesting();
    EXPECT_EQ(StoredOption(), 30);
}

TEST_F(ProfileChange, AValueThatIsNoLevelIsRefused) {
    GamePerformanceOptionsManager* manager = MakeApplied();
    engine::LogCapture log;
    // 15 lies between the levels 10 and 20, so a check of the range alone would let it through.
    // The refusal leaves both the selection and the stored value as they were.
    manager->SetPerformanceOptions(static_cast<Option>(15));
    EXPECT_EQ(manager->SelectedPerformance(), Option::Balanced);
    EXPECT_EQ(StoredOption(), 20);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ProfileChange, ALaterChoiceWhileWaitingIsTheOneApplied) {
    engine::Preferences::SetInt(GamePerformanceOptionsManager::PerformanceOptionKey, 20);
    GamePerformanceOptionsManager* manager = MakeOptionsManager(perf_test::ThreeProfiles());
    // The manager is still waiting with Balanced from the stored 20. This call replaces the level
    // to be applied instead of adding a second one.
    manager->SetPerformanceOptions(Option::BestPerformance);
    harness().Step();
    // Neither Balanced (1024) nor BestPerformance (512) has been written yet.
    EXPECT_EQ(render().mainLightShadowmapResolution(), 2048);  // still waiting
    MakeApplicationSettings();
    harness().Step();
    EXPECT_EQ(render().mainLightShadowmapResolution(), 512);
    EXPECT_EQ(ApplicationSettings::instance()->activeFrameRate(), FrameRateSetting::Half30fps);
}

// A requested level, the level the manager keeps, and whether the engine is told. Requests below 2
// are kept as 1, which is already in force, so the engine is not touched.
struct AnisotropyCase {
    int requested;
    int kept;
    bool engineTouched;
};

class MaxAnisotropy : public perf_test::PerformanceTest,
                      public ::testing::WithParamInterface<AnisotropyCase> {};

TEST_P(MaxAnisotropy, LevelsBelowTwoBecomeOneAndOnlyChangesReachTheEngine) {
    const AnisotropyCase& c = GetParam();
    engine::Preferences::SetInt(GamePerformanceOptionsManager::PerformanceOptionKey, 10);  // keeps level 1
    GamePerformanceOptionsManager* manager = MakeOptionsManager(perf_test::ThreeProfiles());
    // Planted after the manager is made, and no ApplicationSettings exists to let a profile
    // through, so only the call under test can overwrite the 3.
    render().SetAnisotropicFilteringLimits(3, 3);

    manager->SetMaxAnisotropyLevel(c.requested);

    EXPECT_EQ(manager->anisotropyMaxLevel(), c.kept);
    // A request of 8 is kept as 8 and replaces the planted maximum; -5, 0 and 1 all end as 1 and
    // leave it at 3.
    EXPECT_EQ(render().anisotropicMaximumLevel(), c.engineTouched ? c.kept : 3);
    EXPECT_EQ(render().anisotropicForcedLevel(), c.engineTouched ? kDefault : 3);
}

INSTANTIATE_TEST_SUITE_P(Levels, MaxAnisotropy,
                         ::testing::Values(AnisotropyCase{-5, 1, false}, AnisotropyCase{0, 1, false},
                                           AnisotropyCase{1, 1, false}, AnisotropyCase{2, 2, true},
                                           AnisotropyCase{8, 8, true}));

class PerformanceManager : public perf_test::PerformanceTest {};

TEST_F(PerformanceManager, RulesWithoutProfilesApplyNothingAndSayWhy) {
    engine::LogCapture log;
    MakeApplicationSettings();
    // An asset with an empty profile list, for which the profile lookup returns null.
    auto rules = std::make_shared<PerfProfileManager>();
    GamePerformanceOptionsManager* manager = MakeOptionsManager(rules);
    harness().Step();
    // The wait ends although nothing was applied, so the manager does not try again on each step.
    EXPECT_FALSE(manager->IsApplyPending());
    EXPECT_TRUE(log.Contains("no performance profile to apply"));
    EXPECT_EQ(render().mainLightShadowmapResolution(), 2048);
    EXPECT_FLOAT_EQ(render().renderScale(), 1.0f);
    GlobalCallbacks::OnEnterGameScene.NotifyAction();  // no profile: nothing to hide, nothing breaks
}

TEST_F(PerformanceManager, WithoutTheRulesAssetTheDeviceIsNotJudgedForGood) {
    // Scene data that names no asset falls back to the shipped one; one that fails to load leaves none.
    GamePerformanceOptionsManager* manager = MakeOptionsManager(nullptr);
    ASSERT_NE(manager->perfProfileRules, nullptr);
    // Removed after the manager has woken, since a null asset at creation would be replaced by the
    // shipped one. No level has been chosen yet, because the manager is still waiting for the
    // frame-rate owner.
    manager->perfProfileRules.reset();
    EXPECT_EQ(manager->SelectedPerformance(), Option::Balanced);
    // Balanced is only a stand-by answer here and is not stored, so a later start that has its
    // rules can still judge the device. With rules present, a device that matches none does get 20
    // stored.
    EXPECT_EQ(StoredOption(), -1);
}

// The functions are static and need no manager. Some values are read back from the renderer and
// others through the matching getters, so both directions are covered.
TEST_F(PerformanceManager, ShadowPropertiesReadAndWriteTheRenderer) {
    GamePerformanceOptionsManager::SetMainLightCastShadows(false);
    GamePerformanceOptionsManager::SetAdditionalLightCastShadows(false);
    GamePerformanceOptionsManager::SetMainLightShadowResolution(4096);
    GamePerformanceOptionsManager::SetAdditionalLightShadowResolution(256);
    GamePerformanceOptionsManager::SetCascade2Split(0.4f);
    GamePerformanceOptionsManager::SetCascade4Split({0.1f, 0.3f, 0.6f});
    GamePerformanceOptionsManager::SetSoftShadowsEnabled(false);
    EXPECT_FALSE(render().mainLightCastShadows());
    EXPECT_FALSE(render().additionalLightCastShadows());
    EXPECT_EQ(render().mainLightShadowmapResolution(), 4096);
    EXPECT_EQ(render().additionalLightsShadowmapResolution(), 256);
    EXPECT_FLOAT_EQ(GamePerformanceOptionsManager::Cascade2Split(), 0.4f);
    EXPECT_FLOAT_EQ(GamePerformanceOptionsManager::Cascade4Split().y, 0.3f);
    EXPECT_FALSE(GamePerformanceOptionsManager::SoftShadowsEnabled());
    EXPECT_FALSE(GamePerformanceOptionsManager::MainLightCastShadows());
    EXPECT_EQ(GamePerformanceOptionsManager::AdditionalLightShadowResolution(), 256);
}

}  // namespace
