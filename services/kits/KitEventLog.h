#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

// Every call the game makes into an outside service's kit, and every answer a kit gives, as one JSON line
// ({"kit": ..., "call": ..., then the details}) in the cache folder, so a run can be checked afterwards.
// The file is capped: when a line would take it past the cap it becomes the ".1" file (replacing the older
// one) and a new file starts. Keys and ids never go in; callers pass only whether one is set. A file that
// cannot be written is reported once in the log and the game goes on. Safe from any thread.
class KitEventLog {
public:
    static void Record(std::string_view kit, std::string_view call, const nlohmann::ordered_json& details);
    // A call without details.
    static void Record(std::string_view kit, std::string_view call);

    // The cache folder's "kit-events.jsonl" unless a test chose another.
    static std::string FilePath();
    // An empty path goes back to the cache folder; maxBytes 0 to the shipped cap.
    static void SetFileForTesting(std::string path, std::int64_t maxBytes = 0);
};
