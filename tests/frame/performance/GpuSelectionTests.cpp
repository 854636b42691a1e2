/*
 * Checks how a performance level is picked from the stored preference, the GPU rules and the
 * graphics device name. Each table row prepares the device name and the preference, makes a
 * manager, then compares the selected level and the preference it leaves behind. Both inputs must
 * be in place before the manager is asked, because a level once chosen stays fixed. Two plain
 * tests call the name matching and the rule sorting of PerfProfileManager directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "PerformanceTestSupport.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"

namespace {

using perf_test::Option;
using perf_test::Rule;

using StoredValue = std::variant<std::monostate, int, std::string>;  // absent, a number, a text

// Inputs and expected outcome of one selection. An empty {} for storedBefore is the monostate,
// meaning no key at all. storedAfter is 10, 20 or 30 where the manager stored its choice, and
// equals storedBefore where a value was already there.
struct GpuCase {
    const char* label;
    std::string gpuName;
    std::vector<GpuRule> rules;
    StoredValue storedBefore;
    Option expected;
    StoredValue storedAfter;
};

void PrintTo(const GpuCase& c, std::ostream* os) {
    *os << c.label;
}

// Writes the value under the preference key with the type it holds. A monostate passes neither
// test, so the key stays absent.
void Store(const StoredValue& value) {
    const std::string_view key = GamePerformanceOptionsManager::PerformanceOptionKey;
    if (const int* number = std::get_if<int>(&value)) engine::Preferences::SetInt(key, *number);
    if (const std::string* text = std::get_if<std::string>(&value))
        engine::Preferences::SetString(key, *text);
}

// Reads the preference back with the type it was stored in, so that a row can tell the number 15
// from the text "fast". A missing key gives monostate, which keeps "nothing stored" apart from any
// stored value.
StoredValue Stored() {
    const std::string_view key = GamePerformanceOptionsManager::PerformanceOptionKey;
    if (!engine::Preferences::HasKey(key)) return std::monostate{};
    // GetInt hands this back when the stored value is no number, and the text is read instead. A
    // row must not store this number itself, since it would then be taken for text.
    constexpr int notANumber = -12345;
    const int number = engine::Preferences::GetInt(key, notANumber);
    if (number != notANumber) return number;
    return engine::Preferences::GetString(key);
}

class GpuSelection : public perf_test::PerformanceTest, public ::testing::WithParamInterface<GpuCase> {};

TEST_P(GpuSelection, PicksTheLevelAndStoresIt) {
    const GpuCase& c = GetParam();
    engine::Device::SetGraphicsDeviceName(c.gpuName);
    Store(c.storedBefore);

    // The rules of the row decide the level here; the three profiles are the same for all rows.
    GamePerformanceOptionsManager* manager = MakeOptionsManager(perf_test::ThreeProfiles(c.rules));

    EXPECT_EQ(manager->SelectedPerformance(), c.expected);
    EXPECT_EQ(Stored(), c.storedAfter);
    // Once chosen, the level stays for the process whatever the device reports.
    engine::Device::SetGraphicsDeviceName("Something Else Entirely");
    EXPECT_EQ(manager->SelectedPerformance(), c.expected);
}

// Shared by the tier and stored-choice rows. With "GPU" and the spaces cut and the pattern ended
// at its star, "ExampleGPU 430" becomes "Example430" and contains "Example4", so it is Balanced.
// "Null Device" contains none of the patterns.
const std::vector<GpuRule> kTiers = {
    Rule(Option::BestPerformance, {"ExampleGPU 1*", "ExampleGPU 2*"}),
    Rule(Option::Balanced, {"ExampleGPU 4*"}),
    Rule(Option::BestQuality, {"ExampleGPU 6*"}),
};

// Each label becomes part of the test name, so it must be unique and use only letters, digits and
// underscores. To work out a row, normalise both sides first: "ExampleCore-T880 MP24" loses "-",
// the space and "MP2" and becomes "ExampleCoreT8804", which is also what the pattern "ExampleCore
// T8804" becomes.
INSTANTIATE_TEST_SUITE_P(
    Cases, GpuSelection,
    ::testing::Values(
        // Separators cut from both sides: "-", " " and the core-count suffix.
        GpuCase{"core_count_suffix_cut",
                "ExampleCore-G76 MP12",
                {Rule(Option::BestQuality, {"ExampleCore-G76"})},
                {},
                Option::BestQuality,
                30},
        // "(TM)" and spaces go, the "*" cuts the pattern: demo6 inside demo640.
        GpuCase{"trademark_and_star",
                "Demo (TM) 640",
                {Rule(Option::BestQuality, {"Demo (TM) 6*"})},
                {},
                Option::BestQuality,
                30},
        // A leading "*" stays and matches no device name.
        GpuCase{"leading_star_matches_nothing",
                "Demo (TM) 640",
                {Rule(Option::BestPerformance, {"*Demo"})},
                {},
                Option::Balanced,
                20},
        // Without "*" a pattern is still a substring test.
        GpuCase{"substring_without_star",
                "Vendor ExampleCore 650 Ultra",
                {Rule(Option::BestPerformance, {"ExampleCore 650"})},
                {},
                Option::BestPerformance,
                10},
        // "MP2" is tried before "MP24", so the name keeps its 4.
        GpuCase{"mp24_keeps_its_four",
                "ExampleCore-T880 MP24",
                {Rule(Option::BestQuality, {"ExampleCore T8804"})},
                {},
                Option::BestQuality,
                30},
        GpuCase{"mp20_keeps_its_zero",
                "ExampleCore-T880 MP20",
                {Rule(Option::BestQuality, {"ExampleCore T8800"})},
                {},
                Option::BestQuality,
                30},
        // Letters compare without case...
        GpuCase{"letters_ignore_case",
                "EXAMPLE CORE 650",
                {Rule(Option::BestPerformance, {"example core 6*"})},
                {},
                Option::BestPerformance,
                10},
        // ...but separators are cut only as written: "gpu" stays in the pattern, "GPU" leaves the name.
        GpuCase{"separators_are_case_sensitive",
                "ExampleGPU 650",
                {Rule(Option::BestPerformance, {"examplegpu 650"})},
                {},
                Option::Balanced,
                20},
        // The highest level is tried first, whatever the list order.
        GpuCase{"highest_level_wins",
                "ExampleGPU 650",
                {Rule(Option::BestPerformance, {"ExampleGPU"}), Rule(Option::Balanced, {"ExampleGPU 6*"}),
                 Rule(Option::BestQuality, {"ExampleGPU 650"})},
                {},
                Option::BestQuality,
                30},
        GpuCase{"matched_by_quality_and_balanced",
                "ExampleGPU 650",
                {Rule(Option::Balanced, {"ExampleGPU 65*"}), Rule(Option::BestQuality, {"ExampleGPU 6*"})},
                {},
                Option::BestQuality,
                30},
        GpuCase{"tier_low", "ExampleGPU 210", kTiers, {}, Option::BestPerformance, 10},
        GpuCase{"tier_middle", "ExampleGPU 430", kTiers, {}, Option::Balanced, 20},
        // No rule matches: Balanced, stored at once.
        GpuCase{"unknown_gpu", "Null Device", kTiers, {}, Option::Balanced, 20},
        GpuCase{"no_rules_at_all", "ExampleGPU 650", {}, {}, Option::Balanced, 20},
        // A stored choice wins over the rules and is left as it is.
        GpuCase{"stored_lower_than_rules", "ExampleGPU 650", kTiers, 10, Option::BestPerformance, 10},
        GpuCase{"stored_higher_than_rules", "ExampleGPU 210", kTiers, 30, Option::BestQuality, 30},
        GpuCase{"stored_balanced", "ExampleGPU 650", kTiers, 20, Option::Balanced, 20},
        // A stored value that is no level reads as Balanced; it is not overwritten.
        GpuCase{"stored_text_unreadable", "ExampleGPU 650", kTiers, std::string("fast"), Option::Balanced,
                std::string("fast")},
        GpuCase{"stored_number_not_a_level", "ExampleGPU 650", kTiers, 15, Option::Balanced, 15}),
    [](const ::testing::TestParamInfo<GpuCase>& info) { return std::string(info.param.label); });

// Chipset names go through the same normalising as GPU names when given the same separator list.
// The name becomes "ExampleSoCX900" and the pattern "ExampleSoCX9", which it contains.
TEST(GpuNameRules, ChipsetTestFollowsTheNameRule) {
    EXPECT_TRUE(PerfProfileManager::TestChipsetRule("Example SoC-X 900", "ExampleSoC X9*",
                                                    PerfProfileManager::ignoreSeparators));
    // The name does begin with "Example", but the star at the front of the pattern is kept as a
    // plain character, so the substring test fails.
    EXPECT_FALSE(PerfProfileManager::TestChipsetRule("Example SoC-X 900", "*Example",
                                                     PerfProfileManager::ignoreSeparators));
}

// The order matters because a device can match rules of several levels, and the highest has to be
// met first. The sort must be stable: "b" and "d" are both BestQuality and keep their list order,
// followed by "a" (Balanced) and "c" (BestPerformance).
TEST(GpuNameRules, RulesAreSortedHighestFirstKeepingListOrderWithinALevel) {
    PerfProfileManager asset;
    asset.allGpuRules = {Rule(Option::Balanced, {"a"}), Rule(Option::BestQuality, {"b"}),
                         Rule(Option::BestPerformance, {"c"}), Rule(Option::BestQuality, {"d"})};
    asset.SortGpuRules();
    std::vector<std::string> order;
    // Each rule was given a single pattern that serves as its name, so front() is valid and
    // identifies the rule.
    for (const GpuRule& rule : asset.allGpuRules) order.push_back(rule.gpus.front());
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c"}));
}

}  // namespace
