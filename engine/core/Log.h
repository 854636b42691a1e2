#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Information, Warning, Error };

// The engine log: standard error plus an optional file. Secrets (tokens, keys) are never passed here.
// Tests attach a sink to read what was written.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Appends every later line to this file as well; an empty path stops the file output.
    static bool SetFile(const std::string& path);
    static void SetStderrEnabled(bool enabled);
    static void SetMinimumStderrLevel(LogLevel level);

    // Returns an id for RemoveSink. Sinks run on the thread that logs, under the log's lock.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects log lines while it lives; used by tests to check that a failure was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    std::string Text() const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
