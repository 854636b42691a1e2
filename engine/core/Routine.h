#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;
class RoutineScheduler;

// A started routine, as seen from outside: stop it, ask whether it still runs, or wait for it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }
    std::uint64_t Id() const { return id_; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

// What a routine step can wait for. Game-time waits stand still at time scale 0; real-time ones do not.
struct NextFrame {};
struct EndOfFrame {};     // after this frame has been drawn
struct NextFixedStep {};  // after the next fixed step (none run at time scale 0)
struct WaitSeconds {
    float seconds;
};
struct WaitRealtime {
    float seconds;
};
// Checked at once, then once per frame after Update.
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// Anything that can say whether it has finished (tasks, loading operations) can be awaited by polling.
template <class T>
concept PolledAwaitable = requires(const T& t) {
    { t.IsCompleted() } -> std::convertible_to<bool>;
};

// A frame-stepped routine: a coroutine that returns Routine and co_awaits the wait kinds above,
// another Routine (run as a nested step that the caller waits for) or a RoutineHandle.
// GCC 12 destroys a lambda twice when it is written inside a co_await expression and captures anything
// with a destructor (shared_ptr, string, ...): bind such a wait to a named variable first, then await it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineState* state;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(NextFixedStep);
        WaitAwaiter await_transform(WaitSeconds wait);
        WaitAwaiter await_transform(WaitRealtime wait);
        WaitAwaiter await_transform(const WaitUntil& wait);
        WaitAwaiter await_transform(const WaitWhile& wait);
        WaitAwaiter await_transform(Routine&& nested);
        WaitAwaiter await_transform(RoutineHandle other);
        template <PolledAwaitable T>
        WaitAwaiter await_transform(T& awaited) {
            return await_transform(
                WaitUntil{[&awaited] { return static_cast<bool>(awaited.IsCompleted()); }});
        }
        template <PolledAwaitable T>
        WaitAwaiter await_transform(T&& awaited) {
            return await_transform(static_cast<T&>(awaited));
        }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace engine
