/*
 * Reads one integer from a JSON file under the content root and caches it for the process. The
 * root and the cached number share one mutex-guarded object, so changing the root and dropping the
 * number is a single step for other threads.
 */
#include "frame/spine/BuildConfig.h"

#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

namespace {

struct State {
    std::mutex mutex;
    std::string contentRoot;
    // Empty means not read yet. A failed read is stored as 0, so the file is not tried again until
    // SetContentRoot clears this.
    std::optional<std::int32_t> versionCode;
};

State& Config() {
    static State state;
    return state;
}

// The caller must hold the mutex; std::mutex is not recursive, so locking here would hang.
std::string ContentRootLocked(const State& s) {
    return s.contentRoot.empty() ? ContentPaths::Root() : s.contentRoot;
}

std::int32_t ReadVersionCode(const std::string& root) {
    if (root.empty()) return 0;
    const std::string path = root + "/build/" + std::string(BuildConfig::Filename) + ".json";
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) return 0;
    // With exceptions off, bad JSON gives a discarded value, which is no object and so ends in the
    // warning below.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    const auto it = document.is_object() ? document.find("VersionCode") : document.end();
    if (it == document.end() || !it->is_number_integer()) {
        engine::Log::Warning("BuildConfig: " + path + " holds no whole \"VersionCode\"");
        return 0;
    }
    // The parser stores non-negative integers as unsigned, so they are compared as such:
    // 18446744073709551615 read as int64 would become -1 and pass.
    const bool fits = it->is_number_unsigned()
                          ? it->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                          : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) {
        engine::Log::Warning("BuildConfig: " + path + " holds a \"VersionCode\" outside int32");
        return 0;
    }
    return static_cast<std::int32_t>(it->get<std::int64_t>());
}

}  // namespace

std::int32_t BuildConfig::VersionCode() {
    State& s = Config();
    std::lock_guard lock(s.mutex);
    if (!s.versionCode) s.versionCode = ReadVersionCode(ContentRootLocked(s));
    return *s.versionCode;
}

void BuildConfig::SetContentRoot(std::string path) {
    State& s = Config();
    std::lock_guard lock(s.mutex);
    s.contentRoot = std::move(path);
    s.versionCode.reset();
}

std::string BuildConfig::ContentRoot() {
    State& s = Config();
    std::lock_guard lock(s.mutex);
    return ContentRootLocked(s);
}
