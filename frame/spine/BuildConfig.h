#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Facts about this build that the build tools write into the content: the version code shown on the start
// screen. The file is content root + "/build/BuildConfig.json", {"VersionCode": N}; the content root is the
// one set here, else the game's content folder (GAME_CONTENT_DIR, see ContentPaths).
class BuildConfig {
public:
    static constexpr std::string_view BasePath = "Assets/Resources/Build";
    static constexpr std::string_view Filename = "BuildConfig";

    // Read on first use and kept; 0 when the file is missing, unreadable or holds no int32 "VersionCode".
    static std::int32_t VersionCode();

    // The content folder; an empty path goes back to the game's. The next VersionCode reads again.
    static void SetContentRoot(std::string path);
    // The content folder in use.
    static std::string ContentRoot();
};
