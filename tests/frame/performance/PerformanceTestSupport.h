/*
 * Provides the fixture and builders shared by the performance tests. Each test gets its own
 * harness and preferences file, with the device values reset before and after. Tests set the
 * device values and preferences they need first, then call the Make functions, because a manager
 * may act on them as soon as it wakes.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/Harness.h"
#include "frame/performance/ApplicationSettings.h"
#include "frame/performance/GamePerformanceOptionsManager.h"
#include "frame/performance/PerfProfileManager.h"

namespace perf_test {

using Option = PerformanceOptionsEnum;

inline GpuRule Rule(Option level, std::vector<std::string> patterns) {
    GpuRule rule;
    rule.profileType = level;
    rule.gpus = std::move(patterns);
    return rule;
}

// Three profiles that differ in every field, so each applied value tells which profile was used.
inline std::shared_ptr<PerfProfileManager> ThreeProfiles(std::vector<GpuRule> rules = {}) {
    auto asset = std::make_shared<PerfProfileManager>();
    PerformanceProfile low;
    low.profileType = Option::BestPerformance;
    low.anisotropyLevel = 0;
    low.disableIngameFlags = true;
    low.referenceMaxWidth = 720;
    low.frameRatePolicy = FrameRateSetting::Half30fps;
    low.mipMapLevel = 1;
    low.shadowResolution = 512;
    // disableIngameFlags is not set here, so only the low profile hides flags.
    PerformanceProfile medium;
    medium.profileType = Option::Balanced;
    medium.anisotropyLevel = 2;
    medium.referenceMaxWidth = 900;
    medium.frameRatePolicy = FrameRateSetting::Half30fpsInMenus;
    medium.mipMapLevel = 0;
    medium.shadowResolution = 1024;
    PerformanceProfile high;  // the record's defaults: anisotropy 4, width 1080, 60 fps, mip 2, 2048
    asset->profiles = {low, medium, high};
    asset->allGpuRules = std::move(rules);
    return asset;
}

// A harness with its own preferences file and device values put back afterwards. Managers are made the way a
// scene builder makes them: scene data set before the engine wakes the component.
class PerformanceTest : public ::testing::Test {
protected:
    PerformanceTest()
        : prefsFile_(std::filesystem::temp_directory_path() /
                     ("freekick-perf-" + engine::Guid::NewGuid().ToStringN() + ".json")) {
        // The device and the preferences path are set before the harness starts, so that nothing
        // it runs sees values from an earlier test.
        engine::Device::ResetForTesting();
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        harness_ = std::make_unique<engine::testing::Harness>();
    }
    ~PerformanceTest() override {
        // The harness goes first, while the preferences path and device values of this test are
        // still in place for its teardown.
        harness_.reset();
        engine::Preferences::SetFilePathForTesting("");
        engine::Device::ResetForTesting();
        std::error_code ignored;
        // The file may not exist if the test stored nothing; the error_code overload keeps that or
        // any other failure from throwing out of the destructor.
        std::filesystem::remove(prefsFile_, ignored);
    }

    engine::testing::Harness& harness() { return *harness_; }
    engine::RenderSettings& render() { return engine::RenderSettings::Current(); }

    GamePerformanceOptionsManager* MakeOptionsManager(std::shared_ptr<PerfProfileManager> rules) {
        engine::GameObject* go = engine::GameObject::Create("GamePerformanceOptionsManager");
        // Adding the component to an active object would wake it before perfProfileRules is set.
        // Switched off, it wakes at SetActive(true) below and may have applied its profile by the
        // time this function returns.
        go->SetActive(false);
        auto* manager = go->AddComponent<GamePerformanceOptionsManager>();
        manager->perfProfileRules = std::move(rules);
        go->SetActive(true);
        return manager;
    }

    // Needs no scene data, so the component is added to an active object. An options manager that
    // is waiting applies its profile on the next step after this call.
    ApplicationSettings* MakeApplicationSettings() {
        return engine::GameObject::Create("ApplicationSettings")->AddComponent<ApplicationSettings>();
    }

    // The stored option, or -1 when the key is absent.
    static int StoredOption() {
        if (!engine::Preferences::HasKey(GamePerformanceOptionsManager::PerformanceOptionKey)) return -1;
        // The fallback -2 marks a key that is present but holds no number, apart from -1 for no
        // key.
        return engine::Preferences::GetInt(GamePerformanceOptionsManager::PerformanceOptionKey, -2);
    }

private:
    std::filesystem::path prefsFile_;
    // Held by pointer so that the constructor can start it after the preferences are set and the
    // destructor can end it first.
    std::unique_ptr<engine::testing::Harness> harness_;
};

}  // namespace perf_test
