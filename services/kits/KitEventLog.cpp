#include "services/kits/KitEventLog.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Folders.h"
#include "services/kits/KitContent.h"

namespace {

struct LogFile {
    std::mutex mutex;
    std::string path;           // empty: the cache folder's
    std::int64_t maxBytes = 0;  // 0: the shipped cap
    bool reportedFailure = false;
};

LogFile& State() {
    static LogFile state;
    return state;
}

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
    state.reportedFailure = false;
}

void KitEventLog::Record(std::string_view kit, std::string_view call) {
    Record(kit, call, nlohmann::ordered_json::object());
}

void KitEventLog::Record(std::string_view kit, std::string_view call, const nlohmann::ordered_json& details) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["kit"] = kit;
    entry["call"] = call;
    if (details.is_object())
        for (const auto& [key, value] : details.items()) entry[key] = value;
    // Outside texts may hold anything; replacing bad UTF-8 keeps the line one valid JSON object.
    const std::string line =
        entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    LogFile& state = State();
    std::lock_guard lock(state.mutex);
    const std::string path = PathLocked(state);
    const std::int64_t cap = state.maxBytes > 0 ? state.maxBytes : KitContent::Shipped().eventLogMaxBytes;
    std::error_code error;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && static_cast<std::int64_t>(size + line.size()) > cap) {
        std::filesystem::rename(file, path + ".1", error);
        if (error) std::filesystem::remove(file, error);
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line;
    out.flush();
    if (!out && !state.reportedFailure) {
        state.reportedFailure = true;
        engine::Log::Warning("Kits: cannot write the event log " + path);
    }
}
