#pragma once

#include <optional>
#include <string>
#include <string_view>

// The device's copy of the game configuration: one enciphered save file per cohort and configuration time
// stamp, "config/{cohort}/{timestamp}" in the cache folder, and the download path of the same document.
// Both names come from the server, so only plain names ([A-Za-z0-9_-]+) make a file name or a URL; anything
// else is refused before a file or the network is touched.
//
// The pass phrase is a setting (the build or the app may set another); it only keeps casual readers out of
// a file that can always be downloaded again, and it is never logged. Main thread.
class GameConfigCacheFile {
public:
    static constexpr std::string_view defaultLocalConfigCypherKey = "wibz";

    static const std::string& localConfigCypherKey();
    // An empty text goes back to the default. Files written under another pass phrase read as absent and are
    // replaced by a download.
    static void SetLocalConfigCypherKey(std::string passPhrase);

    // One or more of A-Z, a-z, 0-9, "_" and "-".
    static bool IsPlainName(std::string_view text);
    // "config/{cohort}/{timestamp}", or nullopt when either is not a plain name.
    static std::optional<std::string> SaveName(std::string_view cohort, std::string_view timestamp);
    // "/{cohort}/{timestamp}/config" below the static-content base, or nullopt as above.
    static std::optional<std::string> DownloadPath(std::string_view cohort, std::string_view timestamp);
};
