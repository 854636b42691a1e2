#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/performance/PerformanceOptionsEnum.h"
#include "frame/performance/PerformanceProfile.h"
#include "frame/performance/PerformanceRules.h"

// The rules and profiles asset: one profile per quality level and the graphics-device name rules that pick
// a level on a first start. Shipped as content/performance/performance_rules.json.
class PerfProfileManager {
public:
    static constexpr std::string_view DefaultPath = "performance/performance_rules.json";
    static constexpr std::string_view CpuInfoPath = "/proc/cpuinfo";

    // Cut out of device names and patterns before they are compared, tried in this order at each position
    // (so "MP2" wins over "MP20" and "MP24", and a name ending in "MP24" keeps its 4). Case-sensitive.
    static constexpr std::array<std::string_view, 22> ignoreSeparators = {
        " ",   "(TM)", "(R)",  "-",    "MP2",  "MP3",  "MP4",  "MP5",  "MP6",   "MP7", "MP8",
        "MP9", "MP10", "MP11", "MP12", "MP14", "MP16", "MP20", "MP24", "Rogue", "GPU", "Samsung"};

    std::vector<PerformanceProfile> profiles;
    std::vector<GpuRule> allGpuRules;

    // The first profile serving the option, else the first profile; null only for an asset without
    // profiles (which the loader never makes).
    const PerformanceProfile* GetPerformanceProfile(PerformanceOptionsEnum option) const;

    // The level for the graphics device this game runs on.
    PerformanceOptionsEnum GetDefaultProfileForGpu();
    // Rules are tried from the highest level down, each rule's patterns in list order; the first match
    // decides. No match: Balanced.
    PerformanceOptionsEnum GetProfileOptionForGpuName(std::string_view name);
    // Highest level first; rules of one level keep their list order.
    void SortGpuRules();
    // A device name against one pattern, both normalised (separators cut out, lower case). A pattern with a
    // "*" after its first character keeps only what comes before the "*"; the name matches when it equals
    // the pattern or contains it. A pattern starting with "*" keeps it and so matches no device name.
    static bool TestGpuNameAgainstRule(std::string_view name, std::string_view pattern,
                                       std::span<const std::string_view> separators);
    // The same test for chipset names.
    static bool TestChipsetRule(std::string_view chipset, std::string_view pattern,
                                std::span<const std::string_view> separators);
    // Separators cut out, lower case (ASCII letters only, so the result is the same on every locale).
    static std::string NormaliseName(std::string_view text, std::span<const std::string_view> separators);
    // The graphics device name reported by the system.
    static std::string GetGpuName();
    // The chipset named on the "Hardware" line of the system's CPU description, with its spaces, the word
    // "Hardware" and the ":" removed and the ends trimmed; the device model when that says "Unknown".
    // nullopt when there is no such line or the file cannot be read (logged). The game does not use it: the
    // level depends on the graphics device name alone.
    static std::optional<std::string> FetchSocInfo();
    static std::optional<std::string> FetchSocInfo(const std::string& cpuInfoPath);
    // Kept for the developer tools; tests nothing.
    void TestGpuRule() {}

    // The asset from its JSON text; nullopt (and a logged error) when the text is not a rules asset or holds
    // no usable profile. Entries with unknown levels or policies, or values no renderer can take, are skipped
    // with a warning, as are patterns that would match every device (empty once normalised).
    static std::optional<PerfProfileManager> FromJson(std::string_view text);
    static std::optional<PerfProfileManager> LoadFromFile(const std::string& path);
    // The asset shipped in the content folder.
    static std::optional<PerfProfileManager> LoadShipped();
};
