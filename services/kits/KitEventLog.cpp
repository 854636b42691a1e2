/*
 * Appends one JSON line per kit call to a size-capped file, with ids replaced by salted hashes
 * first. Record builds the entry, Scrub rewrites its texts in place, and the file is rotated if
 * the finished line would not fit. The path, cap and concealed ids share one mutex, which is also
 * held during the write so that lines from two threads cannot mix. Conceal affects only lines
 * recorded after it, so an id has to be made known before it can turn up in a text.
 */
#include "services/kits/KitEventLog.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/crypto/Sha256.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/text/Ascii.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "services/kits/KitContent.h"

namespace {

struct LogFile {
    std::mutex mutex;
    std::string path;           // empty: the cache folder's
    std::int64_t maxBytes = 0;  // 0: the shipped cap
    bool reportedFailure = false;
    std::deque<std::string> concealed;  // lower-cased
};

LogFile& State() {
    static LogFile state;
    return state;
}

// Changes one char at a time, so the copy has the same length and an offset found in it fits the
// original; HideIds depends on this.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = engine::Ascii::ToLower(c);
    return lower;
}

// Made once per installation and kept in the preferences (which lock for themselves).
std::string Salt() {
    // The salt has to outlive the run: with a new one, the same id would hash differently and
    // lines could no longer be matched with earlier ones.
    std::string salt = engine::Preferences::GetString(KitEventLog::SaltKey);
    if (!salt.empty()) return salt;
    const std::vector<std::uint8_t> bytes = engine::SecureRandom::Bytes(16);
    salt =
        engine::Sha256::HashHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Saved with the preferences' next save.
    engine::Preferences::SetString(KitEventLog::SaltKey, salt);
    return salt;
}

// The result is 21 characters, 5 for "hash:" and 16 digits. Lower-casing the id first gives
// "AB12cd" and "ab12CD" the same hash.
std::string HashedWith(const std::string& salt, std::string_view id) {
    return "hash:" + engine::Sha256::HashHex(salt + ":" + Lower(id)).substr(0, 16);
}

// Every occurrence of a concealed id in `text`, whatever its case, replaced by its hash.
void HideIds(std::string& text, const std::vector<std::string>& ids, const std::string& salt) {
    // The ids must be lower-case, as they are looked up in a lower-cased copy, and not empty, as
    // an empty one would match at each position without end. The copy is made anew for each id
    // because the previous one may have changed the text.
    for (const std::string& id : ids) {
        std::string lower = Lower(text);
        const std::string hashed = HashedWith(salt, id);
        // Past each replacement: a hash's digits may hold the next id's.
        for (std::size_t at = lower.find(id); at != std::string::npos;
             at = lower.find(id, at + hashed.size())) {
            // Both strings get the same edit so that their offsets stay in step. A 6-character id
            // at offset 5 becomes 21 characters, and the search goes on at 26.
            text.replace(at, id.size(), hashed);
            lower.replace(at, id.size(), hashed);
        }
    }
}

// Once a key names an id field, `idField` stays true for all that lies below it: in {"token":
// {"value": "x"}} the "x" is hashed whole, though "value" is no id field itself.
void Scrub(nlohmann::ordered_json& value, bool idField, const std::vector<std::string>& ids,
           const std::string& salt) {
    if (value.is_string()) {
        std::string& text = value.get_ref<std::string&>();
        // An empty text stays empty, so a line still shows that no id was set.
        if (text.empty()) return;
        if (idField)
            text = HashedWith(salt, text);
        else
            HideIds(text, ids, salt);
    } else if (value.is_object()) {
        for (auto& [key, item] : value.items())
            Scrub(item, idField || KitEventLog::IsIdField(key), ids, salt);
    } else if (value.is_array()) {
        for (nlohmann::ordered_json& item : value) Scrub(item, idField, ids, salt);
    }
}

// The caller must hold the mutex. Record uses this and not FilePath, which would lock the mutex a
// second time.
std::string PathLocked(const LogFile& state) {
    return state.path.empty() ? engine::Platform::TemporaryCachePath() + "/kit-events.jsonl" : state.path;
}

}  // namespace

std::string KitEventLog::FilePath() {
    LogFile& state = State();
    std::lock_guard lock(state.mutex);
    return PathLocked(state);
}

void KitEventLog::SetFileForTesting(std::string path, std::int64_t maxBytes) {
    LogFile& state = State();
    std::lock_guard lock(state.mutex);
    state.path = std::move(path);
    state.maxBytes = maxBytes;
    // A failure on the newly chosen file is reported again. The concealed ids are kept.
    state.reportedFailure = false;
}

void KitEventLog::Record(std::string_view kit, std::string_view call) {
    Record(kit, call, nlohmann::ordered_json::object());
}

// The whole key must match: "User_ID" does, "my_user_id" does not. New entries must be lower-case
// and the array's size must grow with them; a size larger than the list would add empty names,
// which match an empty key.
bool KitEventLog::IsIdField(std::string_view key) {
    static constexpr std::array<std::string_view, 13> fields{
        "userid",         "user_id",         "sessionid", "session_id",  "anonymousid",
        "customeruserid", "externalid",      "token",     "devicetoken", "identifier",
        "advertisingid",  "app_instance_id", "pushtoken"};
    const std::string lower = Lower(key);
    return std::find(fields.begin(), fields.end(), lower) != fields.end();
}

std::string KitEventLog::Hashed(std::string_view id) {
    return HashedWith(Salt(), id);
}

void KitEventLog::Conceal(std::string_view id) {
    // Hiding a very short id everywhere would also replace pieces of ordinary words and numbers.
    if (id.size() < MinConcealedLength) return;
    const std::string lower = Lower(id);
    LogFile& state = State();
    std::lock_guard lock(state.mutex);
    // An id that is already known keeps its old place in the queue, so naming it again does not
    // put off its removal.
    if (std::find(state.concealed.begin(), state.concealed.end(), lower) != state.concealed.end()) return;
    state.concealed.push_back(lower);
    while (state.concealed.size() > MaxConcealed) state.concealed.pop_front();
}

void KitEventLog::Record(std::string_view kit, std::string_view call, const nlohmann::ordered_json& details) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    // These go in first because ordered_json writes keys in the order they were added. Details
    // should not use either name, as they would overwrite these values.
    entry["kit"] = kit;
    entry["call"] = call;
    if (details.is_object())
        for (const auto& [key, value] : details.items()) entry[key] = value;

    // Both preferences are read before the mutex is taken, so this lock is not held while the
    // preferences take theirs.
    const std::string salt = Salt();
    // The device id is read as stored: asking for it here must not make one.
    const std::string deviceId = engine::Preferences::GetString(DeviceIdHelper::DeviceIdKey);
    LogFile& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> ids(state.concealed.begin(), state.concealed.end());
    // Added for each line and not through Conceal, so newer ids cannot push the device id out of
    // the queue.
    if (deviceId.size() >= MinConcealedLength) ids.push_back(Lower(deviceId));
    for (auto& [key, value] : entry.items())
        if (key != "kit" && key != "call") Scrub(value, IsIdField(key), ids, salt);
    // Outside texts may hold anything; replacing bad UTF-8 keeps the line one valid JSON object.
    const std::string line =
        entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    const std::string path = PathLocked(state);
    const std::int64_t cap = state.maxBytes > 0 ? state.maxBytes : KitContent::Shipped().eventLogMaxBytes;
    std::error_code error;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // With a cap of 1024, a file of 1000 bytes and a line of 30, the file is moved aside and the
    // line starts a new one. A missing file sets `error` and skips this. A line longer than the
    // cap is still written whole.
    if (!error && static_cast<std::int64_t>(size + line.size()) > cap) {
        std::filesystem::rename(file, path + ".1", error);
        // If the old file cannot be moved it is deleted, losing its lines, so that the log does
        // not grow past the cap.
        if (error) std::filesystem::remove(file, error);
    }
    // Binary mode keeps "\n" at one byte on each platform, so the size check above counts what is
    // really written.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line;
    // Flushed before the test below, so that a write failing only when the buffer empties is
    // noticed too.
    out.flush();
    if (!out && !state.reportedFailure) {
        state.reportedFailure = true;
        engine::Log::Warning("Kits: cannot write the event log " + path);
    }
}
