/*
 * Sends each message to standard error, an optional file and the registered sinks, all under one
 * mutex so that lines from different threads do not mix. The level threshold applies to standard
 * error alone; the file and the sinks get every message. LogCapture builds on the sinks: it
 * registers one, stores what arrives under its own mutex, and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool stderrEnabled = true;
    LogLevel minimumStderr = LogLevel::Information;
    int nextSink = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so static initialisers elsewhere can log before main starts.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Information, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The enumerators rise with severity, so a minimum of Warning holds back Information and lets
    // Warning and Error through.
    if (s.stderrEnabled && level >= s.minimumStderr) {
        // The length is passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file.is_open()) {
        s.file << '[' << LevelName(level) << "] " << message << '\n';
        s.file.flush();
    }
    // The mutex is still held and is not recursive, so a sink must not log, or add or remove
    // sinks, from inside its callback.
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The current file is closed before the new one is tried, so a failed open leaves no file
    // output at all.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void Log::SetMinimumStderrLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.minimumStderr = level;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<std::pair<LogLevel, std::string>> lines;
    int sink = 0;
};

LogCapture::LogCapture() : impl_(new Impl) {
    Impl* impl = impl_;
    impl_->sink = Log::AddSink([impl](LogLevel level, std::string_view message) {
        std::lock_guard lock(impl->mutex);
        impl->lines.emplace_back(level, std::string(message));
    });
}

LogCapture::~LogCapture() {
    // Must precede the delete: RemoveSink waits for the lock that Write holds while sinks run, so
    // afterwards no thread can still be using impl_.
    Log::RemoveSink(impl_->sink);
    delete impl_;
}

// Looks at one message at a time, so text spanning two messages is not found.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(impl_->mutex);
    for (const auto& [level, line] : impl_->lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    for (const auto& [l, line] : impl_->lines)
        if (l == level) ++n;
    return n;
}

std::string LogCapture::Text() const {
    std::lock_guard lock(impl_->mutex);
    std::string out;
    for (const auto& [level, line] : impl_->lines) {
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace engine
