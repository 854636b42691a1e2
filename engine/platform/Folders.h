#pragma once

#include <string>

namespace engine {

// The two writable folders the game may use. The game's settings set them at start; otherwise they follow
// the XDG base directories: $XDG_DATA_HOME (or ~/.local/share) and $XDG_CACHE_HOME (or ~/.cache), each
// with "/freekick" appended. The getters never create anything. Safe from any thread.
class Platform {
public:
    static std::string PersistentDataPath();
    static std::string TemporaryCachePath();

    // An empty path goes back to the default.
    static void SetPersistentDataPath(std::string path);
    static void SetTemporaryCachePath(std::string path);
};

}  // namespace engine
