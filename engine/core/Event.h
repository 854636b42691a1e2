#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A small engine-side notification list (scene loaded, application paused, ...). Subscribers keep the
// returned id, or a Subscription that unsubscribes when it goes. Raising works on a copy of the list.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    std::uint64_t Subscribe(Callback callback) {
        std::uint64_t id = nextId_++;
        entries_.emplace_back(id, std::move(callback));
        return id;
    }
    void Unsubscribe(std::uint64_t id) {
        std::erase_if(entries_, [id](const auto& e) { return e.first == id; });
    }
    void Raise(Args... args) {
        auto snapshot = entries_;
        for (auto& [id, callback] : snapshot)
            if (IsSubscribed(id)) callback(args...);
    }
    bool IsSubscribed(std::uint64_t id) const {
        for (const auto& e : entries_)
            if (e.first == id) return true;
        return false;
    }
    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::uint64_t, Callback>> entries_;
    std::uint64_t nextId_ = 1;
};

// Unsubscribes on destruction; movable.
class Subscription {
public:
    Subscription() = default;
    template <class... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Callback callback)
        : cancel_([&event, id = event.Subscribe(std::move(callback))] { event.Unsubscribe(id); }) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    // Runs `cancel` once when the subscription goes, for sources that must first check they still exist.
    static Subscription FromCancel(std::function<void()> cancel) {
        Subscription subscription;
        subscription.cancel_ = std::move(cancel);
        return subscription;
    }
    void Reset() {
        if (cancel_) std::exchange(cancel_, {})();
    }

private:
    std::function<void()> cancel_;
};

}  // namespace engine
