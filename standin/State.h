#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/math/Random.h"
#include "engine/text/DateTime.h"

namespace standin {

// Everything the stand-in remembers about players: one JSON object of named documents ("accounts",
// "sessions", ...), guarded by one mutex because requests arrive on the server's worker threads. With a
// state file, every change is written through at once (atomically), so a restarted stand-in picks up
// where it stopped.
//
// The game's rules read the time and draw their random numbers here, so a test can fix both: the clock is a
// function (the system's UTC clock unless one is given) and the draws come from one seeded source.
class State {
public:
    using Clock = std::function<engine::DateTime()>;
    static constexpr std::uint32_t kDefaultSeed = 20250224;

    State();
    // Loads the file when it exists; a file that does not hold a JSON object is logged and left untouched
    // (the state then starts empty and is not written over it until Save is called).
    explicit State(std::string stateFile, Clock clock = nullptr, std::uint32_t seed = kDefaultSeed);
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const std::string& stateFile() const { return stateFile_; }
    // True when the state file exists but could not be read as a JSON object.
    bool loadFailed() const { return loadFailed_; }

    // Runs fn(root) under the lock and writes the file afterwards.
    template <class F>
    auto Update(F&& fn) {
        std::lock_guard lock(mutex_);
        if constexpr (std::is_void_v<std::invoke_result_t<F, nlohmann::json&>>) {
            std::forward<F>(fn)(root_);
            SaveLocked();
        } else {
            auto result = std::forward<F>(fn)(root_);
            SaveLocked();
            return result;
        }
    }

    // Runs fn(root) under the lock, read-only.
    template <class F>
    auto Read(F&& fn) const {
        std::lock_guard lock(mutex_);
        return std::forward<F>(fn)(static_cast<const nlohmann::json&>(root_));
    }

    // A copy of one document; null when absent.
    nlohmann::json Document(const std::string& name) const;
    void SetDocument(const std::string& name, nlohmann::json document);

    // Writes the file now; true without a file.
    bool Save();

    // The current time as UTC; the clock may be set at any time (tests move it while the server runs).
    engine::DateTime UtcNow() const;
    void SetClock(Clock clock);
    // The game's random source. Only used inside Update, whose lock it shares.
    engine::RandomSource& Random() { return random_; }
    void SetSeed(std::uint32_t seed);

private:
    bool SaveLocked();

    // Its own lock: the time is read inside Update as well.
    mutable std::mutex clockMutex_;
    Clock clock_;
    engine::RandomSource random_{kDefaultSeed};
    mutable std::mutex mutex_;
    nlohmann::json root_ = nlohmann::json::object();
    std::string stateFile_;
    bool writable_ = true;
    bool loadFailed_ = false;
};

}  // namespace standin
