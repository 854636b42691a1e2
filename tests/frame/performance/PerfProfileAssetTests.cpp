/*
 * Checks how profiles and GPU rules are read from JSON, and how a chipset name is read from a CPU
 * description file. The asset tests parse a text or load the shipped asset, then query profiles
 * and levels, while a log capture counts what was reported. A bad entry costs only itself and a
 * warning, but an asset left without a usable profile is refused with an error. The chipset tests
 * write a temporary file and pass its path to FetchSocInfo.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "frame/performance/PerfProfileManager.h"

namespace {

using Option = PerformanceOptionsEnum;

TEST(PerfProfileAsset, ShippedAssetHasOneProfilePerLevelAndRulesForEachLevel) {
    std::optional<PerfProfileManager> asset = PerfProfileManager::LoadShipped();
    ASSERT_TRUE(asset);
    for (Option level : {Option::BestPerformance, Option::Balanced, Option::BestQuality}) {
        const PerformanceProfile* profile = asset->GetPerformanceProfile(level);
        ASSERT_NE(profile, nullptr);
        // A non-null result alone proves little, because the lookup falls back to the first
        // profile when a level is missing. Comparing the type shows that the level itself is
        // present.
        EXPECT_EQ(profile->profileType, level);
    }
    EXPECT_EQ(asset->GetProfileOptionForGpuName("ExampleGPU 150"), Option::BestPerformance);
    EXPECT_EQ(asset->GetProfileOptionForGpuName("ExampleGPU 520"), Option::Balanced);
    EXPECT_EQ(asset->GetProfileOptionForGpuName("ExampleGPU 650"), Option::BestQuality);
    EXPECT_EQ(asset->GetProfileOptionForGpuName("Null Device"), Option::Balanced);
}

TEST(PerfProfileAsset, OmittedFieldsTakeTheRecordDefaults) {
    // One empty object is a valid profile. ThreeProfiles leaves its high profile at these same
    // defaults, so changing one also changes the BestQuality rows that expect them.
    std::optional<PerfProfileManager> asset = PerfProfileManager::FromJson(R"({"profiles": [{}]})");
    ASSERT_TRUE(asset);
    ASSERT_EQ(asset->profiles.size(), 1u);
    const PerformanceProfile& p = asset->profiles.front();
    EXPECT_EQ(p.profileType, Option::BestQuality);
    EXPECT_EQ(p.anisotropyLevel, 4);
    EXPECT_FALSE(p.disableIngameFlags);
    EXPECT_EQ(p.referenceMaxWidth, 1080);
    EXPECT_EQ(p.frameRatePolicy, FrameRateSetting::Full60fps);
    EXPECT_EQ(p.mipMapLevel, 2);
    EXPECT_EQ(p.shadowResolution, 2048);
}

TEST(PerfProfileAsset, MissingLevelFallsBackToTheFirstProfile) {
    std::optional<PerfProfileManager> asset = PerfProfileManager::FromJson(
        R"({"profiles": [{"profileType": "Balanced", "mipMapLevel": 1}, {"profileType": "BestQuality"}]})");
    ASSERT_TRUE(asset);
    const PerformanceProfile* profile = asset->GetPerformanceProfile(Option::BestPerformance);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->profileType, Option::Balanced);
    // An empty list has no first profile to fall back to, so callers must be ready for null.
    EXPECT_EQ(PerfProfileManager().GetPerformanceProfile(Option::Balanced), nullptr);
}

TEST(PerfProfileAsset, BadEntriesAreSkippedWithAWarningAndTheRestKept) {
    // Must exist before the parse, or the warnings would not be counted.
    engine::LogCapture log;
    std::optional<PerfProfileManager> asset = PerfProfileManager::FromJson(R"({
        "profiles": [
            {"profileType": "Ultra"},
            {"profileType": "BestPerformance", "shadowResolution": 1000},
            {"profileType": "BestPerformance", "referenceMaxWidth": 0},
            {"profileType": "BestPerformance", "mipMapLevel": -1},
            {"profileType": "BestPerformance", "anisotropyLevel": "4"},
            {"profileType": "BestPerformance", "frameRatePolicy": "Full120fps"},
            {"profileType": "BestPerformance", "disableIngameFlags": 1},
            {"profileType": "Balanced", "shadowResolution": 512}
        ],
        "allGpuRules": [
            {"profileType": "Ultra", "gpus": ["ExampleGPU 9*"]},
            {"profileType": "BestQuality", "gpus": ["GPU", "", " (TM) ", 7, "ExampleGPU 6*"]}
        ]})");
    ASSERT_TRUE(asset);
    ASSERT_EQ(asset->profiles.size(), 1u);
    EXPECT_EQ(asset->profiles.front().profileType, Option::Balanced);
    EXPECT_EQ(asset->profiles.front().shadowResolution, 512);
    // The rule for "Ultra" is dropped whole because its level is unknown, while the other rule
    // loses only its bad patterns.
    ASSERT_EQ(asset->allGpuRules.size(), 1u);
    EXPECT_EQ(asset->allGpuRules.front().gpus, (std::vector<std::string>{"ExampleGPU 6*"}));
    // Seven profiles, one rule with an unknown level and four patterns ("GPU", "", " (TM) " and 7)
    // are skipped: 7 + 1 + 4 = 12.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 12);
    // Patterns that are empty once normalised would otherwise claim every device.
    EXPECT_EQ(asset->GetProfileOptionForGpuName("Anything At All"), Option::Balanced);
}

// The five inputs are malformed text, a top level that is no object, an object without profiles, a
// list whose only profile is invalid, and a file that cannot be opened. Together they log five
// errors; the captured count would show one that was refused silently.
TEST(PerfProfileAsset, RefusesAnAssetWithoutUsableProfiles) {
    engine::LogCapture log;
    EXPECT_FALSE(PerfProfileManager::FromJson("not json"));
    EXPECT_FALSE(PerfProfileManager::FromJson("[]"));
    EXPECT_FALSE(PerfProfileManager::FromJson(R"({"allGpuRules": []})"));
    EXPECT_FALSE(PerfProfileManager::FromJson(R"({"profiles": [{"shadowResolution": 3}]})"));
    EXPECT_FALSE(PerfProfileManager::LoadFromFile("/nonexistent/performance_rules.json"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5);
}

// The chipset read from a CPU description of the test's own.
class SocInfo : public ::testing::Test {
protected:
    // The GUID in the file name keeps test processes that run at the same time from sharing a
    // file.
    SocInfo()
        : path_(std::filesystem::temp_directory_path() /
                ("freekick-cpuinfo-" + engine::Guid::NewGuid().ToStringN())) {}
    // Puts back the device model that one test changes. The error_code overload does not throw,
    // which matters in a destructor.
    ~SocInfo() override {
        engine::Device::ResetForTesting();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    std::optional<std::string> Read(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before FetchSocInfo opens it.
        std::ofstream(path_) << text;
        return PerfProfileManager::FetchSocInfo(path_.string());
    }
    std::filesystem::path path_;
};

TEST_F(SocInfo, TakesTheHardwareLineWithoutSpacesWordAndColon) {
    EXPECT_EQ(Read("processor\t: 0\nBogoMIPS\t: 38.40\nHardware\t: Example Silicon EX 9000\nRevision\t: 0\n"),
              "ExampleSiliconEX9000");
}

TEST_F(SocInfo, NoHardwareLineGivesNothing) {
    EXPECT_EQ(Read("processor\t: 0\nmodel name\t: Example CPU\n"), std::nullopt);
}

TEST_F(SocInfo, UnknownChipsetGivesTheDeviceModel) {
    engine::Device::SetDeviceModel("Example Phone 3");
    // The device model is returned with its spaces, unlike a name taken from the hardware line.
    EXPECT_EQ(Read("Hardware : Unknown\n"), "Example Phone 3");
}

TEST_F(SocInfo, UnreadableFileIsLoggedAndGivesNothing) {
    engine::LogCapture log;
    // Nothing was written at path_ in this test, so a path below it cannot be opened.
    EXPECT_EQ(PerfProfileManager::FetchSocInfo((path_ / "missing").string()), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
