#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/tasks/Cancellation.h"

namespace engine {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

namespace detail {

// Completion shared by a task's handles, its coroutine and its completion source. Completion may come from
// a worker; continuations then go through the main-thread queue. Completed on the main thread, they run at
// once unless the task asks for asynchronous continuations.
class TaskStateBase {
public:
    virtual ~TaskStateBase() = default;

    TaskStatus status() const {
        std::lock_guard lock(mutex_);
        return status_;
    }
    std::exception_ptr error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }
    bool completed() const { return status() != TaskStatus::Running; }

    // False when the task has already completed (the caller goes on by itself).
    bool AddContinuation(std::function<void()> continuation) {
        std::lock_guard lock(mutex_);
        if (status_ != TaskStatus::Running) return false;
        continuations_.push_back(std::move(continuation));
        return true;
    }

    void SetRunContinuationsAsynchronously(bool value) { async_ = value; }

    // Nothing is left that could end the task (its source or its coroutine went first). It counts as
    // cancelled; what still waits on it is dropped unrun, which destroys the coroutines suspended on it:
    // resumed, they would run on after their engine, and kept, each would hold itself alive through this.
    void Abandon() {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            if (completedFlag_) return;
            completedFlag_ = true;
            status_ = TaskStatus::Canceled;
            dropped.swap(continuations_);
        }
        // Coroutine frames are destroyed on the main thread, like they run there.
        if (!dropped.empty() && !MainThread::IsMainThread())
            MainThread::Post([held = std::make_shared<decltype(dropped)>(std::move(dropped))] {});
    }

    bool SetException(std::exception_ptr error) {
        return Claim() && Finish(TaskStatus::Faulted, std::move(error));
    }
    bool SetCanceled() { return Claim() && Finish(TaskStatus::Canceled, nullptr); }

protected:
    // The first completion wins; later ones are refused.
    bool Claim() {
        std::lock_guard lock(mutex_);
        if (completedFlag_) return false;
        completedFlag_ = true;
        return true;
    }

    bool Finish(TaskStatus status, std::exception_ptr error) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(mutex_);
            if (status_ != TaskStatus::Running) return false;
            status_ = status;
            error_ = std::move(error);
            continuations.swap(continuations_);
        }
        const bool inline_ = !async_ && MainThread::IsMainThread();
        for (auto& c : continuations) {
            if (inline_)
                c();
            else
                MainThread::Post(std::move(c));
        }
        return true;
    }

    mutable std::mutex mutex_;
    bool completedFlag_ = false;  // set under mutex_ by the completion that won

private:
    TaskStatus status_ = TaskStatus::Running;
    std::exception_ptr error_;
    std::vector<std::function<void()>> continuations_;
    bool async_ = false;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    bool SetResult(T value) {
        {
            std::lock_guard lock(mutex_);
            if (value_ || completedFlag_) return false;
            value_.emplace(std::move(value));
            completedFlag_ = true;
        }
        return Finish(TaskStatus::RanToCompletion, nullptr);
    }
    const T& value() const { return *value_; }
    T& value() { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool SetResult() { return Claim() && Finish(TaskStatus::RanToCompletion, nullptr); }
};

template <class T>
struct TaskPromise;

// The continuation of a coroutine suspended on a task. It owns the suspended frame until it resumes it:
// dropped unrun, it destroys the frame.
class SuspendedCoroutine {
public:
    explicit SuspendedCoroutine(std::coroutine_handle<> handle) : handle_(handle) {}
    SuspendedCoroutine(const SuspendedCoroutine&) = delete;
    SuspendedCoroutine& operator=(const SuspendedCoroutine&) = delete;
    ~SuspendedCoroutine() {
        if (handle_) handle_.destroy();
    }

    // Leaves the awaiting coroutine to the task; false when the task ended meanwhile and the coroutine
    // goes on by itself (its frame is then not ours to destroy).
    static bool Suspend(TaskStateBase& state, std::coroutine_handle<> awaiting) {
        auto owner = std::make_shared<SuspendedCoroutine>(awaiting);
        if (state.AddContinuation([owner] { owner->Resume(); })) return true;
        owner->handle_ = {};
        return false;
    }

private:
    void Resume() { std::exchange(handle_, {}).resume(); }

    std::coroutine_handle<> handle_;
};

}  // namespace detail

// An asynchronous operation's outcome, shared by every copy of the handle. A coroutine returning Task<T>
// starts at once (eagerly) and runs on the main thread between its awaits. Awaiting a faulted task
// rethrows its exception; awaiting a cancelled one throws TaskCanceledException.
template <class T = void>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    // True for every final state (success, fault, cancellation), as routines and callers expect.
    bool IsCompleted() const { return state_ && state_->completed(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    TaskStatus Status() const { return state_ ? state_->status() : TaskStatus::Running; }
    std::exception_ptr Exception() const { return state_ ? state_->error() : nullptr; }
    // The fault's message, or an empty text.
    std::string ErrorMessage() const {
        if (auto e = Exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                return ex.what();
            } catch (...) {
                return "unknown exception";
            }
        }
        return IsCanceled() ? "A task was canceled." : "";
    }

    // The value of a finished task; a fault is rethrown, a cancellation throws, a running task is a bug.
    decltype(auto) Result() const {
        ThrowIfNotSuccessful();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(state_->value());
    }

    // Runs on the main thread when the task ends (at once if it has).
    void OnCompleted(std::function<void()> callback) const {
        if (!state_ || !callback) return;
        auto shared = std::make_shared<std::function<void()>>(std::move(callback));
        if (!state_->AddContinuation([shared] { (*shared)(); })) (*shared)();
    }

    // Awaiting from another task.
    bool await_ready() const noexcept { return IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> awaiting) const {
        return detail::SuspendedCoroutine::Suspend(*state_, awaiting);
    }
    // A copy: a task may be awaited more than once.
    auto await_resume() const {
        ThrowIfNotSuccessful();
        if constexpr (!std::is_void_v<T>) return T(state_->value());
    }

    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<State>();
        state->SetException(std::move(error));
        return Task(state);
    }
    static Task FromCanceled() {
        auto state = std::make_shared<State>();
        state->SetCanceled();
        return Task(state);
    }

    const std::shared_ptr<State>& state() const { return state_; }

private:
    void ThrowIfNotSuccessful() const {
        if (!state_) throw std::logic_error("task is empty");
        switch (state_->status()) {
            case TaskStatus::Running:
                throw std::logic_error("task has not finished");
            case TaskStatus::Faulted:
                std::rethrow_exception(state_->error());
            case TaskStatus::Canceled:
                throw TaskCanceledException();
            case TaskStatus::RanToCompletion:
                break;
        }
    }

    std::shared_ptr<State> state_;
};

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    auto state = std::make_shared<detail::TaskState<std::decay_t<T>>>();
    state->SetResult(std::forward<T>(value));
    return Task<std::decay_t<T>>(state);
}

inline Task<> CompletedTask() {
    auto state = std::make_shared<detail::TaskState<void>>();
    state->SetResult();
    return Task<>(state);
}

// Awaited from a task: resumes once `task` has ended in any way, without rethrowing its fault or
// cancellation, so the caller can look at the outcome itself.
template <class T>
class CompletionAwaiter {
public:
    explicit CompletionAwaiter(Task<T> task) : task_(std::move(task)) {}
    bool await_ready() const noexcept { return !task_.IsValid() || task_.IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> awaiting) const {
        return detail::SuspendedCoroutine::Suspend(*task_.state(), awaiting);
    }
    void await_resume() const noexcept {}

private:
    Task<T> task_;
};

template <class T>
CompletionAwaiter<T> WhenCompleted(Task<T> task) {
    return CompletionAwaiter<T>(std::move(task));
}

// The producer's side of a task.
template <class T = void>
class TaskCompletionSource {
public:
    explicit TaskCompletionSource(bool runContinuationsAsynchronously = false)
        : producer_(std::make_shared<Producer>()) {
        producer_->state->SetRunContinuationsAsynchronously(runContinuationsAsynchronously);
    }
    Task<T> GetTask() const { return Task<T>(producer_->state); }
    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) const {
        return producer_->state->SetResult(std::move(value));
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() const { return producer_->state->SetResult(); }
    bool TrySetException(std::exception_ptr error) const {
        return producer_->state->SetException(std::move(error));
    }
    bool TrySetCanceled() const { return producer_->state->SetCanceled(); }
    // Gives the task up without ending it, as when the last copy goes: whatever waits on it is dropped.
    void Abandon() const { producer_->state->Abandon(); }

private:
    // Shared by the copies of one source; the last copy to go abandons a task it has not ended.
    struct Producer {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() { state->Abandon(); }
    };
    std::shared_ptr<Producer> producer_;
};

namespace detail {

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // A frame destroyed before its end (the task it waited on was abandoned) abandons its own task.
    ~TaskPromiseBase() { state->Abandon(); }

    Task<T> get_return_object() { return Task<T>(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept {
        try {
            throw;
        } catch (const TaskCanceledException&) {
            state->SetCanceled();
        } catch (...) {
            state->SetException(std::current_exception());
        }
    }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    template <class U>
    void return_value(U&& value) {
        this->state->SetResult(T(std::forward<U>(value)));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    void return_void() { this->state->SetResult(); }
};

}  // namespace detail

}  // namespace engine
