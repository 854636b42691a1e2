#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The listener list of a UI control (a button's click, a toggle's change). Two kinds of listener:
// persistent ones stand for the bindings a scene or template sets up and survive RemoveAllListeners, as
// such bindings do; the others are added by code at run time. Invoke calls the persistent ones first, then
// the rest, each in the order added, on a snapshot: a listener removed during the call is not called
// afterwards, one added during it waits for the next Invoke. A listener may destroy the control that owns
// the event (a close button destroying its popup): the call then stops there. Exceptions reach the caller.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;
    ~UiEvent() { *alive_ = false; }

    std::uint64_t AddListener(Listener listener) { return Add(std::move(listener), false); }
    std::uint64_t AddPersistentListener(Listener listener) { return Add(std::move(listener), true); }
    // Removes a listener of either kind; an unknown id is ignored.
    void RemoveListener(std::uint64_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    // Removes every run-time listener; persistent bindings stay.
    void RemoveAllListeners() {
        std::erase_if(entries_, [](const Entry& e) { return !e.persistent; });
    }

    void Invoke(Args... args) {
        std::vector<Entry> snapshot;
        snapshot.reserve(entries_.size());
        for (const Entry& e : entries_)
            if (e.persistent) snapshot.push_back(e);
        for (const Entry& e : entries_)
            if (!e.persistent) snapshot.push_back(e);
        std::shared_ptr<bool> alive = alive_;
        for (Entry& e : snapshot) {
            if (!*alive) return;
            if (Contains(e.id)) e.listener(args...);
        }
    }

    std::size_t listenerCount() const {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.persistent; }));
    }
    std::size_t persistentListenerCount() const { return entries_.size() - listenerCount(); }

private:
    struct Entry {
        std::uint64_t id;
        bool persistent;
        Listener listener;
    };

    std::uint64_t Add(Listener listener, bool persistent) {
        std::uint64_t id = nextId_++;
        entries_.push_back({id, persistent, std::move(listener)});
        return id;
    }
    bool Contains(std::uint64_t id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
