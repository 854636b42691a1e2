#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

// Every call the game makes into an outside service's kit, and every answer a kit gives, as one JSON line
// ({"kit": ..., "call": ..., then the details}) in the cache folder, so a run can be checked afterwards.
// The file is capped: when a line would take it past the cap it becomes the ".1" file (replacing the older
// one) and a new file starts. Keys never go in; callers pass only whether one is set. Ids never go in in the
// clear: the value of an id field (user, session and anonymous ids, tokens; see IsIdField) and every
// occurrence of this installation's device id or of an id made known through Conceal, in any text of the
// details, become "hash:" and 16 hex digits of SHA-256 over a per-install salt and the lower-cased id, so
// the lines of a run can still be matched. A file that cannot be written is reported once in the log and
// the game goes on. Safe from any thread.
class KitEventLog {
public:
    static void Record(std::string_view kit, std::string_view call, const nlohmann::ordered_json& details);
    // A call without details.
    static void Record(std::string_view kit, std::string_view call);

    // An id that must never appear in the log in the clear, wherever it turns up (ids shorter than
    // MinConcealedLength are only hidden in id fields). At most MaxConcealed are kept, the oldest going.
    static void Conceal(std::string_view id);
    static constexpr std::size_t MinConcealedLength = 6;
    static constexpr std::size_t MaxConcealed = 64;
    // A field whose value is an id whatever it holds (case-insensitive).
    static bool IsIdField(std::string_view key);
    // What the log writes in place of `id`.
    static std::string Hashed(std::string_view id);
    // The preference holding this installation's salt.
    static constexpr const char* SaltKey = "kit_log_salt";

    // The cache folder's "kit-events.jsonl" unless a test chose another.
    static std::string FilePath();
    // An empty path goes back to the cache folder; maxBytes 0 to the shipped cap.
    static void SetFileForTesting(std::string path, std::int64_t maxBytes = 0);
};
