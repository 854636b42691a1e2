#include "standin/State.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace standin {

State::State() : State(std::string()) {}

State::State(std::string stateFile, Clock clock, std::uint32_t seed)
    : clock_(std::move(clock)), random_(seed), stateFile_(std::move(stateFile)) {
    if (stateFile_.empty()) return;
    std::optional<std::string> text = engine::Files::ReadAllText(stateFile_);
    if (!text) return;  // a first start
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    // Parsing runs with exceptions off, so malformed text yields a discarded value and takes the
    // same branch as valid JSON of another kind, such as an array.
    if (!parsed.is_object()) {
        // Keep the player's data: an unreadable file is left for a person to look at, not overwritten.
        engine::Log::Error("Stand-in state file is not a JSON object; starting empty without writing it: " +
                           stateFile_);
        writable_ = false;
        loadFailed_ = true;
        return;
    }
    root_ = std::move(parsed);
}

nlohmann::json State::Document(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = root_.find(name);
    return it == root_.end() ? nlohmann::json() : *it;
}

void State::SetDocument(const std::string& name, nlohmann::json document) {
    std::lock_guard lock(mutex_);
    root_[name] = std::move(document);
    SaveLocked();
}

bool State::Save() {
    std::lock_guard lock(mutex_);
    // An explicit save lifts the block left by a failed load, so the old file is replaced from
    // here on.
    writable_ = true;
    return SaveLocked();
}

engine::DateTime State::UtcNow() const {
    // The clock is copied out and called without the lock, so a clock function may itself call
    // SetClock without deadlocking.
    Clock clock;
    {
        std::lock_guard lock(clockMutex_);
        clock = clock_;
    }
    if (!clock) return engine::DateTime::UtcNow();
    const engine::DateTime now = clock();
    // A local time is converted, while any other kind is only relabelled: an unspecified 12:00
    // becomes 12:00 UTC.
    return now.Kind() == engine::DateTimeKind::Local
               ? now.ToUniversalTime()
               : engine::DateTime::SpecifyKind(now, engine::DateTimeKind::Utc);
}

void State::SetClock(Clock clock) {
    std::lock_guard lock(clockMutex_);
    clock_ = std::move(clock);
}

void State::SetSeed(std::uint32_t seed) {
    std::lock_guard lock(mutex_);
    random_.Seed(seed);
}

bool State::SaveLocked() {
    if (stateFile_.empty() || !writable_) return true;
    // Invalid UTF-8 in a string is written as the replacement character; the default handler would
    // throw instead.
    if (!engine::Files::WriteAllTextAtomic(
            stateFile_, root_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        engine::Log::Error("Stand-in state could not be saved to " + stateFile_);
        return false;
    }
    return true;
}

}  // namespace standin
