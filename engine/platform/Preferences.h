#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The platform's key-value store for local settings: int32, float and string values under UTF-8 keys.
// Held in memory, loaded from one file on first use and written back by Save() (atomically, so a crash
// keeps the previous file). A key holds one type: setting another type replaces it, and reading it as another
// type gives the default. A damaged file is logged, kept aside with ".bad" appended and read as empty.
// Meant for the main thread; Save() may also run on a worker. Nothing here throws on bad data.
class Preferences {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store if it changed since it was loaded or last saved; false (and a log line) on failure,
    // in which case the changes stay pending for the next Save().
    static bool Save();

    // The file in use: the persistent data folder + "/prefs.json" unless a test chose another.
    static std::string FilePath();

    // Drops the in-memory store (unsaved changes too) and uses this file from the next call on; an empty
    // path goes back to the default file.
    static void SetFilePathForTesting(std::string path);
    // Drops the in-memory store so the next call reads the file again.
    static void ReloadForTesting();
};

}  // namespace engine
