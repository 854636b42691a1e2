/*
 * Stores callbacks under a shared mutex and runs them when cancellation is requested, outside that
 * mutex so they can use it themselves.
 */
#include "engine/tasks/Cancellation.h"

namespace engine {

void CancellationRegistration::Dispose() {
    // Ids start at 1, so 0 marks an empty or already disposed registration.
    if (id_ == 0) return;
    if (auto state = state_.lock()) {
        std::lock_guard lock(state->mutex);
        std::erase_if(state->callbacks, [this](const auto& entry) { return entry.first == id_; });
    }
    id_ = 0;
    state_.reset();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    {
        std::lock_guard lock(state_->mutex);
        // Cancel sets the flag under this same mutex, so a callback is either stored before its
        // swap or run below.
        if (!state_->cancelled.load()) {
            std::uint64_t id = state_->nextId++;
            state_->callbacks.emplace_back(id, std::move(callback));
            return CancellationRegistration(state_, id);
        }
    }
    callback();
    return {};
}

void CancellationTokenSource::Cancel() {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled.exchange(true)) return;
        callbacks.swap(state_->callbacks);
    }
    for (auto& [id, callback] : callbacks) callback();
}

}  // namespace engine
