/*
 * Works out two writable folder paths as plain strings. Each path getter first looks for an
 * override in the shared, mutex-guarded settings, then for an absolute path in an XDG variable,
 * and last builds one under the home folder. Nothing is cached apart from the overrides, so a
 * changed environment shows at the next call.
 */
#include "engine/platform/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr const char* kAppFolder = "/freekick";

struct FolderSettings {
    std::mutex mutex;
    std::string persistent;
    std::string cache;
};

FolderSettings& Settings() {
    static FolderSettings settings;
    return settings;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    // No usable $HOME (services, stripped environments): ask the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The strings in entry point into buffer, so pw_dir must be copied into the returned
    // std::string before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/tmp";
}

// The XDG rules ignore relative values of these variables.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    return HomeFolder() + fallbackUnderHome;
}

// "/data//" becomes "/data", while a lone "/" is kept. An empty path stays empty, which the
// getters take as no override.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string Platform::PersistentDataPath() {
    FolderSettings& s = Settings();
    {
        std::lock_guard lock(s.mutex);
        if (!s.persistent.empty()) return s.persistent;
    }
    // Only the default gets the app folder appended; an override is returned without it.
    return WithoutTrailingSlash(XdgFolder("XDG_DATA_HOME", "/.local/share")) + kAppFolder;
}

std::string Platform::TemporaryCachePath() {
    FolderSettings& s = Settings();
    {
        std::lock_guard lock(s.mutex);
        if (!s.cache.empty()) return s.cache;
    }
    return WithoutTrailingSlash(XdgFolder("XDG_CACHE_HOME", "/.cache")) + kAppFolder;
}

void Platform::SetPersistentDataPath(std::string path) {
    FolderSettings& s = Settings();
    std::lock_guard lock(s.mutex);
    s.persistent = WithoutTrailingSlash(std::move(path));
}

void Platform::SetTemporaryCachePath(std::string path) {
    FolderSettings& s = Settings();
    std::lock_guard lock(s.mutex);
    s.cache = WithoutTrailingSlash(std::move(path));
}

}  // namespace engine
