/*
 * Reads the rules asset and answers two questions from it: which level suits a graphics device
 * name, and which profile serves a level. Loading goes from path to text to JSON, where each entry
 * is checked by itself, so one bad entry costs only itself and the asset is refused only when no
 * profile is left. Matching reduces both the device name and the pattern to a plain lower-case
 * form and then looks for one inside the other. The rules are kept sorted by level, because the
 * first match decides.
 */
#include "frame/performance/PerfProfileManager.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderSettings.h"
#include "frame/spine/ContentPaths.h"

namespace {

using Json = nlohmann::json;

// The search resumes where the cut was made, so neighbouring occurrences all go, but text newly
// joined across a cut is not found again: cutting "ab" from "aabb" leaves "ab". The text to remove
// must not be empty, or the loop would never end.
void RemoveAll(std::string& text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// Text made only of white space gives an empty string, because the two ends meet.
std::string Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// A whole number that fits 32 bits; false when the member is there but is something else.
bool ReadInt(const Json& object, const char* key, std::int32_t& out) {
    // A missing member counts as success and leaves the caller's default in place. A number
    // written as 1024.0 is not an integer to the JSON library and is refused.
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) return false;
    // Read as 64 bits first so that the range can be checked before narrowing: 3000000000 is
    // refused instead of turning into a negative number.
    const std::int64_t value = it->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

// Same contract as ReadInt: a missing profileType keeps the default level and succeeds, while a
// wrong type or an unknown name fails and leaves the output untouched.
bool ReadLevel(const Json& object, PerformanceOptionsEnum& out) {
    auto it = object.find("profileType");
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    std::optional<PerformanceOptionsEnum> level = ParsePerformanceOption(it->get<std::string>());
    if (!level) return false;
    out = *level;
    return true;
}

// Starts from the defaults of PerformanceProfile and overwrites what the entry names. The first
// problem discards the whole profile, so a half-filled one never gets out. The index only serves
// the messages.
std::optional<PerformanceProfile> ReadProfile(const Json& item, std::size_t index) {
    const std::string where = "profile " + std::to_string(index);
    if (!item.is_object()) {
        engine::Log::Warning("PerfProfileManager: " + where + " is not an object; skipped");
        return std::nullopt;
    }
    PerformanceProfile profile;
    if (!ReadLevel(item, profile.profileType)) {
        engine::Log::Warning("PerfProfileManager: " + where + " names no known profileType; skipped");
        return std::nullopt;
    }
    if (!ReadInt(item, "anisotropyLevel", profile.anisotropyLevel) ||
        !ReadInt(item, "referenceMaxWidth", profile.referenceMaxWidth) ||
        !ReadInt(item, "mipMapLevel", profile.mipMapLevel) ||
        !ReadInt(item, "shadowResolution", profile.shadowResolution)) {
        engine::Log::Warning("PerfProfileManager: " + where +
                             " has a number that is not a 32-bit integer; skipped");
        return std::nullopt;
    }
    if (auto it = item.find("disableIngameFlags"); it != item.end()) {
        if (!it->is_boolean()) {
            engine::Log::Warning("PerfProfileManager: " + where +
                                 " disableIngameFlags is not true or false; skipped");
            return std::nullopt;
        }
        profile.disableIngameFlags = it->get<bool>();
    }
    if (auto it = item.find("frameRatePolicy"); it != item.end()) {
        // A value that is not a string becomes nullopt too, so both mistakes share the warning
        // below.
        std::optional<FrameRateSetting> policy =
            it->is_string() ? ParseFrameRateSetting(it->get<std::string>()) : std::nullopt;
        if (!policy) {
            engine::Log::Warning("PerfProfileManager: " + where + " names no known frameRatePolicy; skipped");
            return std::nullopt;
        }
        profile.frameRatePolicy = *policy;
    }
    // Values the renderer cannot take would be dropped or clamped at apply time; refuse them here instead.
    if (profile.referenceMaxWidth < 1) {
        engine::Log::Warning("PerfProfileManager: " + where +
                             " referenceMaxWidth must be at least 1; skipped");
        return std::nullopt;
    }
    // The range checks run on the finished profile and so cover defaults as well as values from
    // the asset. Both 0 and the maximum are accepted.
    if (profile.mipMapLevel < 0 || profile.mipMapLevel > engine::RenderSettings::MaxTextureMipmapLimit) {
        engine::Log::Warning("PerfProfileManager: " + where + " mipMapLevel is outside 0.." +
                             std::to_string(engine::RenderSettings::MaxTextureMipmapLimit) + "; skipped");
        return std::nullopt;
    }
    if (!engine::RenderSettings::IsValidShadowmapResolution(profile.shadowResolution)) {
        engine::Log::Warning("PerfProfileManager: " + where +
                             " shadowResolution is not 256, 512, 1024, 2048 or 4096; skipped");
        return std::nullopt;
    }
    return profile;
}

// More lenient than ReadProfile about its contents: a bad pattern is dropped alone and the rule
// keeps the others.
std::optional<GpuRule> ReadRule(const Json& item, std::size_t index) {
    const std::string where = "GPU rule " + std::to_string(index);
    if (!item.is_object()) {
        engine::Log::Warning("PerfProfileManager: " + where + " is not an object; skipped");
        return std::nullopt;
    }
    GpuRule rule;
    if (!ReadLevel(item, rule.profileType)) {
        engine::Log::Warning("PerfProfileManager: " + where + " names no known profileType; skipped");
        return std::nullopt;
    }
    auto gpus = item.find("gpus");
    // A rule without a list is kept but has no patterns, so it never matches a device.
    if (gpus == item.end()) return rule;
    if (!gpus->is_array()) {
        engine::Log::Warning("PerfProfileManager: " + where + " gpus is not a list; skipped");
        return std::nullopt;
    }
    for (const Json& pattern : *gpus) {
        if (!pattern.is_string()) {
            engine::Log::Warning("PerfProfileManager: " + where +
                                 " has a pattern that is not a text; skipped");
            continue;
        }
        std::string text = pattern.get<std::string>();
        // An empty pattern is contained in every name and would claim every device for this level.
        if (PerfProfileManager::NormaliseName(text, PerfProfileManager::ignoreSeparators).empty()) {
            engine::Log::Warning("PerfProfileManager: " + where + " pattern \"" + text +
                                 "\" is empty without its separators and would match every device; skipped");
            continue;
        }
        // The text is stored as written, since TestGpuNameAgainstRule normalises the pattern again
        // at each comparison.
        rule.gpus.push_back(std::move(text));
    }
    return rule;
}

}  // namespace

// The result points into the profiles vector, so it must not be held across a change to that
// vector. When two profiles serve the same level, the earlier one is used.
const PerformanceProfile* PerfProfileManager::GetPerformanceProfile(PerformanceOptionsEnum option) const {
    for (const PerformanceProfile& profile : profiles)
        if (profile.profileType == option) return &profile;
    return profiles.empty() ? nullptr : &profiles.front();
}

PerformanceOptionsEnum PerfProfileManager::GetDefaultProfileForGpu() {
    return GetProfileOptionForGpuName(GetGpuName());
}

PerformanceOptionsEnum PerfProfileManager::GetProfileOptionForGpuName(std::string_view name) {
    // The rules are a public member and may have been edited since loading, so the order is
    // restored before each search. It decides the outcome: a name that fits both a level 30 and a
    // level 10 rule gets 30.
    SortGpuRules();
    for (const GpuRule& rule : allGpuRules)
        for (const std::string& pattern : rule.gpus)
            if (TestGpuNameAgainstRule(name, pattern, ignoreSeparators)) return rule.profileType;
    return PerformanceOptionsEnum::Balanced;
}

void PerfProfileManager::SortGpuRules() {
    // The comparison must stay strict, as sorting needs it to be false for equal levels. Being
    // stable, the sort changes nothing when the rules are already in order.
    std::stable_sort(allGpuRules.begin(), allGpuRules.end(), [](const GpuRule& a, const GpuRule& b) {
        return static_cast<int>(a.profileType) > static_cast<int>(b.profileType);
    });
}

// Walks the text once, cutting a separator or copying one character at each position. Separators
// are compared before lower-casing, so "GPU" is cut but "gpu" stays. Text joined by a cut is not
// tested again: "G-PU" becomes "gpu". For example, "Mali-G76 MP12" with ignoreSeparators becomes
// "malig76".
std::string PerfProfileManager::NormaliseName(std::string_view text,
                                              std::span<const std::string_view> separators) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        std::size_t cut = 0;
        for (std::string_view separator : separators) {
            // An empty separator would fit everywhere and end this loop with nothing cut, hiding
            // the separators after it.
            if (!separator.empty() && rest.starts_with(separator)) {
                cut = separator.size();
                break;
            }
        }
        if (cut != 0) {
            at += cut;
            continue;
        }
        const char c = text[at++];
        if (c == ' ') continue;  // what remains is joined without spaces
        // Bytes outside A to Z, including those of multi-byte characters, are copied unchanged.
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

bool PerfProfileManager::TestGpuNameAgainstRule(std::string_view name, std::string_view pattern,
                                                std::span<const std::string_view> separators) {
    const std::string normalisedName = NormaliseName(name, separators);
    std::string normalisedPattern = NormaliseName(pattern, separators);
    if (normalisedName == normalisedPattern) return true;
    // With ignoreSeparators, the pattern "Adreno 6*" becomes "adreno6*" and is cut to "adreno6",
    // which is found in "adreno640", the form of "Adreno (TM) 640". The text may sit anywhere in
    // the name, so a pattern without a star also matches longer names: "Adreno 64" fits that
    // device too.
    const std::size_t star = normalisedPattern.find('*');
    if (star != std::string::npos && star != 0) normalisedPattern.resize(star);
    return normalisedName.find(normalisedPattern) != std::string::npos;
}

bool PerfProfileManager::TestChipsetRule(std::string_view chipset, std::string_view pattern,
                                         std::span<const std::string_view> separators) {
    return TestGpuNameAgainstRule(chipset, pattern, separators);
}

std::string PerfProfileManager::GetGpuName() {
    return engine::Device::GraphicsDeviceName();
}

std::optional<std::string> PerfProfileManager::FetchSocInfo() {
    return FetchSocInfo(std::string(CpuInfoPath));
}

std::optional<std::string> PerfProfileManager::FetchSocInfo(const std::string& cpuInfoPath) {
    std::ifstream file(cpuInfoPath);
    if (!file) {
        engine::Log::Error("PerfProfileManager: cannot read " + cpuInfoPath);
        return std::nullopt;
    }
    std::optional<std::string> chipset;
    std::string line;
    while (std::getline(file, line)) {
        // Only the first line containing the word is used; the loop stops after it.
        if (line.find("Hardware") == std::string::npos) continue;
        // A line "Hardware", tab, ": ABC 123" loses its spaces, the word and the colon, which
        // leaves a tab before "ABC123". Trim then removes that tab.
        RemoveAll(line, " ");
        RemoveAll(line, "Hardware");
        RemoveAll(line, ":");
        chipset = Trim(line);
        break;
    }
    // Reaching the end of the file does not set bad(), so this catches real read errors only, not
    // a file without the line.
    if (file.bad()) {
        engine::Log::Error("PerfProfileManager: reading " + cpuInfoPath + " failed");
        return std::nullopt;
    }
    // An empty optional never equals "Unknown", so a missing line falls through and returns
    // nullopt.
    if (chipset == "Unknown") return engine::Device::DeviceModel();
    return chipset;
}

std::optional<PerfProfileManager> PerfProfileManager::FromJson(std::string_view text) {
    // With exceptions switched off, malformed text yields a discarded value, which the next check
    // handles.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("PerfProfileManager: the rules asset is not a JSON object");
        return std::nullopt;
    }
    PerfProfileManager asset;
    // A missing or mistyped list leaves profiles empty and so ends in the same error as a list
    // with no usable entry.
    if (auto it = root.find("profiles"); it != root.end() && it->is_array()) {
        for (std::size_t i = 0; i < it->size(); ++i)
            if (std::optional<PerformanceProfile> profile = ReadProfile((*it)[i], i))
                asset.profiles.push_back(*profile);
    }
    // Thanks to this check, GetPerformanceProfile on a freshly loaded asset always has a first
    // profile to fall back on.
    if (asset.profiles.empty()) {
        engine::Log::Error("PerfProfileManager: the rules asset holds no usable profile");
        return std::nullopt;
    }
    // Rules are optional, unlike profiles: without them each device name gets Balanced.
    if (auto it = root.find("allGpuRules"); it != root.end()) {
        if (!it->is_array()) {
            engine::Log::Warning("PerfProfileManager: allGpuRules is not a list; no GPU rules");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i)
                if (std::optional<GpuRule> rule = ReadRule((*it)[i], i))
                    asset.allGpuRules.push_back(std::move(*rule));
        }
    }
    asset.SortGpuRules();
    return asset;
}

std::optional<PerfProfileManager> PerfProfileManager::LoadFromFile(const std::string& path) {
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) {
        engine::Log::Error("PerfProfileManager: cannot read " + path);
        return std::nullopt;
    }
    return FromJson(*text);
}

std::optional<PerfProfileManager> PerfProfileManager::LoadShipped() {
    const std::string path = ContentPaths::Resolve(DefaultPath);
    // An empty path stops here with no message from this function. The caller gets nullopt, just
    // as for a file that cannot be read or parsed.
    if (path.empty()) return std::nullopt;
    return LoadFromFile(path);
}
