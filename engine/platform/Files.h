#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File access for the game's own files. Every call is safe from any thread (save files are written on
// workers). Failures come back as false or nullopt and the reason goes to the log; a missing file is an
// ordinary answer and is not logged. Paths with a NUL byte are refused, since the system would cut them
// short.
class Files {
public:
    // Creates the folder and every missing parent; true when the folder exists afterwards.
    static bool CreateDirectories(const std::string& path);
    static bool Exists(const std::string& path);

    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
    // The file as UTF-8: a UTF-8 byte-order mark is dropped, and text with a UTF-16 or UTF-32 byte-order mark
    // is converted (bad sequences become U+FFFD). Without a mark the bytes are returned as they are.
    static std::optional<std::string> ReadAllText(const std::string& path);

    // Writes a temporary file in the same folder, flushes it to disk and renames it over the target, so the
    // target holds either the old or the new content, never a torn mix. The folder must exist.
    static bool WriteAllBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
    static bool WriteAllTextAtomic(const std::string& path, std::string_view text);

    // Removes a file; true when it is gone afterwards, including when it never existed.
    static bool Delete(const std::string& path);

    // Full paths of the regular files directly inside the folder, sorted; empty when the folder is missing.
    static std::vector<std::string> ListFiles(const std::string& directory);
};

}  // namespace engine
